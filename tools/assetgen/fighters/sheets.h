// Building the fighter sheets: every cell rendered from its action, cropped
// into the sheet exactly as FighterCellTable says, and checked.
#pragma once

#include <string>

// Writes sheet `sheet` (0..13) of a fighter to `path`; false on failure
// (including a failed anchor check).
bool MakeFighterSheet(int fighter, int sheet, const std::string& path);

// The sheet's file name without extension, e.g. "player_00_guard".
std::string FighterSheetName(int fighter, int sheet);
