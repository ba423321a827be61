// Every picture of the world, one maker per output file. Each writes its file,
// checks it (sizes, anchors, seams) and writes its contact sheet; false on failure.
#pragma once

#include <string>
#include <vector>

#include "assetgen.h"

bool MakeBackdrop(const std::string& path);
bool MakeCloudBand(const std::string& path);
bool MakeSmokeStrip(const std::string& path);
bool MakeFlameSheet(const std::string& path);
bool MakeDropSheet(const std::string& path);
bool MakeCaptionArt(const std::string& path);
bool MakeTitleLogo(const std::string& path);
bool MakeRavenSheet(const std::string& path);
bool MakeEyeImage(const std::string& path);
bool MakeFlyerSheet(const std::string& path);
bool MakeCheerSheet(const std::string& path);
bool MakeRunnerSheet(const std::string& path);
bool MakeWomanWalkSheet(const std::string& path);
bool MakeSweeperSheet(const std::string& path);
bool MakeHaulerSheet(const std::string& path);
// EmbraceSheet, painted as one job per block.
void AddEmbraceJobs(std::vector<AssetJob>& jobs);

// Icon group 1: ten sizes, listed as "size id" lines for the windowing layer.
constexpr int kIconCount = 10;
constexpr int kIconSizes[kIconCount] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
bool MakeIcon(int size, const std::string& path);
bool MakeIconGroup(const std::string& path);
