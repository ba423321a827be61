// Severed heads. A head's 320 by 320 frame is centred on the head as it
// rolls; the game puts the raven's beak on the eye at fixed frame points
// (player (187, 127), CPU (138, 138)), so each head is scaled and placed so
// its eye lands exactly there in the resting cell 0, and in the portrait.
// Rolling to the left (the player's head) turns it counter-clockwise, to the
// right (the CPU's) clockwise; cell k is turned by 15 k degrees.
#include "fighters/head_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "shared/image_tables.h"
#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/figure.h"
#include "fighters/look.h"
#include "fighters/sheets.h"

using rig::Vec2;

namespace {

constexpr float kFrameCentre = 160;
constexpr int kHeadSheet = 10;
constexpr int kTurns = 24;
constexpr float kTurnStep = 15;
constexpr int kPortraitCell = 320;
// The eye of the resting head in its frame, relative to the centre.
constexpr Vec2 kPlayerEyeOffset{27, -33}, kCpuEyeOffset{-22, -22};
// Head pixels per design pixel of the body: the severed head fills its frame
// at most this much, and less where it would not keep its margin in every
// cell of its turn.
constexpr float kPlayerHeadScale = 3.82f, kCpuHeadScale = 3.8f;
constexpr float kScaleStep = 0.02f;
constexpr float kEyeTolerance = 1.0f;
// However it is turned, the head and its stump keep this far from the cell's
// edges.
constexpr int kHeadMargin = 4;

struct HeadPlacement {
    float scale;
    Vec2 centre;  // head coordinates of the frame's centre (after the CPU's mirroring)
    int mirror;   // -1: drawn facing left
    int spin;     // +1: cells turn clockwise on screen
};

float FittedScale(int fighter);

HeadPlacement PlacementAt(int fighter, float scale) {
    const bool cpu = fighter == kCpuFighter;
    HeadPlacement h;
    h.scale = scale;
    h.mirror = cpu ? -1 : 1;
    h.spin = cpu ? 1 : -1;
    Vec2 offset = cpu ? kCpuEyeOffset : kPlayerEyeOffset;
    offset.x *= h.mirror;  // into the head's own (facing forward) coordinates
    h.centre = EyeInHead(fighter) - offset * (1.0f / h.scale);
    return h;
}

// The frame point of a head point, for a head turned by `degrees` on screen.
Vec2 FramePoint(const HeadPlacement& h, Vec2 inHead, float degrees) {
    Vec2 p = (inHead - h.centre) * h.scale;
    p.x *= h.mirror;
    return Vec2{kFrameCentre, kFrameCentre} + rig::Rotate(p, degrees);
}

HeadPlacement PlacementOf(int fighter) { return PlacementAt(fighter, FittedScale(fighter)); }

cairo_surface_t* RenderHeadAt(const HeadPlacement& h, int fighter, float degrees, bool eyeTaken) {
    cairo_surface_t* picture = rig::NewPicture(static_cast<int>(kDesignSize), static_cast<int>(kDesignSize));
    cairo_t* cr = cairo_create(picture);
    cairo_translate(cr, kFrameCentre, kFrameCentre);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, h.mirror * h.scale, h.scale);
    cairo_translate(cr, -h.centre.x, -h.centre.y);
    // The key light stays where it is in the scene while the head turns.
    rig::Light light = rig::LightFor(1);
    light.toward = rig::Rotate(light.toward, -degrees);
    light.toward.x *= h.mirror;
    light.coreShift /= h.scale * 0.35f;
    light.edgeShift /= h.scale * 0.45f;
    PaintHead(cr, fighter, eyeTaken, true, light);
    cairo_destroy(cr);
    rig::FinishFigure(picture, rig::EveningFinish());
    return picture;
}

float FitScale(int fighter) {
    const FighterCell crop = FighterCellTable[fighter][kHeadSheet];
    const float room = std::min({kFrameCentre - crop.offsetX, crop.offsetX + crop.width - kFrameCentre,
                                 kFrameCentre - crop.offsetY, crop.offsetY + crop.height - kFrameCentre}) -
                       kHeadMargin - 1;
    float scale = fighter == kCpuFighter ? kCpuHeadScale : kPlayerHeadScale;
    for (;; scale -= kScaleStep) {
        cairo_surface_t* picture = RenderHeadAt(PlacementAt(fighter, scale), fighter, 0, false);
        cairo_surface_flush(picture);
        float farthest = 0;
        const int size = cairo_image_surface_get_width(picture);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (rig::AlphaAt(picture, x, y) >= rig::kEdgeAlpha)
                    farthest = std::max(farthest, rig::Length(Vec2{x + 0.5f, y + 0.5f} - Vec2{kFrameCentre, kFrameCentre}));
        cairo_surface_destroy(picture);
        if (farthest <= room) return scale;
    }
}

cairo_surface_t* RenderHead(int fighter, float degrees, bool eyeTaken) {
    return RenderHeadAt(PlacementOf(fighter), fighter, degrees, eyeTaken);
}

// The largest scale (up to the design's) at which the head, turned any way
// about the frame's centre, keeps its margin inside the crop: its farthest
// opaque pixel from the centre stays within the crop's nearest edge.
float FittedScale(int fighter) {
    static const float fitted[kFighterCount] = {FitScale(kPlayerFighter), FitScale(kCpuFighter)};
    return fitted[fighter];
}

Vec2 EyeTarget(int fighter) {
    return Vec2{kFrameCentre, kFrameCentre} + (fighter == kCpuFighter ? kCpuEyeOffset : kPlayerEyeOffset);
}

}  // namespace

bool MakeHeadSheet(int fighter, const std::string& path) {
    const FighterCell crop = FighterCellTable[fighter][kHeadSheet];
    rig::Sheet out = rig::NewSheet(kSheetColumns, kSheetRows, crop.width, crop.height);
    const std::string name = FighterSheetName(fighter, kHeadSheet);
    const HeadPlacement h = PlacementOf(fighter);
    const Vec2 cropOrigin{static_cast<float>(crop.offsetX), static_cast<float>(crop.offsetY)};
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int cell = 0; cell < kTurns; ++cell) {
        const float degrees = h.spin * kTurnStep * cell;
        cairo_surface_t* picture = RenderHead(fighter, degrees, false);
        const int lost = rig::CountOpaqueOutside(picture, {crop.offsetX, crop.offsetY, crop.width, crop.height}, 100);
        if (lost > 12) {
            const rig::Box b = rig::OpaqueBounds(picture, 100);
            std::fprintf(stderr, "assetgen: %s cell %d: %d pixels beyond the crop (head %d..%d x %d..%d)\n",
                         name.c_str(), cell, lost, b.x, b.x + b.w, b.y, b.y + b.h);
            ok = false;
        }
        rig::PlaceCell(out, cell, picture, crop.offsetX, crop.offsetY);
        anchors.push_back({cell, FramePoint(h, EyeInHead(fighter), degrees) - cropOrigin, "eye"});
        cairo_surface_destroy(picture);
    }
    // The raven takes the eye of the resting head (cell 0) at a fixed point.
    const Vec2 target = EyeTarget(fighter) - cropOrigin;
    if (rig::Length(anchors[0].at - target) > kEyeTolerance) {
        std::fprintf(stderr, "assetgen: %s: the eye is at (%.1f, %.1f), the raven pecks at (%.1f, %.1f)\n", name.c_str(),
                     anchors[0].at.x, anchors[0].at.y, target.x, target.y);
        ok = false;
    }
    ok = rig::CheckAnchorOnPicture(out, {0, target, "eye"}, 250, 0, name) && ok;
    ok = rig::CheckCellBorders(out, {}, name, kHeadMargin) && ok;
    if (!ReviewFolder().empty()) rig::WriteContactSheet(out, anchors, -1, ReviewFolder() + "/" + name + ".png");
    ok = WritePng(out.surface, path) && ok;
    rig::FreeSheet(out);
    return ok;
}

bool MakePortraitSheet(const std::string& path) {
    rig::Sheet out = rig::NewSheet(kFighterCount, 1, kPortraitCell, kPortraitCell);
    std::vector<rig::Anchor> anchors;
    bool ok = true;
    for (int fighter = 0; fighter < kFighterCount; ++fighter) {
        cairo_surface_t* picture = RenderHead(fighter, 0, true);
        rig::PlaceCell(out, fighter, picture, 0, 0);
        cairo_surface_destroy(picture);
        const rig::Anchor socket{fighter, EyeTarget(fighter), "socket"};
        anchors.push_back(socket);
        ok = rig::CheckAnchorOnPicture(out, socket, 250, 0, "portraits") && ok;
    }
    if (!ReviewFolder().empty()) rig::WriteContactSheet(out, anchors, -1, ReviewFolder() + "/portraits.png");
    ok = WritePng(out.surface, path) && ok;
    rig::FreeSheet(out);
    return ok;
}
