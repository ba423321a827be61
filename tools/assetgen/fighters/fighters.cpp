// The fighter pictures: both fighters' fourteen sheets and the closing pictures.
#include <string>

#include "app/image_tables.h"
#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/fallen.h"
#include "fighters/head_sheets.h"
#include "fighters/look.h"
#include "fighters/sheets.h"

std::string FighterSheetName(int fighter, int sheet);

void AddFighterJobs(std::vector<AssetJob>& jobs) {
    for (int f = 0; f < kFighterCount; ++f) {
        for (int j = 0; j < kFighterSheetCount; ++j) {
            const std::string name = FighterSheetName(f, j) + ".png";
            if (j == 10) {
                jobs.push_back({name, [=](const std::string& path) { return MakeHeadSheet(f, path); }});
                continue;
            }
            if (j != 10) {
                jobs.push_back({name, [=](const std::string& path) { return MakeFighterSheet(f, j, path); }});
                continue;
            }
            const int w = FighterSheetWidth(f, j), h = FighterSheetHeight(f, j);
            const int cols = j == kSpinSheet ? kSpinSheetColumns : kSheetColumns;
            const int rows = j == kSpinSheet ? kSpinSheetRows : kSheetRows;
            jobs.push_back({name, [=](const std::string& path) { return WritePlaceholderPng(path, w, h, cols, rows); }});
        }
    }
    struct Single { const char* file; int w, h, cols, rows; };
    static const Single kSingles[] = {
        {"salute.png", 4992, 1536, 13, 4},       {"profile_walk.png", 1280, 3840, 4, 12},
        {"blade_wipe.png", 1280, 1920, 4, 6},
    };
    jobs.push_back({"portraits.png", MakePortraitSheet});
    jobs.push_back({"fallen_player.png", [](const std::string& path) { return MakeFallenSheet(kPlayerFighter, path); }});
    jobs.push_back({"fallen_cpu.png", [](const std::string& path) { return MakeFallenSheet(kCpuFighter, path); }});
    jobs.push_back({"dragged_body.png", MakeDraggedSheet});
    for (const Single& s : kSingles)
        jobs.push_back({s.file, [s](const std::string& path) { return WritePlaceholderPng(path, s.w, s.h, s.cols, s.rows); }});
}
