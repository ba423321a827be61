// The one record of the program: the duel, the clocks and activity flags, the
// mouse gestures, the sound channels, the images, the back buffer and the font
// cache. Every field says its unit, its value at program start and who writes it.
//
// Game code takes the GameState it works on as a parameter, so tests can build
// fresh ones; only the app (entry point and window procedure) reaches the one
// global instance, `g_game`.
#pragma once

#include <cstdint>
#include <random>

#include "platform/gdi.h"
#include "platform/gdiplus.h"
#include "platform/wave.h"
#include "platform/win_types.h"

// ---- Phases and fighter states ---------------------------------------------------

enum GamePhase : int32_t { Title = 0, Duel = 1, Pause = 2, Result = 3 };

// A fighter's action. 9 and 10 are not states: they are the sprite sheets of the
// headless body and the severed head.
enum FighterState : int32_t {
    Idle = 0,
    Walk = 1,
    HeadStrike = 2,
    BodyStrike = 3,
    LegStrike = 4,
    Parry = 5,
    Stagger = 6,
    Collapse = 7,
    SpinStrike = 8,
    Duck = 11,
    Jump = 12,
    Roll = 13,
    Tumble = 14,
    Shoved = 15,
};

constexpr int kPlayerIndex = 0;
constexpr int kCpuIndex = 1;

// ---- Arena geometry (arena units, 960 by 540, y down) --------------------------------
constexpr float kArenaWidth = 960.0f;
constexpr float kArenaHeight = 540.0f;
constexpr float kFloorY = 448.0f;            // the fighters' feet
constexpr float kFighterMinX = 65.0f;        // leftmost feet position
constexpr float kFighterMaxX = 895.0f;       // rightmost feet position
constexpr float kMinFighterGap = 54.0f;      // the CPU stands at least this far right of the player
constexpr float kPlayerStartX = 276.0f;
constexpr float kCpuStartX = 694.0f;
constexpr int32_t kFullHealth = 100;

// One fighter (fields in this order). "Duel start" values are set by StartDuel.
struct Fighter {
    float x = 0;                     // feet position, arena units, 65..895; start 0; duel start 276 / 694
    float stateTime = 0;             // s since the current state began
    float stateDuration = 0;         // s the state lasts; 0 for Idle, Walk, Parry
    int32_t health = kFullHealth;    // hit points 0..100; 0 = dead
    int32_t state = Idle;            // FighterState
    bool hitLanded = false;          // the current swing has struck or been parried
    bool swingSounded = false;       // the current swing's sound has been requested
    float walkPhase = 0;             // walk-cycle phase in [0,1)
    float moveStartX = 0;            // x where the current Jump, Roll or Shoved began
    float moveDistance = 0;          // signed distance of the current Jump, Roll or Shoved
    float lift = 0;                  // units above the floor (Jump only), peak 92
    bool movingAway = false;         // the current Jump or Roll goes away from the opponent
    bool rollContact = false;        // the current Roll has already shoved the opponent
    float splatTimer = 0;            // s left of being splattered by the drop (2 on contact)
    bool beheaded = false;           // head struck off by a spin strike
    bool slainByHeadStrike = false;  // the last hit taken was a head strike
    float headX = 0;                 // severed head x, arena units
    float headY = 0;                 // severed head y; rests at 425
    float headVelX = 0;              // units/s
    float headVelY = 0;              // units/s, positive is down
    float headAngle = 0;             // degrees
};

// A blood splash on a struck fighter (index 0 on the player, 1 on the CPU).
struct HitSplash {
    float x = 0;          // arena units
    float y = 0;          // arena units
    float age = 1;        // s since the hit, capped at 1; drawn while < 0.32
    float direction = 1;  // -1 on the player, +1 on the CPU
};

// The closing choreography, planned once when a duel ends (fields in this order).
struct ClosingPlan {
    float womanX = 110;         // the cheering woman's x when the duel ended
    float meetX = 300;          // where winner and woman meet
    float winnerStepX = 300;    // winner's x + 48 x facing
    float womanWalkTime = 1;    // s
    float winnerWalkTime = 0.6f;  // s
    int32_t facing = +1;        // the direction the winner turns to
    bool winnerNear = false;    // the winner stood closer than 147 units to the loser
};

// One pending removal of a body killed by a head strike (times on resultClock).
struct RemovalEntry {
    int32_t who = 0;          // 0 player's body, 1 CPU's body
    float startTime = 0;      // s, the attendant sets off
    float bodyX = 0;
    float direction = +1;     // +1: the attendant comes from and leaves to the right
    float exitX = 0;
    float entryX = 0;         // 1075 or -115
    float pullX = 0;
    float arriveTime = 0;
    float grabEndTime = 0;
    float reachX = 0;
    float pullReadyTime = 0;
    float dragStartTime = 0;
    float endTime = 0;        // the body is gone
};

struct RemovalList {
    RemovalEntry entries[2];
    int32_t count = 0;   // 0..2
    float endTime = 0;   // end of the last entry
};

// ---- Mouse gestures ------------------------------------------------------------------

struct MiddleEcho {
    uint64_t time = 0;     // ms of GetTickCount64
    bool fromRaw = false;  // came from a raw packet rather than a window message
    bool pressed = false;  // press rather than release
    bool live = false;
};

constexpr int kEchoRingSize = 12;

// Written by mouse control (input/), cleared by ResetGestures.
struct GestureState {
    float motionX = 0;            // accumulated horizontal motion, clamped to +-1500
    float motionY = 0;            // accumulated vertical motion, positive = down
    float gestureWindow = 0;      // s since the motion was last evaluated
    float sinceMotion = 1.0f;     // s since the last motion packet
    int32_t heldButtons = 0;      // bits: 1 left, 2 right, 4 middle
    int32_t pendingButton = 0;    // left (1) or right (2) waiting for a chord; 0 none
    float pendingTime = 0;        // s left in the chord window
    float parryTime = 0;          // s left of the parry hold
    bool parryHeld = false;       // parryTime > 0
    bool evasionLatched = false;  // this burst already started a jump, duck or roll
    bool absoluteSeen = false;    // the previous raw packet was absolute
    int32_t lastAbsX = 0;
    int32_t lastAbsY = 0;
    MiddleEcho echoRing[kEchoRingSize];
    int32_t echoNext = 0;           // next write index, 0..11
    float bufferedHeadStrike = 0;   // s a buffered head strike stays valid; <= 0 none
};

// ---- Fixed-step clock ------------------------------------------------------------------

struct FixedStepClock {
    int64_t lastTick = 0;     // ns of the monotonic clock at the last advance or reset
    double accumulator = 0;   // s of real time not yet consumed by steps
    bool running = false;     // advances only while true (the program is active)
};

// ---- Sound -------------------------------------------------------------------------------

constexpr int kSoundChannelCount = 12;
constexpr int kMaxSoundVariants = 3;

// One waveOut device per cue, fed straight from the WAV resources.
struct SoundChannel {
    HWAVEOUT device = nullptr;           // null: the channel is silent for good
    WAVEHDR headers[kMaxSoundVariants];  // one prepared buffer per recording
    int32_t count = 0;                   // prepared variants, 0..3
    int32_t next = 0;                    // variant the next play uses
};

// ---- Images ------------------------------------------------------------------------------

// A PNG resource: the memory stream it was decoded from (kept alive as long as
// the image) and the decoded image.
struct SpriteSheet {
    IStream* stream = nullptr;
    GpBitmap* image = nullptr;
};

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

// ---- Back buffer -------------------------------------------------------------------------

struct BackBuffer {
    HBITMAP backdropBitmap = nullptr;  // BITMAP 101, 1672 by 941, loaded at window creation
    HDC sourceDc = nullptr;            // holds backdropBitmap only while it is being scaled
    HDC drawDc = nullptr;              // the frame being composed
    HBITMAP drawBitmap = nullptr;
    HDC backdropDc = nullptr;          // the backdrop stretched to width by height
    HBITMAP backdropScaled = nullptr;
    int32_t width = 0;                 // pixels of drawBitmap and backdropScaled; 0 until built
    int32_t height = 0;
};

constexpr int kHudFontSlots = 47;  // one per character height 0..46

// ---- The record ----------------------------------------------------------------------------

struct GameState {
    // Application shell: written by the entry point and the window procedure.
    HINSTANCE instance = nullptr;         // the executable's module, set before the window exists
    int32_t phase = Title;                // GamePhase
    int32_t phaseBeforePause = Duel;      // what Pause returns to: Duel or Result
    FixedStepClock clock;
    bool windowFocused = false;
    bool inMenuLoop = false;
    bool timerActive = false;             // the 16 ms timer is set
    bool cursorClipped = false;           // cursor confined to the picture and hidden
    bool muteAll = false;                 // key M
    bool musicOn = true;                  // key B

    // Duel: written by the simulation (sim/) and mouse control (input/).
    Fighter player;
    Fighter cpu;
    float walkTargetX = kPlayerStartX;    // x the player walks toward
    int32_t cpuLevelIndex = 2;            // CpuLevel row 0..4; written by the menu
    float cpuDecisionTimer = 0;           // s until the CPU's next decision
    HitSplash hitSplash[2];
    const wchar_t* caption = L"";         // L"", L"PARIERT", L"DECKUNG GEBROCHEN" or L"TREFFER"
    float captionTimer = 0;               // s; the caption shows while > 0
    int32_t carafe[2] = {0, 0};           // damage dealt this duel by player / CPU, capped at 100
    int32_t cheer = 0;                    // cheer meter 0..100
    float cheerTimer = -2;                // cheering woman's cycle clock, s; negative = waiting
    bool cheerOnRight = false;
    double fightClock = 0;                // s of duel time
    float ambientClock = 0;               // s, every phase but Pause, wrapped into [0,3600)
    float resultClock = 0;                // s since the duel ended
    int32_t duelCount = 0;                // finished duels
    int32_t winCount = 0;                 // duels the player survived alone
    int32_t drawCount = 0;                // duels in which both died
    float flyerTimer = -10;               // flying creature's crossing clock, s; negative = waiting
    bool flyerHeadingRight = true;
    float dropTime = 3;                   // crossing time of the drop's release; 9.5 once released
    int32_t dropPhase = 0;                // 0 none, 1 falling, 2 splat on the floor
    float dropX = 0, dropY = 0;           // arena units
    float dropVelY = 0, dropVelX = 0;     // units/s
    float splatLife = 0;                  // s the splat remains
    int32_t splatContact = 0;             // bit 0 player, bit 1 CPU: tumbled on this splat
    float flashTimer = -8.5f;             // lightning cycle, visible while in [0, 0.32)
    float flashX = 150;                   // 65..227
    int32_t flashShape = 0;               // 0..19
    ClosingPlan closing;
    bool closingWomanOnRight = false;
    bool closingHasWinner = false;
    bool closingBeheading = false;
    RemovalList removals;
    std::mt19937 ambientRng;              // scenery, effects and duel-start draws; seeded at start
    std::mt19937 cpuRng;                  // the CPU's decisions; seeded at start

    // Mouse control (input/).
    GestureState gestures;

    // Sound (audio/).
    SoundChannel sound[kSoundChannelCount];

    // Images (app/asset loading), read by the renderers.
    SpriteSheet fighterSheets[kFighterCount][kFighterSheetCount];
    SpriteSheet images[ImageSlotCount];
    SpriteSheet fallenSheets[kFighterCount];

    // Back buffer (app/back buffer) and the text layer's font cache (render/).
    BackBuffer backBuffer;
    HFONT hudFonts[kHudFontSlots] = {};
};

// The fighter record of an index (0 player, 1 CPU) and back.
inline Fighter& FighterAt(GameState& g, int index) { return index == kCpuIndex ? g.cpu : g.player; }
inline const Fighter& FighterAt(const GameState& g, int index) { return index == kCpuIndex ? g.cpu : g.player; }
inline int FighterIndex(const GameState& g, const Fighter& f) { return &f == &g.cpu ? kCpuIndex : kPlayerIndex; }

// Seeds both generators once from the system's non-deterministic source.
void SeedGenerators(GameState& g);

// Uniform floats in [0,1): 24 bits from the scenery generator, 16 from the CPU's.
inline float AmbientUniform(GameState& g) {
    return static_cast<float>(g.ambientRng() >> 8) * (1.0f / 16777216.0f);
}
inline float CpuUniform(GameState& g) { return static_cast<float>(g.cpuRng() >> 16) * (1.0f / 65536.0f); }

// The program's one record (static storage); only the app touches it directly.
extern GameState g_game;
