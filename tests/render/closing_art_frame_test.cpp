// Whole frames of real duels and their closing sequences, rendered with the
// game's own generated pictures at 1920 by 1080 pixels (one canvas unit per
// pixel), checked where the drawing relies on a fixed point of a picture: the
// raven's beak on the severed head's eye, the attendant's ropes ending on the
// dragged halves, and the fighters' feet on the floor line.
//
// A layer is isolated by rendering the same state twice, once with one of its
// images taken out of its slot (a missing image draws nothing), and comparing.
// Where coverage matters, the frame is rendered over a flat black and a flat
// white backdrop (the real one is put back after): how much a layer shrinks the
// difference between the two gives its coverage of every pixel where the
// backdrop shows under it, whatever is drawn above it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "frame/frame_render.h"
#include "frame/frame_script.h"
#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/testing/headless.h"
#include "render/closing.h"
#include "render/scene.h"
#include "sim/duel.h"
#include "support/frame_fixture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr float kArenaToCanvas = 2.0f;
constexpr int kFloorRow = 896;  // arena y 448

int Red(uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }
int Luma(uint32_t c) { return (299 * Red(c) + 587 * Green(c) + 114 * Blue(c)) / 1000; }

// The white of an eye as the heads and the eyeball are painted and graded:
// light, nearly grey, a little warm (R >= G >= B). Skin is far more saturated,
// the helmets' steel is cool.
bool IsEyeWhite(uint32_t c) {
    const int lo = std::min({Red(c), Green(c), Blue(c)}), hi = std::max({Red(c), Green(c), Blue(c)});
    return lo >= 120 && hi - lo <= 48 && Luma(c) >= 140 && Red(c) >= Green(c) && Green(c) >= Blue(c);
}
// The emptied socket and its blood: dark and red.
bool IsSocket(uint32_t c) { return Luma(c) < 70 && Red(c) >= 2 * Green(c) && 2 * Red(c) >= 3 * Blue(c); }

struct Frame {
    std::vector<uint32_t> pixels;
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
    uint32_t At(int x, int y) const {
        return Inside(x, y) ? pixels[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFFu : 0;
    }
};

bool Differs(const Frame& a, const Frame& b, int x, int y) { return a.At(x, y) != b.At(x, y); }

// Coverage 0..1 of one layer at every pixel, from the layer's frames over a
// black and a white backdrop and the same frames without the layer. NaN where
// the backdrop does not show through the other layers.
struct Coverage {
    Frame onBlack, onWhite, withoutOnBlack, withoutOnWhite;
    float At(int x, int y) const {
        const uint32_t k = onBlack.At(x, y), w = onWhite.At(x, y);
        const uint32_t k0 = withoutOnBlack.At(x, y), w0 = withoutOnWhite.At(x, y);
        float sum = 0;
        int channels = 0;
        for (int shift : {0, 8, 16}) {
            const int through = static_cast<int>(w0 >> shift & 0xFF) - static_cast<int>(k0 >> shift & 0xFF);
            if (through < 16) continue;
            const int left = static_cast<int>(w >> shift & 0xFF) - static_cast<int>(k >> shift & 0xFF);
            sum += 1.0f - static_cast<float>(left) / static_cast<float>(through);
            ++channels;
        }
        return channels ? sum / static_cast<float>(channels) : NAN;
    }
};

// The nearest pixel to (x, y), within `radius`, that satisfies `pred`; its
// distance, or a large number when there is none.
float NearestDistance(float x, float y, int radius, const std::function<bool(int, int)>& pred) {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 1e9f;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (!pred(px, py)) continue;
            best = std::min(best, std::hypot(px + 0.5f - x, py + 0.5f - y));
        }
    return best;
}

// The share of the pixels within `radius` of (x, y) that satisfy `pred`.
float ShareAround(float x, float y, float radius, const std::function<bool(int, int)>& pred) {
    const int r = static_cast<int>(std::ceil(radius));
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    int all = 0, hits = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int px = cx + dx, py = cy + dy;
            if (std::hypot(px + 0.5f - x, py + 0.5f - y) > radius) continue;
            ++all;
            hits += pred(px, py) ? 1 : 0;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The generated DraggedBodySheet with every cell cleared except the twelve of
// one block (one half of one fighter), decoded by the drawing layer.
SpriteSheet DraggedBlockOnly(int block) {
    SpriteSheet sheet;
    const std::string path = std::string(KZ_ASSET_DIR) + "/dragged_body.png";
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return sheet;
    }
    constexpr int kCell = 320, kRowsPerBlock = 3;
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const int height = cairo_image_surface_get_height(surface), width = cairo_image_surface_get_width(surface);
    cairo_rectangle(cr, 0, 0, width, block * kRowsPerBlock * kCell);
    cairo_rectangle(cr, 0, (block + 1) * kRowsPerBlock * kCell, width, height - (block + 1) * kRowsPerBlock * kCell);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
    cairo_surface_destroy(surface);
    sheet.stream = SHCreateMemStream(png.data(), static_cast<UINT>(png.size()));
    if (sheet.stream) GdipCreateBitmapFromStream(sheet.stream, &sheet.image);
    return sheet;
}

void ReleaseSheet(SpriteSheet& sheet) {
    if (sheet.image) GdipDisposeImage(sheet.image);
    if (sheet.stream) IStreamRelease(sheet.stream);
    sheet = SpriteSheet{};
}

class ClosingArtFrame : public kztest::FrameRendererTest {
protected:
    bool Script(const std::string& script) {
        ScriptOptions options;
        std::string error;
        const bool ok = RunFrameScript(g(), script, options, &error);
        EXPECT_TRUE(ok) << error << "\n" << script;
        return ok;
    }
    // Runs the simulation on until the result clock reaches t.
    void RunResultClockTo(float t) {
        const float left = t - g().resultClock;
        ASSERT_GT(left, 0.0f);
        char line[64];
        std::snprintf(line, sizeof line, "run %.6f\n", left);
        ASSERT_TRUE(Script(line));
    }

    Frame Render() {
        PresentedFrame presented;
        EXPECT_TRUE(RenderFrame(g(), kWidth, kHeight, &presented));
        Frame f;
        f.pixels = std::move(presented.pixels);
        if (presented.width != kWidth || presented.height != kHeight)
            f.pixels.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        return f;
    }
    // The frame with some image slots empty for the moment.
    Frame RenderWithout(std::initializer_list<SpriteSheet*> slots) {
        std::vector<SpriteSheet> kept;
        for (SpriteSheet* slot : slots) {
            kept.push_back(*slot);
            *slot = SpriteSheet{};
        }
        Frame f = Render();
        size_t i = 0;
        for (SpriteSheet* slot : slots) *slot = kept[i++];
        return f;
    }
    // The frame with one image slot replaced for the moment.
    Frame RenderWith(SpriteSheet& slot, const SpriteSheet& replacement) {
        const SpriteSheet kept = slot;
        slot = replacement;
        Frame f = Render();
        slot = kept;
        return f;
    }
    // The frame over a flat backdrop of one colour; the real backdrop is put back.
    Frame RenderOnFlatBackdrop(COLORREF colour, const std::function<Frame()>& render) {
        Render();  // the back buffer exists at this size
        BackBuffer& b = g().backBuffer;
        HDC keep = CreateCompatibleDC(b.backdropDc);
        HBITMAP keepBitmap = CreateCompatibleBitmap(b.backdropDc, kWidth, kHeight);
        HGDIOBJ old = SelectObject(keep, keepBitmap);
        BitBlt(keep, 0, 0, kWidth, kHeight, b.backdropDc, 0, 0, SRCCOPY);
        const RECT all = {0, 0, kWidth, kHeight};
        SetDCBrushColor(b.backdropDc, colour);
        FillRect(b.backdropDc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        Frame f = render();
        BitBlt(b.backdropDc, 0, 0, kWidth, kHeight, keep, 0, 0, SRCCOPY);
        SelectObject(keep, old);
        DeleteObject(keepBitmap);
        DeleteDC(keep);
        return f;
    }
    Coverage CoverageOf(const std::function<Frame()>& with, const std::function<Frame()>& without) {
        Coverage c;
        c.onBlack = RenderOnFlatBackdrop(RGB(0, 0, 0), with);
        c.onWhite = RenderOnFlatBackdrop(RGB(255, 255, 255), with);
        c.withoutOnBlack = RenderOnFlatBackdrop(RGB(0, 0, 0), without);
        c.withoutOnWhite = RenderOnFlatBackdrop(RGB(255, 255, 255), without);
        return c;
    }
};

// ---- The raven's beak on the eye ------------------------------------------------------------

// A spin strike that wins the duel; the loser's head rolls off and the raven
// comes for its eye once the closing choreography has run.
struct SpinWin {
    const char* name;
    int loser;  // whose head is struck off
    const char* script;
};

const SpinWin kSpinWins[] = {
    {"the player's spin takes the CPU's head", 1,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 400\nwalkTargetX = 400\ncpu.x = 470\n"
     "cheerTimer = 2\ncheerOnRight = true\n"
     "press left\npress right\nrelease left\nrelease right\nrun 0.9\n"
     "expect phase = Result\nexpect cpu.beheaded = true\n"},
    {"the CPU's spin takes the player's head", 0,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 500\nwalkTargetX = 500\ncpu.x = 590\ncheerTimer = 2\n"
     "cpu.state = SpinStrike\ncpu.stateTime = 0\ncpu.stateDuration = 0.785\nrun 0.9\n"
     "expect phase = Result\nexpect player.beheaded = true\n"},
};

// The beak point of the raven for fighter `loser`'s head at this moment, as the
// head layer places it: canvas pixels.
RavenPose RavenNow(const GameState& g, int loser, PointF* beak) {
    const Fighter& f = loser == kPlayerIndex ? g.player : g.cpu;
    constexpr float kHeadFramePerPixel = 47.0f / 320.0f;  // arena units per pixel of the head's frame
    const PointF eyeInFrame = loser == kPlayerIndex ? PointF{27, -33} : PointF{-22, -22};
    const float side = f.headX < 480.0f ? 1.0f : -1.0f;
    const RavenPose pose =
        ComputeRavenPose(g.resultClock - HeadSceneStart(g, loser), f.headX + eyeInFrame.x * kHeadFramePerPixel,
                         f.headY + eyeInFrame.y * kHeadFramePerPixel, side);
    *beak = {kArenaToCanvas * pose.x, kArenaToCanvas * pose.y};
    return pose;
}

// While the raven pecks (cell 8), its beak is on the white of the head's eye;
// the moment the eye is taken, the head shows a bloody socket under the beak
// and the eyeball hangs from the beak instead: the beak holds its nerve, the
// ball itself hangs a few pixels lower.
TEST_F(ClosingArtFrame, RavenPecksOnTheEyeAndCarriesItOff) {
    constexpr int kLook = 4;              // pixels around the beak searched
    constexpr float kOnTheEye = 2.0f;     // the eye's colour this close to the beak point
    constexpr float kBeakPainted = 1.0f;  // the raven's own pixels (and the nerve it holds) this close to it
    constexpr float kBallHangs = 4.0f;    // the white of the carried ball at most this far below
    constexpr float kBeforeTaken = 3.08f, kAfterTaken = 3.18f;  // s into the raven scene; the peck is 3.04..3.25
    for (const SpinWin& c : kSpinWins) {
        SCOPED_TRACE(c.name);
        ResetToStartState(g());
        ASSERT_TRUE(Script(c.script));
        const float sceneStart = HeadSceneStart(g(), c.loser);
        const Fighter& head = c.loser == kPlayerIndex ? g().player : g().cpu;

        // Pecking, the eye still in the head.
        RunResultClockTo(sceneStart + kBeforeTaken);
        PointF beak{};
        RavenPose pose = RavenNow(g(), c.loser, &beak);
        ASSERT_EQ(pose.cell, 8);
        ASSERT_FALSE(pose.carriesEye);
        const Frame withRaven = Render();
        const Frame headOnly = RenderWithout({&g().images[RavenSheet], &g().images[EyeImage]});
        const float toEye =
            NearestDistance(beak.x, beak.y, kLook, [&](int x, int y) { return IsEyeWhite(headOnly.At(x, y)); });
        const float toRaven =
            NearestDistance(beak.x, beak.y, kLook, [&](int x, int y) { return Differs(withRaven, headOnly, x, y); });
        EXPECT_LE(toEye, kOnTheEye) << "the head at (" << head.headX << ", " << head.headY << "), angle "
                                    << head.headAngle << ": no eye white near the beak at (" << beak.x << ", " << beak.y
                                    << ")";
        EXPECT_LE(toRaven, kBeakPainted) << "the raven's beak is not painted at its beak point";

        // The eye taken: the socket under the beak, the eyeball at the beak.
        RunResultClockTo(sceneStart + kAfterTaken);
        pose = RavenNow(g(), c.loser, &beak);
        ASSERT_EQ(pose.cell, 8);
        ASSERT_TRUE(pose.carriesEye);
        const Frame carried = Render();
        const Frame noEyeball = RenderWithout({&g().images[EyeImage]});
        const Frame emptied = RenderWithout({&g().images[RavenSheet], &g().images[EyeImage]});
        const float toSocket =
            NearestDistance(beak.x, beak.y, kLook, [&](int x, int y) { return IsSocket(emptied.At(x, y)); });
        const float eyeWhiteLeft =
            ShareAround(beak.x, beak.y, kLook, [&](int x, int y) { return IsEyeWhite(emptied.At(x, y)); });
        const float toNerve =
            NearestDistance(beak.x, beak.y, kLook, [&](int x, int y) { return Differs(carried, noEyeball, x, y); });
        const float toBall = NearestDistance(beak.x, beak.y, kLook, [&](int x, int y) {
            return y >= beak.y && Differs(carried, noEyeball, x, y) && IsEyeWhite(carried.At(x, y));
        });
        EXPECT_LE(toSocket, kOnTheEye) << "no emptied socket under the beak at (" << beak.x << ", " << beak.y << ")";
        EXPECT_EQ(eyeWhiteLeft, 0.0f) << "the emptied head still shows eye white at the beak";
        EXPECT_LE(toNerve, kBeakPainted) << "the beak does not hold the carried eyeball";
        EXPECT_LE(toBall, kBallHangs) << "the carried eyeball does not hang below the beak";
        std::printf(
            "[ measured ] %s: beak (%.1f, %.1f); from it: eye white %.2f px, raven %.2f px, then socket "
            "%.2f px, eyeball's nerve %.2f px, ball's white %.2f px\n",
            c.name, beak.x, beak.y, toEye, toRaven, toSocket, toNerve, toBall);
    }
}

// ---- The ropes on the dragged halves --------------------------------------------------------

// A head strike that wins the duel; the attendant drags the cleft body off.
struct HeadStrikeWin {
    const char* name;
    int loser;
    float direction;  // where the attendant comes from and drags to
    const char* script;
};

const HeadStrikeWin kHeadStrikeWins[] = {
    {"the player cleaves the CPU mid-arena", 1, +1,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 400\nwalkTargetX = 400\ncpu.x = 470\ncheerTimer = 2\n"
     "click middle\nrun 0.8\nexpect phase = Result\nexpect cpu.slainByHeadStrike = true\n"},
    {"the player cleaves the CPU left of the middle", 1, -1,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 250\nwalkTargetX = 250\ncpu.x = 320\ncheerTimer = 2\n"
     "click middle\nrun 0.8\nexpect phase = Result\nexpect cpu.slainByHeadStrike = true\n"},
    {"the CPU cleaves the player mid-arena", 0, +1,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 520\nwalkTargetX = 520\ncpu.x = 590\ncheerTimer = 2\n"
     "cpu.state = HeadStrike\ncpu.stateTime = 0\ncpu.stateDuration = 0.7\nrun 0.8\n"
     "expect phase = Result\nexpect player.slainByHeadStrike = true\n"},
    {"the CPU cleaves the player left of the middle", 0, -1,
     "start\ncpuDecisionTimer = 1000\nplayer.x = 300\nwalkTargetX = 300\ncpu.x = 370\ncheerTimer = 2\n"
     "cpu.state = HeadStrike\ncpu.stateTime = 0\ncpu.stateDuration = 0.7\nrun 0.8\n"
     "expect phase = Result\nexpect player.slainByHeadStrike = true\n"},
};

// While the attendant drags, each rope ends on an opaque pixel of its own half,
// well inside it: the half's coverage (that half's cells alone against no
// dragged cells at all) is full at the rope end and all around it. The winner,
// who may stand where the halves pass, is moved off the canvas for these
// frames so that the backdrop shows under the halves.
TEST_F(ClosingArtFrame, RopesEndOnTheDraggedHalves) {
    constexpr float kOpaque = 0.9f;
    constexpr float kAround = 2.0f;  // pixels around the rope end that must be covered too
    constexpr int kDepthLook = 12;
    for (const HeadStrikeWin& c : kHeadStrikeWins) {
        SCOPED_TRACE(c.name);
        ResetToStartState(g());
        ASSERT_TRUE(Script(c.script));
        ASSERT_EQ(g().removals.count, 1);
        const RemovalEntry e = g().removals.entries[0];
        ASSERT_EQ(e.who, c.loser);
        ASSERT_EQ(e.direction, c.direction);
        float shallowest = 1e9f;
        for (float sinceDrag : {0.4f, 1.2f, 2.4f}) {
            RunResultClockTo(e.dragStartTime + sinceDrag);
            const float t = g().resultClock;
            for (int half = 0; half < 2; ++half) {
                SCOPED_TRACE(testing::Message() << "half " << half << ", " << sinceDrag << " s into the drag");
                ASSERT_GE(std::fabs(DragOffset(e, t, half)), 1.0f) << "the half is not dragged yet";
                const PointF p = RopeEndPoint(e, half, t);
                const float x = kArenaToCanvas * p.x, y = kArenaToCanvas * p.y;
                ASSERT_TRUE(x >= kDepthLook && x < kWidth - kDepthLook) << "the rope end left the arena";

                const int block = 2 * e.who + (e.direction > 0 ? half : 1 - half);
                SpriteSheet only = DraggedBlockOnly(block);
                ASSERT_NE(only.image, nullptr) << "dragged_body.png is missing";
                Fighter& winner = c.loser == kPlayerIndex ? g().cpu : g().player;
                const float winnerX = winner.x;
                winner.x = -2000;
                const Coverage cover = CoverageOf([&] { return RenderWith(g().images[DraggedBodySheet], only); },
                                                  [&] { return RenderWithout({&g().images[DraggedBodySheet]}); });
                winner.x = winnerX;
                ReleaseSheet(only);

                const float atEnd = cover.At(static_cast<int>(x), static_cast<int>(y));
                ASSERT_FALSE(std::isnan(atEnd)) << "something opaque hides the rope end";
                EXPECT_GE(atEnd, kOpaque) << "rope end (" << x << ", " << y << ") is off its half";
                const float covered = ShareAround(x, y, kAround, [&](int px, int py) {
                    const float v = cover.At(px, py);
                    return std::isnan(v) || v >= kOpaque;
                });
                EXPECT_EQ(covered, 1.0f) << "rope end (" << x << ", " << y << ") is on the edge of its half";
                const float depth = NearestDistance(x, y, kDepthLook, [&](int px, int py) {
                    const float v = cover.At(px, py);
                    return !std::isnan(v) && v < 0.5f;
                });
                shallowest = std::min(shallowest, depth);
            }
        }
        std::printf(
            "[ measured ] %s (direction %+.0f): every rope end on full coverage, the nearest edge of a "
            "half %s%.1f px away\n",
            c.name, c.direction, shallowest > kDepthLook ? "more than " : "",
            std::min(shallowest, static_cast<float>(kDepthLook)));
    }
}

// ---- The feet on the floor ------------------------------------------------------------------

// Both fighters in the same state, far apart, on the ground.
struct Stance {
    const char* name;
    int sheet;           // the sheet the state is drawn from
    const char* fields;  // NAME is replaced by player and cpu
};

const Stance kStances[] = {
    {"guard", 0, "NAME.state = Idle\nNAME.stateTime = 0.3\n"},
    {"walk, one foot forward", 1, "NAME.state = Walk\nNAME.walkPhase = 0.2\n"},
    {"walk, the other", 1, "NAME.state = Walk\nNAME.walkPhase = 0.7\n"},
    {"overhead strike", 2, "NAME.state = HeadStrike\nNAME.stateTime = 0.4\nNAME.stateDuration = 0.7\n"},
    {"horizontal strike", 3, "NAME.state = BodyStrike\nNAME.stateTime = 0.35\nNAME.stateDuration = 0.6\n"},
    {"low strike", 4, "NAME.state = LegStrike\nNAME.stateTime = 0.35\nNAME.stateDuration = 0.58\n"},
    {"parry", 5, "NAME.state = Parry\nNAME.stateTime = 0.5\n"},
    {"recoil", 6, "NAME.state = Stagger\nNAME.stateTime = 0.12\nNAME.stateDuration = 0.24\n"},
    {"duck", 11, "NAME.state = Duck\nNAME.stateTime = 0.35\nNAME.stateDuration = 0.69\n"},
    {"spin, winding up", 8, "NAME.state = SpinStrike\nNAME.stateTime = 0.2\nNAME.stateDuration = 0.785\n"},
    {"spin, the blow", 8, "NAME.state = SpinStrike\nNAME.stateTime = 0.6\nNAME.stateDuration = 0.785\n"},
};

std::string ForBoth(const char* fields) {
    std::string out;
    for (const char* who : {"player", "cpu"}) {
        std::string s = fields;
        for (size_t at; (at = s.find("NAME")) != std::string::npos;) s.replace(at, 4, who);
        out += s;
    }
    return out;
}

// The lowest opaque row of each fighter in a duel frame (its coverage: the
// frame against the same frame with the fighter moved off the canvas) ends on
// the floor line: never below it and at most a few pixels above.
TEST_F(ClosingArtFrame, FeetStandOnTheFloorLine) {
    constexpr float kOpaque = 0.5f;
    constexpr int kAboveFloorMax = 9;  // canvas pixels, 4.5 arena units
    constexpr int kNearX = 200;        // canvas pixels either side of the fighter's x
    int lowestGap = 1 << 20, highestGap = -1;
    for (const Stance& s : kStances) {
        SCOPED_TRACE(s.name);
        ResetToStartState(g());
        ASSERT_TRUE(Script(std::string("start\nphase = Duel\ncpuDecisionTimer = 1000\nplayer.x = 300\n"
                                       "walkTargetX = 300\ncpu.x = 640\n") +
                           ForBoth(s.fields)));
        const Frame both[2] = {RenderOnFlatBackdrop(RGB(0, 0, 0), [&] { return Render(); }),
                               RenderOnFlatBackdrop(RGB(255, 255, 255), [&] { return Render(); })};
        for (int who = 0; who < 2; ++who) {
            SCOPED_TRACE(who == 0 ? "the player's fighter" : "the CPU's fighter");
            Fighter& f = who == 0 ? g().player : g().cpu;
            ASSERT_EQ(ChooseFighterFrame(g(), f, false).sheet, s.sheet);
            const float x = f.x;
            auto offCanvas = [&] {
                f.x = -2000;
                Frame frame = Render();
                f.x = x;
                return frame;
            };
            Coverage cover;
            cover.onBlack = both[0];
            cover.onWhite = both[1];
            cover.withoutOnBlack = RenderOnFlatBackdrop(RGB(0, 0, 0), offCanvas);
            cover.withoutOnWhite = RenderOnFlatBackdrop(RGB(255, 255, 255), offCanvas);

            const int cx = static_cast<int>(kArenaToCanvas * x);
            int lowest = -1;
            for (int y = kHeight - 1; y >= 0 && lowest < 0; --y)
                for (int px = cx - kNearX; px <= cx + kNearX; ++px) {
                    const float v = cover.At(px, y);
                    if (!std::isnan(v) && v >= kOpaque) {
                        lowest = y;
                        break;
                    }
                }
            ASSERT_GE(lowest, 0) << "no fighter drawn near x " << cx;
            const int gap = kFloorRow - (lowest + 1);  // from the soles' bottom edge up to the floor line
            EXPECT_GE(gap, 0) << "the feet reach below the floor line: lowest row " << lowest;
            EXPECT_LE(gap, kAboveFloorMax) << "the feet float above the floor line: lowest row " << lowest;
            lowestGap = std::min(lowestGap, gap);
            highestGap = std::max(highestGap, gap);
        }
    }
    std::printf("[ measured ] feet end %d to %d px above the floor line (canvas y %d) in %zu stances\n", lowestGap,
                highestGap, kFloorRow, std::size(kStances));
}

}  // namespace
