// The duel as one plain value: the fighters, the splashes, the closing plan,
// the removals, the mouse gestures, the clocks, the scenery, the tally, both
// random generators, the CPU level and the sounds the last steps asked for.
// It holds no handle of any kind, so `DuelState b = a;` is a snapshot: stepped
// with the same inputs, both copies stay equal bit for bit.
//
// Every field says its unit, its value at program start and who writes it.
// "Duel start" values are set by StartDuel; "sim" is this folder, "app" the
// window procedure and its helpers.
#pragma once

#include <cstdint>
#include <random>
#include <type_traits>

// ---- Phases, fighter states, the drop and the caption ------------------------------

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

// The flying creature's drop.
enum DropPhase : int32_t { kDropNone = 0, kDropFalling = 1, kDropSplat = 2 };

// The text shown over the arena after a blow (CaptionText gives the words).
enum Caption : int32_t { kCaptionNone = 0, kCaptionParried = 1, kCaptionGuardBroken = 2, kCaptionHit = 3 };

// L"", L"PARIERT", L"DECKUNG GEBROCHEN" or L"TREFFER".
const wchar_t* CaptionText(Caption caption);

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

// One fighter (fields in this order). Written by sim; duel start: Fighter{} at 276 / 694.
struct Fighter {
    float x = 0;                     // feet position, arena units, 65..895; start 0; duel start 276 / 694
    float stateTime = 0;             // s since the current state began
    float stateDuration = 0;         // s the state lasts; 0 for Idle, Walk, Parry
    int32_t health = kFullHealth;    // hit points 0..100; 0 = dead
    FighterState state = Idle;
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

// A blood splash on a struck fighter (index 0 on the player, 1 on the CPU). Written by sim.
struct HitSplash {
    float x = 0;          // arena units
    float y = 0;          // arena units
    float age = 1;        // s since the hit, capped at 1; drawn while < 0.32
    float direction = 1;  // -1 on the player, +1 on the CPU
};

// The closing choreography, planned once when a duel ends (fields in this order). Written by sim.
struct ClosingPlan {
    float womanX = 110;         // the cheering woman's x when the duel ended
    float meetX = 300;          // where winner and woman meet
    float winnerStepX = 300;    // winner's x + 48 x facing
    float womanWalkTime = 1;    // s
    float winnerWalkTime = 0.6f;  // s
    int32_t facing = +1;        // the direction the winner turns to
    bool winnerNear = false;    // the winner stood closer than 147 units to the loser
};

// One pending removal of a body killed by a head strike (times on resultClock). Written by sim.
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
    uint64_t time = 0;     // ms, the event's timestamp
    bool fromRaw = false;  // came from a raw packet rather than a window message
    bool pressed = false;  // press rather than release
    bool live = false;
};

constexpr int kEchoRingSize = 12;

// Written by the gesture machine (sim/gestures), cleared by ResetGestures.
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
    bool absoluteSeen = false;    // the previous raw packet was absolute (written by the raw decoder)
    int32_t lastAbsX = 0;         // the previous absolute packet's coordinates (raw decoder)
    int32_t lastAbsY = 0;
    MiddleEcho echoRing[kEchoRingSize];
    int32_t echoNext = 0;           // next write index, 0..11
    float bufferedHeadStrike = 0;   // s a buffered head strike stays valid; <= 0 none
};

// ---- Sound requests --------------------------------------------------------------------

// One sound the duel asks for, in the order asked. The app plays them after each
// step and after each input event, then empties the queue.
enum class SoundRequestKind : int32_t {
    Channel,       // play `channel`
    FighterCue,    // play `fighter`'s voice cue `channel` after silencing its other voice cues
    StopOneShots,  // silence every channel but the two loops
};
struct SoundRequest {
    SoundRequestKind kind = SoundRequestKind::Channel;
    int32_t channel = 0;  // 0..11; for FighterCue the player's cue 6, 8 or 10
    int32_t fighter = 0;  // FighterCue: 0 player, 1 CPU
};

// More than any step or input event asks for (a step asks for at most eight).
constexpr int kSoundQueueCapacity = 16;
struct SoundQueue {
    SoundRequest requests[kSoundQueueCapacity];
    int32_t count = 0;  // 0..16; written by sim (appends), emptied by the app
};

// ---- The record ----------------------------------------------------------------------------

struct DuelState {
    GamePhase phase = Title;              // written by sim (duel start, duel end) and app (pause, title)
    GamePhase phaseBeforePause = Duel;    // what Pause returns to: Duel or Result; written by app

    Fighter player;
    Fighter cpu;
    float walkTargetX = kPlayerStartX;    // x the player walks toward; sim
    int32_t cpuLevelIndex = 2;            // CpuLevel row 0..4; written by the menu (app)
    float cpuDecisionTimer = 0;           // s until the CPU's next decision; sim (and app on a level change)
    HitSplash hitSplash[2];
    Caption caption = kCaptionNone;       // the caption over the arena; sim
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
    DropPhase dropPhase = kDropNone;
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
    std::mt19937 ambientRng;              // scenery, effects and duel-start draws; seeded once by app
    std::mt19937 cpuRng;                  // the CPU's decisions; seeded once by app

    GestureState gestures;                // the mouse gestures; sim/gestures and the raw decoder
    SoundQueue sounds;                    // sounds asked for since the app last played them
};

static_assert(std::is_copy_constructible_v<DuelState> && std::is_copy_assignable_v<DuelState>,
              "a duel state is a value: copy it to snapshot a duel");

// The fighter record of an index (0 player, 1 CPU) and back.
inline Fighter& FighterAt(DuelState& g, int index) { return index == kCpuIndex ? g.cpu : g.player; }
inline const Fighter& FighterAt(const DuelState& g, int index) { return index == kCpuIndex ? g.cpu : g.player; }
inline int FighterIndex(const DuelState& g, const Fighter& f) { return &f == &g.cpu ? kCpuIndex : kPlayerIndex; }

// Seeds both generators once from the system's non-deterministic source.
void SeedGenerators(DuelState& g);

// Uniform floats in [0,1): 24 bits from the scenery generator, 16 from the CPU's.
inline float AmbientUniform(DuelState& g) {
    return static_cast<float>(g.ambientRng() >> 8) * (1.0f / 16777216.0f);
}
inline float CpuUniform(DuelState& g) { return static_cast<float>(g.cpuRng() >> 16) * (1.0f / 65536.0f); }
