// EmbraceSheet: the winner and the woman as one picture, four blocks of 36
// frames (block = 2 * winner is the CPU's fighter + the woman is the right
// one). Frames 0..17 she steps in and they embrace, 18..29 the kiss (a loop),
// 30..35 letting go, which runs on into frames 11..0 played backward.
//
// The cell is the winner's 320-pixel design frame: he stands on its centre
// line facing right (the game mirrors the cell when he turns left) and the
// woman comes from his front, where her walk ended (48 arena units ahead).
// The fighters' own painter draws him; the woman is drawn over him.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assetgen.h"
#include "common/image_io.h"
#include "fighters/figure.h"
#include "fighters/look.h"
#include "fighters/pose_tools.h"
#include "fighters/poses.h"
#include "fighters/render.h"
#include "rig/rig.h"
#include "world/checks.h"
#include "world/paint.h"
#include "world/review.h"
#include "world/woman_figure.h"
#include "world/world_jobs.h"

using rig::Pose;
using rig::Vec2;

namespace {

constexpr int kCell = 320, kColumns = 6, kBlockFrames = 36, kBlocks = 4;
constexpr int kApproachEnd = 17, kKissFirst = 18, kKissFrames = 12, kReleaseFirst = 30, kReleaseFrames = 6;
constexpr int kReleaseRejoins = 11;  // after the release the game plays 11, 10, .. 0
constexpr float kTwoPi = 6.2831853f;

constexpr float kArenaPerPixel = 0.75f;                 // the cell is drawn 240 arena units wide
constexpr float kWomanWalkEndSize = 188;                // her drawn size where her walk ends
constexpr float kWomanScale = kWomanWalkEndSize / kWomanCell / kArenaPerPixel;
constexpr float kWomanStartX = kDesignCentreX + 48 / kArenaPerPixel;  // winnerStepX is 48 units ahead
constexpr float kWomanEmbraceX = kDesignCentreX + 38;
constexpr float kWomanFeetOnFloor = kSoleY - 4;           // a step behind his feet: she stood at y 442

struct Couple {
    Pose winner;
    Pose woman;     // in her own cell, posed facing +x (mirrored to face him)
    float womanX;   // where her feet stand in the embrace cell
};

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Her cell pixels for a point of the embrace cell (she is mirrored to face left).
Vec2 ToWomanCell(Vec2 p, float womanX) {
    return {kWomanFeetX - (p.x - womanX) / kWomanScale, kWomanFeetY + (p.y - kWomanFeetOnFloor) / kWomanScale};
}

Pose WinnerAtRest(int fighter, bool handHeldOut) {
    Pose p = GuardPose(fighter);
    p.spine = -88;
    p.head = -88;
    p.farGrip = 0;
    p.held = 104;  // the sword hangs point down at his side
    AimNearArm(fighter, p, {p.pelvis.x + 22, p.pelvis.y + 36});
    p.farElbow = 1;
    PlaceFarHand(p, handHeldOut ? Vec2{p.pelvis.x + 58, p.pelvis.y - 8} : Vec2{p.pelvis.x + 4, p.pelvis.y + 40});
    return p;
}

Pose WinnerEmbracing(int fighter, float kissPhase) {
    Pose p = WinnerAtRest(fighter, false);
    const float nod = std::sin(kTwoPi * kissPhase);
    p.spine = -80 + nod * 0.8f;
    p.head = -58 + nod * 3;
    p.breath = 0.5f + 0.5f * std::cos(kTwoPi * kissPhase);
    // His far arm round her back.
    PlaceFarHand(p, {kWomanEmbraceX + 18, 150 + nod});
    return p;
}

Pose WomanEmbracing(const Pose& winner, int fighter, float womanX, float kissPhase) {
    Pose p = WomanStanding();
    const rig::Joints his = rig::SolvePose(LookOf(fighter).body, winner);
    // On her toes, leaning up to him, arms round his neck.
    p.pelvis.y -= 7;
    p.spine = -80;
    p.head = -62;
    p.nearFoot = p.farFoot = 22;
    p.nearAnkle.y -= 8;
    p.farAnkle.y -= 8;
    // The far foot lifts behind her, in and out with the kiss.
    const float lift = 0.5f - 0.5f * std::cos(kTwoPi * kissPhase);
    p.farAnkle = p.farAnkle + Vec2{-20 * lift, -26 * lift};
    p.farFoot += 30 * lift;
    const Vec2 nape = ToWomanCell(his.neck + Vec2{-10, -6}, womanX);
    const rig::Proportions& b = WomanBody();
    const Vec2 shoulder = rig::SolvePose(b, p).nearShoulder;
    Vec2 elbow, wrist;
    rig::SolveTwoBoneIk(shoulder, nape, b.upperArm, b.forearm + b.hand, -1, elbow, wrist);
    p.nearUpperArm = rig::AngleOf(elbow - shoulder);
    p.nearForearm = rig::AngleOf(wrist - elbow);
    p.farHand = nape + Vec2{4, 4};
    p.farElbow = -1;
    p.aux[kHairSway] = 0.3f * std::sin(kTwoPi * kissPhase);
    return p;
}

// Frames 0..17: she steps in from where her walk ended and they close in.
Couple Approach(int fighter, bool leftWoman, int frame) {
    const float t = static_cast<float>(frame) / kApproachEnd;
    Couple c;
    c.womanX = kWomanStartX + (kWomanEmbraceX - kWomanStartX) * Ease(t / 0.6f);
    c.winner = rig::MixPoses(WinnerAtRest(fighter, leftWoman), WinnerEmbracing(fighter, 0), Ease((t - 0.25f) / 0.75f));
    Pose step = WomanStanding();
    // Two quick steps: the near foot, then the far one, while she closes in.
    const float stepA = std::sin(3.14159f * std::clamp(t / 0.3f, 0.0f, 1.0f));
    const float stepB = std::sin(3.14159f * std::clamp((t - 0.3f) / 0.3f, 0.0f, 1.0f));
    step.nearAnkle.y -= 10 * stepA;
    step.farAnkle.y -= 10 * stepB;
    step.nearUpperArm = 60 - 40 * Ease(t / 0.5f);
    step.nearForearm = 40 - 50 * Ease(t / 0.5f);
    step.farHand = {kWomanFeetX + 30 + 20 * Ease(t / 0.5f), step.pelvis.y - 20 - 40 * Ease(t / 0.5f)};
    c.woman = rig::MixPoses(step, WomanEmbracing(c.winner, fighter, c.womanX, 0), Ease((t - 0.45f) / 0.55f));
    return c;
}

Couple Kiss(int fighter, int loopFrame) {
    const float phase = static_cast<float>(loopFrame) / kKissFrames;
    Couple c;
    c.womanX = kWomanEmbraceX;
    c.winner = WinnerEmbracing(fighter, phase);
    c.woman = WomanEmbracing(c.winner, fighter, c.womanX, phase);
    return c;
}

// Frames 30..35: from the kiss back toward frame 11, which follows them.
Couple Release(int fighter, bool leftWoman, int step) {
    const Couple from = Kiss(fighter, 0), to = Approach(fighter, leftWoman, kReleaseRejoins);
    const float t = Ease(static_cast<float>(step + 1) / (kReleaseFrames + 1));
    return {rig::MixPoses(from.winner, to.winner, t), rig::MixPoses(from.woman, to.woman, t),
            from.womanX + (to.womanX - from.womanX) * t};
}

Couple CoupleAt(int fighter, bool leftWoman, int frame) {
    if (frame <= kApproachEnd) return Approach(fighter, leftWoman, frame);
    if (frame < kReleaseFirst) return Kiss(fighter, frame - kKissFirst);
    return Release(fighter, leftWoman, frame - kReleaseFirst);
}

void PaintCouple(cairo_t* cr, int fighter, int woman, const Couple& c) {
    FigureOptions options;
    cairo_surface_t* him = RenderFighter(fighter, c.winner, options, FrameLayout{}, FrameExtras{});
    cairo_save(cr);
    if (LookOf(fighter).facing < 0) {  // painted facing left: turn him to face right
        cairo_translate(cr, kCell, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_set_source_surface(cr, him, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(him);
    cairo_surface_t* her = rig::NewPicture(kCell, kCell);
    cairo_t* hc = cairo_create(her);
    cairo_translate(hc, c.womanX, kWomanFeetOnFloor);
    cairo_scale(hc, -kWomanScale, kWomanScale);
    cairo_translate(hc, -kWomanFeetX, -kWomanFeetY);
    PaintWoman(hc, woman, c.woman);
    cairo_destroy(hc);
    rig::FinishFigure(her, rig::EveningFinish());
    cairo_set_source_surface(cr, her, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(her);
}

// The four blocks are painted as four jobs (they are the longest work of the
// generator); each pastes its block into the shared sheet, and the last one to
// finish writes the file. Every block checks its own frames.
struct SharedSheet {
    std::mutex lock;
    cairo_surface_t* surface = nullptr;
    int pending = kBlocks;
};

bool CheckBlock(cairo_surface_t* blockSheet, int block) {
    const CellGrid grid{kCell, kCell, kColumns};
    const std::string what = "EmbraceSheet block " + std::to_string(block);
    bool ok = CheckLoopSeam(blockSheet, grid, kKissFirst, kKissFrames, what + " kiss");
    // The release runs on into frame 11: that step is no bigger than the release's own.
    double releaseStep = 0;
    for (int f = kReleaseFirst; f + 1 < kBlockFrames; ++f)
        releaseStep = std::max(releaseStep, CellDifference(blockSheet, grid.Cell(f), grid.Cell(f + 1)));
    const double rejoin = CellDifference(blockSheet, grid.Cell(kBlockFrames - 1), grid.Cell(kReleaseRejoins));
    if (rejoin > releaseStep * 1.5) {
        std::fprintf(stderr, "assetgen: %s: the release jumps into frame 11 (%.2f vs %.2f)\n", what.c_str(), rejoin, releaseStep);
        ok = false;
    }
    for (int frame = 0; frame < kBlockFrames; ++frame)
        ok = CheckFeet(blockSheet, grid.Cell(frame), {kDesignCentreX, kSoleY + 1}, what + " frame " + std::to_string(frame)) && ok;
    return ok;
}

bool MakeEmbraceBlock(SharedSheet& shared, int block, const std::string& path) {
    const CellGrid grid{kCell, kCell, kColumns};
    const int blockHeight = kCell * kBlockFrames / kColumns;
    cairo_surface_t* blockSheet = NewSurface(kCell * kColumns, blockHeight);
    cairo_t* cr = cairo_create(blockSheet);
    const int fighter = block / 2, woman = block % 2;
    for (int frame = 0; frame < kBlockFrames; ++frame) {
        const Box box = grid.Cell(frame);
        cairo_save(cr);
        cairo_translate(cr, box.x, box.y);
        cairo_rectangle(cr, 0, 0, kCell, kCell);
        cairo_clip(cr);
        PaintCouple(cr, fighter, woman, CoupleAt(fighter, woman == kLeftWoman, frame));
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = CheckBlock(blockSheet, block);

    std::lock_guard<std::mutex> hold(shared.lock);
    if (!shared.surface) shared.surface = NewSurface(kCell * kColumns, blockHeight * kBlocks);
    cairo_t* paste = cairo_create(shared.surface);
    cairo_set_source_surface(paste, blockSheet, 0, block * blockHeight);
    cairo_paint(paste);
    cairo_destroy(paste);
    cairo_surface_destroy(blockSheet);
    if (--shared.pending > 0) return ok;
    bool written = CheckSize(shared.surface, 1920, 7680, "EmbraceSheet") && WritePng(shared.surface, path);
    std::vector<ReviewMark> marks;
    const CellGrid whole{kCell, kCell, kColumns};
    for (int cell = 0; cell < kBlockFrames * kBlocks; cell += kColumns) {
        const Box box = whole.Cell(cell);
        marks.push_back({{box.x + kDesignCentreX, box.y + kSoleY}, true});
    }
    WriteContactSheet("embrace", shared.surface, kColumns, kBlockFrames * kBlocks / kColumns, marks, {960, 3840, true});
    cairo_surface_destroy(shared.surface);
    shared.surface = nullptr;
    return written && ok;
}

}  // namespace

void AddEmbraceJobs(std::vector<AssetJob>& jobs) {
    auto shared = std::make_shared<SharedSheet>();
    for (int block = 0; block < kBlocks; ++block)
        jobs.push_back({"embrace.png", [shared, block](const std::string& path) { return MakeEmbraceBlock(*shared, block, path); }});
}
