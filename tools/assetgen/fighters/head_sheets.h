// The severed heads: sheet 10 of each fighter (24 turns of 15 degrees) and the
// portraits with the eye taken.
#pragma once

#include <string>

bool MakeHeadSheet(int fighter, const std::string& path);
bool MakePortraitSheet(const std::string& path);
