// What is read rather than watched: the hit caption over the arena, and the GDI
// text layer over the finished scene (names, health bars, title line, carafe
// numbers, fight clock, blind overlay, start button, pause and result panel).
#include <cstdio>
#include <cwchar>

#include "render/image_part.h"
#include "render/scene.h"
#include "sim/duel.h"
#include "shared/to_int.h"

// Draws the parts of the picture that carry information. The hit caption is cut from an art sheet
// through GDI+ in canvas units, while everything else is GDI text and filled boxes in logical
// units. DrawTextLayer paints back to front and lets the duel's phase decide where to stop, so the
// title screen ends early and the panel comes last. All its text goes through one font cache that
// fills on first use and lasts until ReleaseHudFonts empties it. The small functions for
// rectangles, headings and clock text only compute values and touch no device context.
const int32_t CaptionArtWidths[4] = {527, 513, 810, 678};

namespace {

// ---- Hit caption (canvas units) ----
constexpr int kCaptionRows = 4;
static_assert(sizeof(CaptionArtWidths) / sizeof(CaptionArtWidths[0]) == kCaptionRows, "one width per art row");
constexpr float kCaptionRowHeight = 128.0f;  // pixels per row of the caption art
constexpr float kCaptionHeight = 70.0f;      // canvas units
constexpr float kCaptionCentreX = 960.0f;
constexpr float kCaptionTop = 232.0f;
constexpr float kResultCaptionTime = 0.42f;

// ---- Colours (COLORREF) ----
constexpr COLORREF kCream = RGB(249, 231, 193);
constexpr COLORREF kGold = RGB(244, 173, 92);
constexpr COLORREF kSlate = RGB(22, 28, 37);
constexpr COLORREF kBlind = RGB(34, 28, 21);
constexpr COLORREF kTrack = RGB(62, 60, 65);
constexpr COLORREF kPlayerBar = RGB(68, 177, 177);
constexpr COLORREF kCpuBar = RGB(204, 103, 82);

// ---- Fonts: one cache slot per character height ----
// The text layer's fonts, made on first use, one per character height 0..46.
constexpr int kHudFontSlots = 47;

struct HudFont {
    int height;  // character height in logical units
    int weight;
};
constexpr HudFont kLabelFont = {14, FW_MEDIUM};
constexpr HudFont kArenaFont = {17, FW_MEDIUM};
constexpr HudFont kNameFont = {19, FW_MEDIUM};
constexpr HudFont kPromptFont = {20, FW_MEDIUM};
constexpr HudFont kBodyFont = {21, FW_MEDIUM};
constexpr HudFont kTitleFont = {22, FW_MEDIUM};
constexpr HudFont kClockFont = {26, FW_BOLD};
constexpr HudFont kBlindFont = {28, FW_BOLD};
constexpr HudFont kHeadingFont = {46, FW_BOLD};
// Checking the tallest font is enough for the whole list; a taller one added later would index
// past the cache unless this check follows it.
static_assert(kHeadingFont.height < kHudFontSlots, "every font has a cache slot");

// ---- Layout (logical units; rectangles are right- and bottom-exclusive) ----
constexpr RECT kArenaRect = {0, 71, 960, 474};  // between the top bar and the bottom panel
constexpr RECT kTopBar = {0, 0, 960, 71};
constexpr RECT kStartButton = {343, 462, 617, 504};
constexpr RECT kStartButtonRule = {343, 462, 617, 464};
constexpr RECT kPanel = {122, 103, 838, 306};
constexpr RECT kPanelRule = {122, 103, 838, 106};
constexpr RECT kPlayerTrack = {34, 40, 336, 49};
constexpr RECT kCpuTrack = {624, 40, 926, 49};
// A track is 302 units wide, so 100 points fill 300 of them.
constexpr int kUnitsPerHitPoint = 3;
constexpr int kCentreX = 480;

constexpr double kFightClockCap = 599999.0;  // 9999:59
constexpr int kSecondsPerMinute = 60;
// The fixed text takes 50 characters and three numbers at most 11 each, so 83 plus the terminator
// fit.
constexpr int kTallyLength = 90;
constexpr int kNumberLength = 24;

HFONT g_hudFonts[kHudFontSlots] = {};

// The slot is chosen by height alone. Two fonts of equal height but different weight would share
// whichever was made first, so the heights in the list above must stay distinct. A failed creation
// leaves the slot null and is tried again at the next use.
HFONT CachedFont(HFONT (&cache)[kHudFontSlots], const HudFont& font) {
    HFONT& slot = cache[font.height];
    if (!slot)
        slot = CreateFontW(-font.height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
    return slot;
}

// One text: its font selected around it (when the font could not be made, the
// DC's current font stands in), its alignment and colour, top-aligned at (x, y).
void DrawHudText(HDC dc, HFONT (&cache)[kHudFontSlots], const HudFont& font, UINT align, COLORREF colour, int x,
                 int y, const wchar_t* text) {
    HFONT handle = CachedFont(cache, font);
    HGDIOBJ previous = handle ? SelectObject(dc, handle) : nullptr;
    SetTextAlign(dc, align | TA_TOP);
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
    // Putting the old font back keeps cached fonts out of the DC between calls, since GDI does not
    // delete a font that is still selected. Alignment and text colour stay as set, which is why
    // each call sets both.
    if (previous) SelectObject(dc, previous);
}

// Recolours the stock DC brush, so no brush has to be created or deleted per box.
void FillBox(HDC dc, const RECT& box, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The full track goes down first and the bar covers part of it, so lost health shows as bare
// track.
void DrawHealthBar(HDC dc, int fighter, int32_t health) {
    FillBox(dc, HealthTrackRect(fighter), kTrack);
    FillBox(dc, HealthBarRect(fighter, health), fighter == kPlayerIndex ? kPlayerBar : kCpuBar);
}

void DrawPanel(HDC dc, const DuelState& g, HFONT (&fonts)[kHudFontSlots]) {
    FillBox(dc, kPanel, kSlate);
    FillBox(dc, kPanelRule, kGold);
    DrawHudText(dc, fonts, kArenaFont, TA_CENTER, kGold, kCentreX, 121,
                L"G I E S S E R E I    /    A R E N A   I");
    DrawHudText(dc, fonts, kHeadingFont, TA_CENTER, kCream, kCentreX, 153, PanelHeading(g));
    // Only a finished duel has a tally; a pause leaves that band of the panel empty. CPU wins are
    // not stored but derived: 7 duels with 3 wins and 1 draw leave 3.
    if (g.phase == Result) {
        wchar_t tally[kTallyLength];
        std::swprintf(tally, kTallyLength, L"Deine Siege   %d     /     CPU   %d     /     Remis   %d", g.winCount,
                      g.duelCount - g.winCount - g.drawCount, g.drawCount);
        DrawHudText(dc, fonts, kNameFont, TA_CENTER, kCream, kCentreX, 218, tally);
    }
    DrawHudText(dc, fonts, kPromptFont, TA_CENTER, kGold, kCentreX, 270,
                g.phase == Pause ? L"KLICKEN   /   WEITERSPIELEN" : L"KLICKEN   /   REVANCHE");
}

}  // namespace

// During the duel the caption runs on its own timer; once the result phase starts, the result
// clock takes over and keeps it up for the first 0.42 s.
bool HitCaptionShown(const DuelState& g) {
    return (g.phase == Duel && g.captionTimer > 0.0f) || (g.phase == Result && g.resultClock < kResultCaptionTime);
}

// A null or unlisted caption falls back to row 0, so the result is always a valid index into the
// width table.
int CaptionRow(const wchar_t* caption) {
    if (!caption) return 0;
    if (std::wcscmp(caption, L"PARIERT") == 0) return 1;
    if (std::wcscmp(caption, L"DECKUNG GEBROCHEN") == 0) return 2;
    return 0;
}

void DrawHitCaption(DrawContext& ctx, const DuelState& g) {
    const int row = CaptionRow(CaptionText(g.caption));
    const float width = static_cast<float>(CaptionArtWidths[row]);
    // Scales the width by the same 70/128 as the height, keeping the lettering's proportions: 527
    // pixels become about 288 units, starting near x = 816.
    const float drawnWidth = width * kCaptionHeight / kCaptionRowHeight;
    DrawImagePart(ctx, ctx.images->images[CaptionArt].image, kCaptionCentreX - drawnWidth / 2.0f, kCaptionTop, drawnWidth,
                  kCaptionHeight, 0.0f, static_cast<float>(row) * kCaptionRowHeight, width, kCaptionRowHeight);
}

RECT HealthTrackRect(int fighter) { return fighter == kPlayerIndex ? kPlayerTrack : kCpuTrack; }

// The player's bar grows from the left end of its track, the CPU's from the right end.
RECT HealthBarRect(int fighter, int32_t health) {
    const int32_t length = kUnitsPerHitPoint * health;
    if (fighter == kPlayerIndex)
        return {kPlayerTrack.left, kPlayerTrack.top, kPlayerTrack.left + length, kPlayerTrack.bottom};
    return {kCpuTrack.right - length, kCpuTrack.top, kCpuTrack.right, kCpuTrack.bottom};
}

void FormatFightClock(double fightClock, wchar_t (&text)[24]) {
    static_assert(sizeof(text) / sizeof(text[0]) == kNumberLength, "the clock has a number buffer");
    // The cap is applied while the value is still a double, and a NaN fails the comparison and
    // becomes the cap too. The longest text is therefore 9999:59; 75 seconds read 01:15.
    const int seconds = ToIntClamped(fightClock < kFightClockCap ? fightClock : kFightClockCap);
    std::swprintf(text, kNumberLength, L"%02d:%02d", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute);
}

// The order of tests matters: a paused duel usually has both fighters alive and would otherwise
// read as won, and a double defeat must be caught before the player's health alone decides.
const wchar_t* PanelHeading(const DuelState& g) {
    if (g.phase == Pause) return L"Pause";
    if (g.player.health == 0 && g.cpu.health == 0) return L"Unentschieden";
    if (g.player.health != 0) return L"Duell gewonnen";
    return L"Duell verloren";
}

void DrawTextLayer(HDC dc, const DuelState& g) {
    HFONT (&fonts)[kHudFontSlots] = g_hudFonts;
    // The box hides the whole arena but starts at the top bar's lower edge, so health bars and
    // numbers stay readable.
    if (g.player.splatTimer > 0.0f && g.phase == Duel) {
        FillBox(dc, kArenaRect, kBlind);
        DrawHudText(dc, fonts, kBlindFont, TA_CENTER, kCream, kCentreX, 239, L"Sicht verdeckt");
    }
    if (g.phase == Title) {
        FillBox(dc, kStartButton, kSlate);
        FillBox(dc, kStartButtonRule, kGold);
        DrawHudText(dc, fonts, kBodyFont, TA_CENTER, kCream, kCentreX, 471, L"DUELL BEGINNEN");
        return;
    }

    FillBox(dc, kTopBar, kSlate);
    DrawHudText(dc, fonts, kNameFont, TA_LEFT, kCream, 34, 8, L"01   /   DIE WACHE");
    DrawHudText(dc, fonts, kNameFont, TA_LEFT, kCream, 676, 8, L"CPU   /   DER SCHMELZRITTER");
    DrawHealthBar(dc, kPlayerIndex, g.player.health);
    DrawHealthBar(dc, kCpuIndex, g.cpu.health);
    DrawHudText(dc, fonts, kTitleFont, TA_CENTER, kGold, kCentreX, 15, L"KESSELZORN");

    // One buffer serves both carafes and the clock, so each text must be drawn before the next is
    // formatted.
    wchar_t number[kNumberLength];
    std::swprintf(number, kNumberLength, L"%d / 100", g.carafe[kPlayerIndex]);
    DrawHudText(dc, fonts, kBodyFont, TA_LEFT, kCream, 90, 503, number);
    std::swprintf(number, kNumberLength, L"%d / 100", g.carafe[kCpuIndex]);
    DrawHudText(dc, fonts, kBodyFont, TA_CENTER, kCream, 824, 503, number);

    DrawHudText(dc, fonts, kLabelFont, TA_CENTER, kGold, 354, 481, L"JUBEL DER BARBARINNEN");
    DrawHudText(dc, fonts, kLabelFont, TA_CENTER, kGold, 585, 481, L"KAMPFZEIT");
    FormatFightClock(g.fightClock, number);
    DrawHudText(dc, fonts, kClockFont, TA_CENTER, kCream, 585, 499, number);

    // The closing choreography plays without the panel until its time has come.
    if (g.phase == Duel) return;
    // A pause skips this wait and gets its panel at once.
    if (g.phase == Result && g.resultClock < ClosingLength(g)) return;
    DrawPanel(dc, g, fonts);
}

void ReleaseHudFonts() {
    for (HFONT& font : g_hudFonts) {
        if (font) DeleteObject(font);
        // Clearing the slot prevents a second delete and lets a later draw create the font anew.
        font = nullptr;
    }
}
