// The asset generator: every picture, sound and icon of the game is made by
// this program at build time, deterministically (fixed seeds; the same source
// gives byte-identical files). Each family of assets adds its jobs; main runs
// them in parallel and fails the build if any job fails.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct AssetJob {
    std::string file;                                     // name in the output folder
    std::function<bool(const std::string& path)> make;    // writes the file; false on failure (with a message)
};

// Families. Each appends one job per output file.
void AddFighterJobs(std::vector<AssetJob>& jobs);  // fighter sheets and closing pictures
void AddWorldJobs(std::vector<AssetJob>& jobs);    // backdrop, scenery, creatures, women, lettering, icons
void AddSoundJobs(std::vector<AssetJob>& jobs);    // every recording

// Where contact sheets and review pictures go (empty: none are written).
const std::string& ReviewFolder();
