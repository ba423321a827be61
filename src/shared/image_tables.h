// The images the game carries: which RCDATA id fills which slot and the exact
// pixel size each must have. The asset generator writes them to these sizes and
// the loader refuses anything else.
#pragma once

#include <cstdint>

#include "shared/resource_ids.h"

constexpr int kFighterCount = 2;
constexpr int kFighterSheetCount = 14;

// The single image slots, in the order they are released at exit.
enum ImageSlot : int {
    FlyerSheet,
    CheerSheet,
    DropSheet,
    RunnerSheet,
    EmbraceSheet,
    SaluteSheet,
    WomanWalkSheet,
    ProfileWalkSheet,
    SmokeStrip,
    CloudBand,
    FlameSheet,
    SweeperSheet,
    HaulerSheet,
    TitleLogo,
    BladeWipeSheet,
    RavenSheet,
    EyeImage,
    PortraitSheet,
    CaptionArt,
    DraggedBodySheet,
    ImageSlotCount
};

// Crop of one fighter sheet's cells inside the fighter's 320 by 320 design frame.
struct FighterCell {
    int32_t offsetX, offsetY;  // cell origin inside the design frame
    int32_t width, height;     // cell size in pixels
};

constexpr int kFighterDesignSize = 320;
constexpr int kSheetColumns = 8;
constexpr int kSheetRows = 3;
constexpr int kSpinSheet = 8;          // the spinning blow: 6 by 4 cells of 384
constexpr int kSpinSheetColumns = 6;
constexpr int kSpinSheetRows = 4;
constexpr int kSpinSheetWidth = 2304;
constexpr int kSpinSheetHeight = 1536;

constexpr FighterCell FighterCellTable[kFighterCount][kFighterSheetCount] = {
    {   // player
        {55, 24, 210, 292}, {56, 24, 207, 293}, {36, 25, 248, 291}, {13, 24, 294, 293},
        {12, 24, 294, 293}, {37, 24, 246, 292}, {51, 24, 218, 292}, {11, 45, 297, 275},
        {-32, -32, 384, 384}, {17, 24, 286, 293}, {13, 14, 294, 292},
        {0, 0, 320, 320}, {0, 0, 320, 320}, {0, 0, 320, 320},
    },
    {   // CPU
        {68, 24, 185, 294}, {56, 24, 209, 292}, {35, 25, 251, 291}, {13, 27, 295, 289},
        {13, 26, 296, 293}, {36, 24, 249, 292}, {54, 24, 212, 292}, {12, 44, 297, 276},
        {-32, -32, 384, 384}, {19, 24, 282, 294}, {17, 14, 286, 292},
        {0, 0, 320, 320}, {0, 0, 320, 320}, {0, 0, 320, 320},
    },
};

// RCDATA id of sheet j of fighter f: each fighter's sheets 0..10 run on from its guard sheet,
// the later sheets 11..13 from its duck sheet.
constexpr int FighterSheetResourceId(int fighter, int sheet) {
    return sheet <= 10 ? (fighter == 0 ? kResPlayer00Guard : kResCpu00Guard) + sheet
                       : (fighter == 0 ? kResPlayer11Duck : kResCpu11Duck) + sheet - 11;
}
static_assert(FighterSheetResourceId(0, 10) == kResPlayer10Head && FighterSheetResourceId(0, 13) == kResPlayer13Roll &&
                  FighterSheetResourceId(1, 10) == kResCpu10Head && FighterSheetResourceId(1, 13) == kResCpu13Roll,
              "the resource script numbers each fighter's sheets in a run");
constexpr int FighterSheetWidth(int fighter, int sheet) {
    return sheet == kSpinSheet ? kSpinSheetWidth : kSheetColumns * FighterCellTable[fighter][sheet].width;
}
constexpr int FighterSheetHeight(int fighter, int sheet) {
    return sheet == kSpinSheet ? kSpinSheetHeight : kSheetRows * FighterCellTable[fighter][sheet].height;
}

// One single image: its slot (an ImageSlot, or FallenSheets 0/1), id and size.
struct SingleImage {
    int32_t slot;        // ImageSlot, or kFallenSlot0 / kFallenSlot1
    int32_t resourceId;  // RCDATA
    int32_t width, height;
};
constexpr int32_t kFallenSlot0 = 100;
constexpr int32_t kFallenSlot1 = 101;

// In loading order.
constexpr SingleImage SingleImageTable[] = {
    {FlyerSheet, kResFlyer, 2560, 1920},
    {CheerSheet, kResCheer, 1024, 512},
    {DropSheet, kResDrop, 384, 128},
    {RunnerSheet, kResRunner, 1536, 1024},
    {EmbraceSheet, kResEmbrace, 1920, 7680},
    {SaluteSheet, kResSalute, 4992, 1536},
    {WomanWalkSheet, kResWomanWalk, 1536, 1024},
    {ProfileWalkSheet, kResProfileWalk, 1280, 3840},
    {SmokeStrip, kResSmoke, 720, 4608},
    {CloudBand, kResClouds, 560, 145},
    {FlameSheet, kResFlames, 1536, 1024},
    {SweeperSheet, kResSweeper, 1536, 1024},
    {kFallenSlot0, kResFallenPlayer, 2560, 960},
    {kFallenSlot1, kResFallenCpu, 2560, 960},
    {HaulerSheet, kResHauler, 1536, 1024},
    {DraggedBodySheet, kResDraggedBody, 1280, 3840},
    {TitleLogo, kResTitleLogo, 1200, 420},
    {BladeWipeSheet, kResBladeWipe, 1280, 1920},
    {RavenSheet, kResRaven, 1024, 768},
    {EyeImage, kResEye, 96, 96},
    {PortraitSheet, kResPortraits, 640, 320},
    {CaptionArt, kResCaptions, 1024, 512},
};
constexpr int kSingleImageCount = sizeof(SingleImageTable) / sizeof(SingleImageTable[0]);
static_assert(kSingleImageCount == ImageSlotCount + kFighterCount, "every single slot and both fallen sheets load");

constexpr int kBackdropWidth = 1672;
constexpr int kBackdropHeight = 941;
