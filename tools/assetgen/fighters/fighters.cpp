// The fighter pictures: both fighters' fourteen sheets and the closing pictures.
#include <string>

#include "shared/image_tables.h"
#include "assetgen.h"
#include "fighters/closing_sheets.h"
#include "fighters/fallen.h"
#include "fighters/head_sheets.h"
#include "fighters/look.h"
#include "fighters/sheets.h"

// Queues one job per fighter picture, pairing a file name with a callable that takes the output
// path and returns success as a bool. Nothing is painted here. The numbered sheets of both
// fighters come first, then the pictures with fixed names.
void AddFighterJobs(std::vector<AssetJob>& jobs) {
    for (int f = 0; f < kFighterCount; ++f) {
        for (int j = 0; j < kFighterSheetCount; ++j) {
            const std::string name = FighterSheetName(f, j) + ".png";
            // Sheet 10 holds the severed head, which has its own painter. This index must agree
            // with kHeadSheet in head_sheets.cpp.
            if (j == 10) {
                jobs.push_back({name, [=](const std::string& path) { return MakeHeadSheet(f, path); }});
                continue;
            }
            // Captured by value, since f and j are gone once the loops end.
            jobs.push_back({name, [=](const std::string& path) { return MakeFighterSheet(f, j, path); }});
        }
    }
    jobs.push_back({"portraits.png", MakePortraitSheet});
    jobs.push_back({"fallen_player.png", [](const std::string& path) { return MakeFallenSheet(kPlayerFighter, path); }});
    jobs.push_back({"fallen_cpu.png", [](const std::string& path) { return MakeFallenSheet(kCpuFighter, path); }});
    jobs.push_back({"dragged_body.png", MakeDraggedSheet});
    jobs.push_back({"salute.png", MakeSaluteSheet});
    jobs.push_back({"blade_wipe.png", MakeBladeWipeSheet});
    jobs.push_back({"profile_walk.png", MakeProfileWalkSheet});
}
