// The survivor's closing pictures: SaluteSheet, BladeWipeSheet and
// ProfileWalkSheet, both fighters in each.
#pragma once

#include <string>

bool MakeSaluteSheet(const std::string& path);
bool MakeBladeWipeSheet(const std::string& path);
bool MakeProfileWalkSheet(const std::string& path);
