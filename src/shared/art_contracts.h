// The contracts between the pictures and the code that draws them: points the
// drawing code relies on inside the generated pictures. tools/assetgen paints to
// these numbers and the game draws by them, both from this one header (plain
// numbers, no dependency), so a picture and its use cannot drift apart.
#pragma once

#include <array>
#include <cstddef>

struct ArtPoint {
    float x, y;
};

// The same points in another point type (P is built from {x, y}).
template <typename P, std::size_t N>
constexpr std::array<P, N> ArtPointsAs(const ArtPoint (&points)[N]) {
    std::array<P, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = P{points[i].x, points[i].y};
    return out;
}

// The sky above the ridge, in backdrop units (the backdrop picture's 960 by 540
// frame): the two top corners, then the ridge and the castle ruin from right to
// left. The game clips the drifting cloud band to it; the painted ridge follows it.
constexpr int kSkyVertexCount = 64;
constexpr ArtPoint kSkyOutline[kSkyVertexCount] = {
    {0, 0},     {840, 0},   {839, 64},  {819, 57},  {816, 37},  {792, 37},  {790, 28},  {775, 30},
    {772, 22},  {760, 23},  {757, 20},  {745, 28},  {725, 36},  {723, 15},  {719, 15},  {708, 20},
    {706, 44},  {674, 52},  {671, 47},  {658, 44},  {656, 53},  {647, 60},  {637, 44},  {617, 49},
    {593, 33},  {586, 42},  {568, 27},  {559, 34},  {544, 25},  {537, 32},  {520, 21},  {509, 26},
    {500, 17},  {493, 21},  {475, 25},  {450, 35},  {428, 47},  {403, 69},  {374, 77},  {359, 65},
    {350, 66},  {333, 86},  {316, 90},  {297, 113}, {282, 128}, {265, 136}, {244, 136}, {220, 128},
    {212, 133}, {192, 129}, {176, 137}, {153, 128}, {142, 134}, {128, 125}, {119, 129}, {107, 117},
    {97, 121},  {86, 112},  {77, 123},  {63, 117},  {44, 122},  {29, 113},  {13, 115},  {0, 109},
};

// Rope end points in the 640 by 320 fallen picture, by fighter and half.
constexpr ArtPoint kFallenRopeEnds[2][2] = {
    {{261, 289}, {441, 293}},
    {{202, 293}, {426, 295}},
};

// DraggedBodySheet: 4 columns of 320-pixel cells, 12 drag frames per half, one
// block per (fighter, half); the rope anchor of every cell in its pixels.
constexpr int kDragFramesPerHalf = 12;
constexpr int kDraggedCellCount = 4 * kDragFramesPerHalf;
constexpr ArtPoint kDraggedAnchors[kDraggedCellCount] = {
    // player, half drawn 0
    {187, 298}, {207, 295}, {221, 295}, {230, 295}, {233, 291}, {237, 277},
    {236, 265}, {240, 266}, {240, 267}, {240, 267}, {240, 267}, {240, 267},
    // player, half drawn 1
    {130, 299}, {153, 296}, {220, 285}, {235, 280}, {236, 270}, {236, 262},
    {236, 250}, {237, 249}, {238, 250}, {239, 253}, {240, 275}, {241, 280},
    // CPU, half drawn 0
    {192, 297}, {202, 296}, {217, 296}, {236, 295}, {240, 294}, {242, 289},
    {241, 278}, {241, 277}, {241, 275}, {241, 277}, {242, 277}, {241, 277},
    // CPU, half drawn 1
    {134, 298}, {160, 298}, {211, 296}, {245, 295}, {245, 292}, {248, 291},
    {244, 280}, {241, 279}, {240, 278}, {241, 279}, {241, 280}, {241, 280},
};

// The attendant's hand in each HaulerSheet cell (facing left), cell pixels.
constexpr int kHaulerFrameCount = 24;
constexpr ArtPoint kHaulerHandPoints[kHaulerFrameCount] = {
    {67, 105}, {62, 120}, {63, 160}, {70, 188}, {72, 214}, {77, 231}, {76, 224}, {80, 212},
    {76, 191}, {75, 143}, {75, 127}, {76, 113}, {80, 114}, {86, 118}, {86, 120}, {79, 117},
    {93, 119}, {84, 118}, {78, 127}, {84, 128}, {89, 125}, {81, 123}, {86, 118}, {77, 124},
};

// The raven's eyeball is drawn this many canvas units square.
constexpr double kEyeDrawnSize = 11.8;
