// The women's sheets: CheerSheet (the four cheering poses of each woman, the
// right woman painted turned toward the left so she is never mirrored),
// RunnerSheet (a 12-frame running cycle per woman, facing right) and
// WomanWalkSheet (running to a stop, then turning about and setting off the
// other way). Feet on (128, 254) in every cell.
#include <cmath>
#include <string>
#include <vector>

#include "common/image_io.h"
#include "rig/rig.h"
#include "world/checks.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/woman_figure.h"
#include "world/women_poses.h"
#include "world/world_jobs.h"

namespace {

// The makers' literal sheet sizes depend on these counts: 6 columns of 256 make 1536, and two
// women with 12 frames each fill 4 rows, 1024 high.
constexpr int kCheerColumns = 4, kWomanSheetColumns = 6, kFramesPerWoman = 12;

// The caller owns the returned surface; PlaceInSheet is what frees it.
cairo_surface_t* RenderWoman(int woman, const rig::Pose& pose, bool mirrored) {
    cairo_surface_t* picture = rig::NewPicture(static_cast<int>(kWomanCell), static_cast<int>(kWomanCell));
    cairo_t* cr = cairo_create(picture);
    // Maps x to 256 - x, which leaves the feet column at 128 where it was, so a mirrored woman
    // passes the same feet check.
    if (mirrored) {
        cairo_translate(cr, 2 * kWomanFeetX, 0);
        cairo_scale(cr, -1, 1);
    }
    PaintWoman(cr, woman, pose);
    cairo_destroy(cr);
    // Runs on the painted pixels after the flip, so the finish itself is not mirrored.
    rig::FinishFigure(picture, rig::EveningFinish());
    return picture;
}

// Takes over `picture` and destroys it, so a caller can pass RenderWoman's result straight in but
// must not use it afterwards.
void PlaceInSheet(cairo_surface_t* sheet, const CellGrid& grid, int cell, cairo_surface_t* picture) {
    cairo_t* cr = cairo_create(sheet);
    const Box box = grid.Cell(cell);
    cairo_set_source_surface(cr, picture, box.x, box.y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
}

// The check stands left of &&, so a bad cell does not keep later ones from being checked.
bool CheckAllFeet(cairo_surface_t* sheet, const CellGrid& grid, int cells, const std::string& what) {
    bool ok = true;
    for (int cell = 0; cell < cells; ++cell)
        ok = CheckFeet(sheet, grid.Cell(cell), {kWomanFeetX, kWomanFeetY}, what + " cell " + std::to_string(cell)) && ok;
    return ok;
}

std::vector<ReviewMark> FeetMarks(const CellGrid& grid, int cells) {
    std::vector<ReviewMark> marks;
    for (int cell = 0; cell < cells; ++cell) {
        const Box box = grid.Cell(cell);
        marks.push_back({{box.x + kWomanFeetX, box.y + kWomanFeetY}, true});
    }
    return marks;
}

// Consumes `sheet`. The PNG and contact sheet are written even when `ok` is false, so a failed
// sheet can still be looked at.
bool Finish(cairo_surface_t* sheet, const std::string& path, const std::string& name, const CellGrid& grid, int cells,
            bool ok) {
    const bool written = WritePng(sheet, path);
    const int w = cairo_image_surface_get_width(sheet), h = cairo_image_surface_get_height(sheet);
    // The row count is a whole-number division, so `cells` must fill complete rows: 24 / 6 = 4.
    WriteContactSheet(name, sheet, grid.columns, cells / grid.columns, FeetMarks(grid, cells), {static_cast<double>(w), static_cast<double>(h), true});
    cairo_surface_destroy(sheet);
    return written && ok;
}

}  // namespace

bool MakeCheerSheet(const std::string& path) {
    const CellGrid grid{256, 256, kCheerColumns};
    cairo_surface_t* sheet = NewSurface(1024, 512);
    for (int woman = 0; woman < 2; ++woman)
        for (int pose = 0; pose < kCheerColumns; ++pose)
            PlaceInSheet(sheet, grid, woman * kCheerColumns + pose, RenderWoman(woman, CheerPose(pose), woman == kRightWoman));
    // A wrong size skips the feet check, whose cells could lie outside the sheet.
    bool ok = CheckSize(sheet, 1024, 512, "CheerSheet") && CheckAllFeet(sheet, grid, 8, "CheerSheet");
    return Finish(sheet, path, "cheer", grid, 8, ok);
}

bool MakeRunnerSheet(const std::string& path) {
    const CellGrid grid{256, 256, kWomanSheetColumns};
    cairo_surface_t* sheet = NewSurface(1536, 1024);
    // Frame 11 is phase 11/12; phase 1 is left out because it repeats frame 0.
    for (int woman = 0; woman < 2; ++woman)
        for (int frame = 0; frame < kFramesPerWoman; ++frame)
            PlaceInSheet(sheet, grid, woman * kFramesPerWoman + frame,
                         RenderWoman(woman, RunPose(static_cast<float>(frame) / kFramesPerWoman), false));
    bool ok = CheckSize(sheet, 1536, 1024, "RunnerSheet") && CheckAllFeet(sheet, grid, 24, "RunnerSheet");
    // Each woman's 12 cells loop on their own, starting at cell 0 and cell 12.
    for (int woman = 0; woman < 2; ++woman)
        ok = CheckLoopSeam(sheet, grid, woman * kFramesPerWoman, kFramesPerWoman, "RunnerSheet woman " + std::to_string(woman)) && ok;
    return Finish(sheet, path, "runner", grid, 24, ok);
}

bool MakeWomanWalkSheet(const std::string& path) {
    const CellGrid grid{256, 256, kWomanSheetColumns};
    cairo_surface_t* sheet = NewSurface(1536, 1024);
    // The pose's yaw does the turning, reaching 108 degrees at frame 8 and 180 at frame 10, so
    // nothing is mirrored here.
    for (int woman = 0; woman < 2; ++woman)
        for (int frame = 0; frame < kFramesPerWoman; ++frame)
            PlaceInSheet(sheet, grid, woman * kFramesPerWoman + frame, RenderWoman(woman, StopAndTurnPose(frame), false));
    // No seam check: the sequence starts running right and ends facing left, so it does not loop.
    bool ok = CheckSize(sheet, 1536, 1024, "WomanWalkSheet") && CheckAllFeet(sheet, grid, 24, "WomanWalkSheet");
    return Finish(sheet, path, "woman_walk", grid, 24, ok);
}
