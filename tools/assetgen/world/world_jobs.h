// Every picture of the world, one maker per output file. Each writes its file,
// checks it (sizes, anchors, seams) and writes its contact sheet; false on failure.
#pragma once

#include <string>

bool MakeBackdrop(const std::string& path);
bool MakeCloudBand(const std::string& path);
bool MakeSmokeStrip(const std::string& path);
bool MakeFlameSheet(const std::string& path);
bool MakeDropSheet(const std::string& path);
bool MakeCaptionArt(const std::string& path);
bool MakeTitleLogo(const std::string& path);
