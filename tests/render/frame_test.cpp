// Whole frames of scripted game states, rendered headlessly with the real images
// at 960 by 540 pixels (one pixel per logical and arena unit), checked at chosen
// pixels and regions. Texts are checked against the same text rendered on its
// own, never by eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "frame/frame_render.h"
#include "frame/frame_script.h"
#include "platform/gdi.h"
#include "platform/testing/headless.h"
#include "sim/duel.h"
#include "support/frame_fixture.h"

namespace {

// Frames under test and the reference bitmaps from DrawnAlone share this size, so the same
// coordinates address the same spot in both. The pixel literals below assume it.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// These are 0xRRGGBB values, the form Rgb returns. A COLORREF stores red in the lowest byte, so
// kCream and kGold must not be compared with Rgb results; that is why gold is declared twice,
// 0xF4AD5C and RGB(244, 173, 92) being the same colour.
constexpr uint32_t kSlate = 0x161C25;
constexpr uint32_t kBlind = 0x221C15;
constexpr uint32_t kTrack = 0x3E3C41;
constexpr uint32_t kPlayerBar = 0x44B1B1;
constexpr uint32_t kCpuBar = 0xCC6752;
constexpr uint32_t kGoldRgb = 0xF4AD5C;
constexpr COLORREF kCream = RGB(249, 231, 193);
constexpr COLORREF kGold = RGB(244, 173, 92);

// Pixels lie row by row from the top left. The mask drops the top byte, so only colour takes part
// in comparisons. Nothing checks x and y, so callers must stay inside the frame.
uint32_t Rgb(const PresentedFrame& f, int x, int y) {
    return f.pixels[static_cast<size_t>(y) * f.width + x] & 0xFFFFFFu;
}
// The shift binds tighter than the mask, so this moves red down to the low byte first and then
// isolates it.
int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
// Clearly red: the carafe liquid and the filled hearts, not glass or an empty heart.
bool IsRed(uint32_t rgb) { return Red(rgb) > 110 && Red(rgb) > 2 * Green(rgb); }

// Number of pixels that differ inside {left, top, right, bottom}.
int DifferingPixels(const PresentedFrame& a, const PresentedFrame& b, const RECT& r) {
    int count = 0;
    // Right and bottom are exclusive, as in FillRect, so one RECT can describe both a drawn box
    // and the region compared.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) count += Rgb(a, x, y) != Rgb(b, x, y);
    return count;
}

// With TA_CENTER in align, x is the middle of the line rather than its left edge; y is the top in
// either case, because DrawnAlone adds TA_TOP.
struct TextSpec {
    const wchar_t* text;
    int height;
    int weight;
    UINT align;
    COLORREF colour;
    int x, y;
};
// Boxes are painted in list order, so a later one covers an earlier one where they overlap.
struct BoxSpec {
    RECT box;
    COLORREF colour;
};

// The boxes and texts drawn on their own, straight with GDI, on black.
PresentedFrame DrawnAlone(const std::vector<BoxSpec>& boxes, const std::vector<TextSpec>& texts) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
    for (const BoxSpec& b : boxes) {
        // The stock DC brush takes its colour from the device context, so there is no brush to
        // create or delete for each box.
        SetDCBrushColor(dc, b.colour);
        FillRect(dc, &b.box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    // Texts come after the boxes because smoothed glyph edges blend with what is already there. On
    // another background the edge pixels would differ from the real frame.
    for (const TextSpec& t : texts) {
        // A negative height asks GDI for the character height without internal leading; a positive
        // one would mean the cell height and give smaller letters. Face, weight and quality all
        // influence the pixels, so they have to agree with the renderer for an exact match.
        HFONT font = CreateFontW(-t.height, 0, 0, 0, t.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextAlign(dc, t.align | TA_TOP);
        SetTextColor(dc, t.colour);
        TextOutW(dc, t.x, t.y, t.text, static_cast<int>(std::wcslen(t.text)));
        // The font must be deselected before it is deleted, since GDI objects may not be deleted
        // while selected into a device context.
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    PresentedFrame out;
    // The pixels are read while the bitmap is still selected; after the next line the context no
    // longer refers to it.
    PlatformReadDcPixels(dc, &out);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

constexpr RECT kPanelInside = {122, 106, 838, 306};  // below the gold rule
// The slate box goes first and the gold strip then covers its top three rows, 103 to 105. Swapping
// the two would hide the strip.
const std::vector<BoxSpec> kPanelBoxes = {{{122, 103, 838, 306}, RGB(22, 28, 37)}, {{122, 103, 838, 106}, kGold}};
const TextSpec kArenaLine = {L"G I E S S E R E I    /    A R E N A   I", 17, FW_MEDIUM, TA_CENTER, kGold, 480, 121};

TextSpec Heading(const wchar_t* text) { return {text, 46, FW_BOLD, TA_CENTER, kCream, 480, 153}; }
TextSpec Prompt(const wchar_t* text) { return {text, 20, FW_MEDIUM, TA_CENTER, kGold, 480, 270}; }
// The tally sits between heading and prompt. A reference drawn without it therefore also proves
// that the panel shows none, as a stray tally would count as differing pixels.
TextSpec Tally(const wchar_t* text) { return {text, 19, FW_MEDIUM, TA_CENTER, kCream, 480, 218}; }

// The state behind g() lives on between Render calls within a test, and each script is applied on
// top of it. Tests that render unrelated states call ResetToStartState in between.
class FrameTest : public kztest::FrameRendererTest {
protected:
    // Applies script lines to the state and renders it.
    PresentedFrame Render(const std::string& script) {
        ScriptOptions options;
        std::string error;
        EXPECT_TRUE(RunFrameScript(g(), script, options, &error)) << error;
        PresentedFrame frame;
        EXPECT_TRUE(RenderFrame(g(), kWidth, kHeight, &frame));
        EXPECT_EQ(frame.width, kWidth);
        EXPECT_EQ(frame.height, kHeight);
        // EXPECT failures do not stop the test, so a buffer of the wrong size is replaced by a
        // black one. Later lookups then fail as comparisons instead of reading past the end of the
        // vector.
        if (frame.pixels.size() != static_cast<size_t>(kWidth) * kHeight) frame.pixels.assign(kWidth * kHeight, 0);
        return frame;
    }
};

// The trailing newline matters: tests append their own script lines directly to this string.
const char kDuel[] = "start\nphase = Duel\n";

TEST_F(FrameTest, HealthBarsShowThirtySevenHitPointsFromTheOuterEnds) {
    const PresentedFrame f = Render(std::string(kDuel) + "player.health = 37\ncpu.health = 37\n");
    // First, middle and last row of the bars; rows 39 and 49 are checked as slate below. At 37
    // points each fill is 111 pixels wide, columns 34..144 and 815..925, and the CPU side is the
    // mirror image: x becomes 959 - x, so 144 pairs with 815.
    for (int y : {40, 44, 48}) {
        EXPECT_EQ(Rgb(f, 34, y), kPlayerBar);
        EXPECT_EQ(Rgb(f, 144, y), kPlayerBar);
        EXPECT_EQ(Rgb(f, 145, y), kTrack);
        EXPECT_EQ(Rgb(f, 335, y), kTrack);
        EXPECT_EQ(Rgb(f, 624, y), kTrack);
        EXPECT_EQ(Rgb(f, 814, y), kTrack);
        EXPECT_EQ(Rgb(f, 815, y), kCpuBar);
        EXPECT_EQ(Rgb(f, 925, y), kCpuBar);
    }
    EXPECT_EQ(Rgb(f, 34, 39), kSlate);  // the bars sit in the top bar
    EXPECT_EQ(Rgb(f, 34, 49), kSlate);
    EXPECT_EQ(Rgb(f, 926, 44), kSlate);
}

TEST_F(FrameTest, BlindOverlayCoversTheArenaOnlyWhileThePlayerIsBlindedInADuel) {
    const PresentedFrame blinded = Render(std::string(kDuel) + "player.splatTimer = 1.5\n");
    for (int x : {0, 100, 959}) {
        EXPECT_EQ(Rgb(blinded, x, 71), kBlind) << x;
        EXPECT_EQ(Rgb(blinded, x, 150), kBlind) << x;
        EXPECT_EQ(Rgb(blinded, x, 473), kBlind) << x;
    }
    EXPECT_NE(Rgb(blinded, 100, 474), kBlind);  // the bottom panel stays visible
    const PresentedFrame alone = DrawnAlone({{{0, 71, 960, 474}, RGB(34, 28, 21)}},
                                            {{L"Sicht verdeckt", 28, FW_BOLD, TA_CENTER, kCream, 480, 239}});
    // Zero differences around the text also prove that the overlay is opaque, since arena pixels
    // showing through would not match the flat reference colour.
    EXPECT_EQ(DifferingPixels(blinded, alone, {300, 230, 660, 290}), 0);

    // Each entry is appended after the line that sets the player's timer to 1.5, so it changes an
    // otherwise blinded duel. In the first and third the timer is left set and the phase alone has
    // to remove the overlay.
    const char* notBlind[] = {
        "pause\n",                                       // the same duel, paused
        "player.splatTimer = 0\ncpu.splatTimer = 1.5\n", // the CPU only gets the face splash
        "phase = Result\nresultClock = 2\n",
    };
    for (const char* change : notBlind) {
        ResetToStartState(g());
        const PresentedFrame f = Render(std::string(kDuel) + "player.splatTimer = 1.5\n" + change);
        EXPECT_NE(Rgb(f, 100, 150), kBlind) << change;
        EXPECT_NE(Rgb(f, 959, 473), kBlind) << change;
    }
}

TEST_F(FrameTest, TitleShowsTheWholeBackdropAndTheStartButtonOnly) {
    const PresentedFrame f = Render("phase = Title\n");
    // The comparison stays within the button's own box, because outside it the reference has no
    // backdrop to match.
    const PresentedFrame button = DrawnAlone(
        {{{343, 462, 617, 504}, RGB(22, 28, 37)}, {{343, 462, 617, 464}, kGold}},
        {{L"DUELL BEGINNEN", 21, FW_MEDIUM, TA_CENTER, kCream, 480, 471}});
    EXPECT_EQ(DifferingPixels(f, button, {343, 462, 617, 504}), 0);
    EXPECT_NE(Rgb(f, 5, 5), kSlate);      // no top bar
    EXPECT_NE(Rgb(f, 40, 44), kTrack);    // no health bars
}

TEST_F(FrameTest, PausePanelFromTheDuel) {
    const PresentedFrame f = Render(std::string(kDuel) + "pause\n");
    const PresentedFrame alone =
        DrawnAlone(kPanelBoxes, {kArenaLine, Heading(L"Pause"), Prompt(L"KLICKEN   /   WEITERSPIELEN")});
    // The region begins below the gold rule, which is why the rule gets its own single-pixel check
    // at row 104.
    EXPECT_EQ(DifferingPixels(f, alone, kPanelInside), 0);
    EXPECT_EQ(Rgb(f, 500, 104), Rgb(alone, 500, 104));  // the gold rule
}

TEST_F(FrameTest, PausePanelDuringTheClosingShowsAtOnceWithoutTheTally) {
    const PresentedFrame f = Render(std::string(kDuel) + "cpu.health = 0\nrun 0.02\nrun 1\npause\n");
    // These two assertions keep the test meaningful: the pause must have come from the result
    // phase, and the closing must still be running. Otherwise the comparison could pass without
    // covering a pause during the closing.
    ASSERT_EQ(g().phaseBeforePause, Result);
    ASSERT_LT(g().resultClock, ClosingLength(g()));
    const PresentedFrame alone =
        DrawnAlone(kPanelBoxes, {kArenaLine, Heading(L"Pause"), Prompt(L"KLICKEN   /   WEITERSPIELEN")});
    EXPECT_EQ(DifferingPixels(f, alone, kPanelInside), 0);
}

TEST_F(FrameTest, ResultPanelWaitsForTheClosingAndShowsOutcomeAndTally) {
    struct Case {
        const char* deaths;
        const wchar_t* heading;
        const wchar_t* tally;
    };
    const Case cases[] = {
        {"cpu.health = 0\n", L"Duell gewonnen", L"Deine Siege   1     /     CPU   0     /     Remis   0"},
        {"player.health = 0\n", L"Duell verloren", L"Deine Siege   0     /     CPU   1     /     Remis   0"},
        {"player.health = 0\ncpu.health = 0\n", L"Unentschieden",
         L"Deine Siege   0     /     CPU   0     /     Remis   1"},
    };
    for (const Case& c : cases) {
        // Each expected tally counts exactly one duel, so nothing may carry over from the previous
        // case.
        ResetToStartState(g());
        // One step ends the duel; then the closing runs short of its length.
        const PresentedFrame early = Render(std::string(kDuel) + c.deaths + "run 0.01\n");
        ASSERT_EQ(g().phase, Result) << c.deaths;
        // Row 104 lies within the panel's gold rule, so this one pixel tells whether the panel has
        // been drawn.
        EXPECT_NE(Rgb(early, 500, 104), kGoldRgb) << "no panel yet";

        // Setting the clock to exactly the closing length tests the boundary itself: the panel
        // must be there at that moment, not just after it. RenderFrame is called directly because
        // a script beginning with kDuel would start the duel again.
        g().resultClock = ClosingLength(g());
        PresentedFrame f;
        ASSERT_TRUE(RenderFrame(g(), kWidth, kHeight, &f));
        const PresentedFrame alone =
            DrawnAlone(kPanelBoxes, {kArenaLine, Heading(c.heading), Tally(c.tally), Prompt(L"KLICKEN   /   REVANCHE")});
        EXPECT_EQ(DifferingPixels(f, alone, kPanelInside), 0) << c.deaths;
    }
}

TEST_F(FrameTest, HeartsFillWithTheCheerFromTheLeft) {
    struct Case {
        int cheer;
        bool leftRed[5], rightRed[5];
    };
    // Cheer 30 is one and a half hearts at 20 points each: heart 0 is red on both sides, heart 1
    // only on its left, and the rest stay empty.
    const Case cases[] = {
        {0, {false, false, false, false, false}, {false, false, false, false, false}},
        {30, {true, true, false, false, false}, {true, false, false, false, false}},
        {100, {true, true, true, true, true}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        ResetToStartState(g());
        const PresentedFrame f = Render(std::string(kDuel) + "cheer = " + std::to_string(c.cheer) + "\n");
        for (int i = 0; i < 5; ++i) {
            // Heart centres are 28 pixels apart. For heart 1 the centre is 326, so columns 322 and
            // 330 sample its left and right halves.
            const int x = 298 + 28 * i;
            EXPECT_EQ(IsRed(Rgb(f, x - 4, 516)), c.leftRed[i]) << c.cheer << " heart " << i;
            EXPECT_EQ(IsRed(Rgb(f, x + 4, 516)), c.rightRed[i]) << c.cheer << " heart " << i;
        }
    }
}

TEST_F(FrameTest, CarafeFillsFromEmptyToTheRim) {
    const PresentedFrame empty = Render(std::string(kDuel) + "carafe[0] = 0\ncarafe[1] = 0\n");
    ResetToStartState(g());
    const PresentedFrame full = Render(std::string(kDuel) + "carafe[0] = 100\ncarafe[1] = 100\n");
    ResetToStartState(g());
    const PresentedFrame half = Render(std::string(kDuel) + "carafe[0] = 50\ncarafe[1] = 50\n");
    // The two carafes mirror each other about the middle of the frame: 902 is 960 - 58.
    for (int x : {58, 902}) {
        // Belly, neck just under the rim, and above the half-way surface (y 27).
        for (int localY : {40, 6, 20}) {
            EXPECT_FALSE(IsRed(Rgb(empty, x, 480 + localY))) << x << " " << localY;
            EXPECT_TRUE(IsRed(Rgb(full, x, 480 + localY))) << x << " " << localY;
        }
        // One sample on each side of the half-way surface: local y 40 is below it and must be red,
        // local y 20 is above it and must not be.
        EXPECT_TRUE(IsRed(Rgb(half, x, 480 + 40)));
        EXPECT_FALSE(IsRed(Rgb(half, x, 480 + 20)));
    }
}

TEST_F(FrameTest, CaptionShowsTheRowOfItsTextOnlyWhileItsConditionHolds) {
    // Half of that canvas width spans x 277.5 to 682.5, so the box leaves over 27 pixels of margin
    // at either side.
    const RECT captionBox = {250, 116, 710, 151};  // canvas (960 +- 405, 232, 70) at half size
    const PresentedFrame none = Render(std::string(kDuel));
    ResetToStartState(g());
    const PresentedFrame hit = Render(std::string(kDuel) + "caption = TREFFER\ncaptionTimer = 0.3\n");
    ResetToStartState(g());
    const PresentedFrame empty = Render(std::string(kDuel) + "caption = \ncaptionTimer = 0.3\n");
    ResetToStartState(g());
    const PresentedFrame parried = Render(std::string(kDuel) + "caption = PARIERT\ncaptionTimer = 0.3\n");
    EXPECT_GT(DifferingPixels(hit, none, captionBox), 500);
    EXPECT_EQ(DifferingPixels(hit, empty, captionBox), 0);  // an empty caption draws row 0 too
    // Without this check the test would also pass if the renderer ignored the text and drew the
    // same row for any caption.
    EXPECT_GT(DifferingPixels(parried, hit, captionBox), 500);
}

TEST_F(FrameTest, AJumpingFighterCastsAShadowThatShrinksWithHeight) {
    // The shadow of a jump 50 units high: canvas (2x - 59, 880), 118 by 14, so at
    // half size x 270.5..329.5, rows 440..446 for a fighter at x 300.
    const std::string jump = std::string(kDuel) + "player.state = Jump\nplayer.stateDuration = 0.84\nplayer.lift = 50\n";
    const PresentedFrame here = Render(jump + "player.x = 300\n");
    // With the fighter at x 150 his shadow spans only 120.5 to 179.5, so this frame shows the bare
    // ground at the columns sampled below. Comparing the two frames avoids depending on the
    // backdrop's actual colours.
    ResetToStartState(g());
    const PresentedFrame away = Render(jump + "player.x = 150\n");
    auto luma = [](uint32_t rgb) { return Red(rgb) + Green(rgb) + static_cast<int>(rgb & 0xFF); };
    for (int x : {275, 300, 325}) EXPECT_LT(luma(Rgb(here, x, 443)), luma(Rgb(away, x, 443))) << x;
    // These columns, and the rows on the next line, lie just outside the expected shadow. An
    // unchanged pixel there shows that it has shrunk to the stated size, while the darker pixels
    // above show that it exists.
    for (int x : {266, 334}) EXPECT_EQ(Rgb(here, x, 443), Rgb(away, x, 443)) << x;
    for (int y : {437, 449}) EXPECT_EQ(Rgb(here, 300, y), Rgb(away, 300, y)) << y;
}

TEST_F(FrameTest, SplatOnTheFaceOnlyWhileAliveAndSplattered) {
    const RECT face = {694 - 15, 256 - 10, 694 + 15, 256 + 10};  // the CPU's face at half size
    const PresentedFrame clean = Render(std::string(kDuel));
    ResetToStartState(g());
    const PresentedFrame splat = Render(std::string(kDuel) + "cpu.splatTimer = 1\n");
    ResetToStartState(g());
    // The script has no run line, so the duel does not advance after the health is set to 0. The
    // face region can therefore still be compared with the clean frame, although the splat timer
    // is running.
    const PresentedFrame dead = Render(std::string(kDuel) + "cpu.splatTimer = 1\ncpu.health = 0\n");
    EXPECT_GT(DifferingPixels(splat, clean, face), 50);
    // The region ends at x 600, well left of the CPU's face at 694, so the splat itself is not
    // counted.
    EXPECT_EQ(DifferingPixels(splat, clean, {0, 71, 600, 474}), 0);  // nothing else changes in the arena
    EXPECT_EQ(DifferingPixels(dead, clean, face), 0);
}

}  // namespace
