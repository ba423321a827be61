// Building the fighter sheets: every cell rendered from its action, cropped
// into the sheet exactly as FighterCellTable says, and checked.
#pragma once

#include <string>
#include <vector>

#include "rig/rig.h"

// Writes sheet `sheet` (0..13) of a fighter to `path`; false on failure
// (including a failed anchor check).
bool MakeFighterSheet(int fighter, int sheet, const std::string& path);

// The sheet's file name without extension, e.g. "player_00_guard".
std::string FighterSheetName(int fighter, int sheet);

// Checks a run of fighter cells' part census (in cell order, each cell's pose
// turned by `yaws`): no limb, head or blade may vanish, and the blade keeps a
// visible length in every cell. Prints each finding; false if any.
bool CheckFighterParts(const rig::PartAreas& areas, const std::vector<float>& yaws, bool sword, bool loops,
                       const std::string& what);
