#include "input/gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "audio/sound.h"
#include "platform/win.h"
#include "sim/cues.h"
#include "sim/fighter.h"
#include "sim/move_table.h"
#include "sim/movement.h"

namespace {

constexpr float kMotionClamp = 1500.0f;
constexpr float kBurstGap = 0.09f;            // stillness that starts a new burst, s
constexpr float kWalkStop = 0.085f;           // stillness that pins the walk target, s
constexpr float kEvaluationWindow = 0.033f;   // s between two evaluations of a burst
constexpr float kMinMotion = 5.0f;            // motion an evaluation needs while the burst goes on
constexpr float kAngleFactor = 0.43f;         // tan of about 23 degrees
constexpr float kMinVerticalMotion = 5.0f;    // for a jump, duck or roll
constexpr float kWalkStepFactor = 1.6f;
constexpr float kMaxWalkStep = 22.0f;
constexpr float kChordWindow = 0.085f;        // s to press the second main button for a spin
constexpr uint64_t kEchoWindowMs = 140;       // the middle button's second copy arrives within this
constexpr float kHeadStrikeBufferFrom = 0.23f;  // s left of the current action
constexpr float kHeadStrikeBufferLife = 0.25f;
constexpr float kParryHoldPerNotch = 0.65f;
constexpr float kAbsoluteRange = 65535.0f;    // absolute coordinates span 0..65535

static_assert(sizeof(RAWINPUT) == 48, "a raw mouse packet is a 24-byte header and a 24-byte record");

// Drops the second copy of a middle-button event that arrives both as a raw
// packet and as a window message. Returns true for an echo.
bool IsMiddleEcho(GestureState& s, bool pressed, bool fromRaw) {
    const uint64_t now = GetTickCount64();
    for (int k = 0; k < kEchoRingSize; ++k) {
        MiddleEcho& e = s.echoRing[(s.echoNext + k) % kEchoRingSize];
        if (e.live && e.fromRaw != fromRaw && e.pressed == pressed && now - e.time < kEchoWindowMs) {
            e.live = false;
            return true;
        }
    }
    s.echoRing[s.echoNext] = MiddleEcho{now, fromRaw, pressed, true};
    s.echoNext = (s.echoNext + 1) % kEchoRingSize;
    return false;
}

int32_t StrikeOfButton(int button) { return button == kButtonLeft ? BodyStrike : LegStrike; }

void StartPlayerAttack(GameState& g, int32_t attack) {
    g.gestures.bufferedHeadStrike = 0.0f;
    EnterState(g.player, attack, MoveSpecFor(attack).duration);
    if (attack == HeadStrike || attack == SpinStrike) PlayDuelFighterCue(g, CuePlayerStrike, g.player);
}

// Turns the accumulated motion into a walk target or one evasion per burst.
void EvaluateMotion(GameState& g, float dt) {
    GestureState& s = g.gestures;
    Fighter& player = g.player;
    if (s.motionX == 0.0f && s.motionY == 0.0f) return;
    s.gestureWindow += dt;
    if (s.gestureWindow < kEvaluationWindow) return;
    const float ax = std::fabs(s.motionX);
    const float ay = std::fabs(s.motionY);
    if (std::max(ax, ay) < kMinMotion && s.sinceMotion < kWalkStop) return;  // keep accumulating

    const float consumedX = s.motionX;
    const float consumedY = s.motionY;
    s.motionX = s.motionY = s.gestureWindow = 0.0f;

    const bool horizontal = kAngleFactor * ax > ay;
    const int direction = consumedX > 0.0f ? +1 : -1;
    const int side = ax >= kAngleFactor * ay ? direction : 0;
    const int32_t kind = consumedY < 0.0f ? Jump : side != 0 ? Roll : Duck;

    if (s.sinceMotion >= kWalkStop) return;  // the burst has ended: its remainder is dropped
    if (!horizontal && ay < kMinVerticalMotion) return;
    if (!IsFree(player) || s.bufferedHeadStrike > 0.0f || s.parryHeld) return;

    if (horizontal) {
        const float step = std::min(kWalkStepFactor * ax, kMaxWalkStep) * static_cast<float>(direction);
        g.walkTargetX = ClampFighterX(g, player, player.x + step);
    } else if (!IsSplattered(player) && !s.evasionLatched) {
        StartEvasion(g, player, kind, side);
        s.evasionLatched = true;
    }
}

}  // namespace

void HandleRawMouse(GameState& g, HRAWINPUT input) {
    RAWINPUT packet{};
    UINT size = sizeof(packet);
    const UINT read = GetRawInputData(input, RID_INPUT, &packet, &size, sizeof(RAWINPUTHEADER));
    // (UINT)-1 is the failure value, not a long packet.
    if (read == static_cast<UINT>(-1) || read < sizeof(packet)) return;
    if (packet.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& mouse = packet.mouse;

    if (mouse.usButtonFlags & RI_MOUSE_MIDDLE_BUTTON_DOWN) MouseButtonEvent(g, kButtonMiddle, true, true);
    if (mouse.usButtonFlags & RI_MOUSE_MIDDLE_BUTTON_UP) MouseButtonEvent(g, kButtonMiddle, false, true);

    GestureState& s = g.gestures;
    if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
        if (s.absoluteSeen) {
            // 64-bit differences: a wild coordinate cannot overflow.
            const int64_t dx = static_cast<int64_t>(mouse.lLastX) - s.lastAbsX;
            const int64_t dy = static_cast<int64_t>(mouse.lLastY) - s.lastAbsY;
            AccumulateMotion(g, static_cast<float>(dx) * kArenaWidth / kAbsoluteRange,
                             static_cast<float>(dy) * kArenaHeight / kAbsoluteRange);
        }
        s.absoluteSeen = true;
        s.lastAbsX = mouse.lLastX;
        s.lastAbsY = mouse.lLastY;
    } else {
        s.absoluteSeen = false;
        AccumulateMotion(g, static_cast<float>(mouse.lLastX), static_cast<float>(mouse.lLastY));
    }
}

void AccumulateMotion(GameState& g, float dx, float dy) {
    GestureState& s = g.gestures;
    if (dx == 0.0f && dy == 0.0f) return;
    if (s.sinceMotion >= kBurstGap) {
        s.motionX = s.motionY = s.gestureWindow = 0.0f;
        s.evasionLatched = false;
    }
    s.sinceMotion = 0.0f;
    s.motionX = std::clamp(s.motionX + dx, -kMotionClamp, kMotionClamp);
    s.motionY = std::clamp(s.motionY + dy, -kMotionClamp, kMotionClamp);
}

void MouseButtonEvent(GameState& g, int button, bool pressed, bool fromRaw) {
    GestureState& s = g.gestures;
    if (button == kButtonMiddle && IsMiddleEcho(s, pressed, fromRaw)) return;

    int32_t request = 0;
    if (pressed) {
        if (!(s.heldButtons & button)) {
            s.heldButtons |= button;
            if (button == kButtonMiddle) {
                s.parryTime = 0.0f;  // a head strike cuts a parry short
                s.parryHeld = false;
                request = HeadStrike;
            } else if (s.pendingButton != 0 && s.pendingButton != button &&
                       (s.heldButtons & (kButtonLeft | kButtonRight)) == (kButtonLeft | kButtonRight)) {
                s.pendingButton = 0;
                request = SpinStrike;
            } else {
                s.pendingButton = button;
                s.pendingTime = kChordWindow;
            }
        }
    } else if (s.heldButtons & button) {
        s.heldButtons &= ~button;
        if ((button == kButtonLeft || button == kButtonRight) && button == s.pendingButton) {
            s.pendingButton = 0;
            request = StrikeOfButton(button);  // a click shorter than the chord window strikes at release
        }
    }
    RequestAction(g, request);
}

void RequestAction(GameState& g, int request) {
    if (request == 0 || g.phase != Duel) return;
    GestureState& s = g.gestures;
    Fighter& player = g.player;
    g.walkTargetX = player.x;  // every attack request stops the walk
    if (s.parryHeld || IsSplattered(player)) return;
    if (IsFree(player)) {
        StartPlayerAttack(g, request);
    } else if (request == HeadStrike && player.stateDuration - player.stateTime <= kHeadStrikeBufferFrom) {
        s.bufferedHeadStrike = kHeadStrikeBufferLife;
    }
}

void WheelParry(GameState& g) {
    Fighter& player = g.player;
    if (!IsFree(player) || IsSplattered(player)) return;
    g.walkTargetX = player.x;
    g.gestures.parryTime = kParryHoldPerNotch;
    g.gestures.parryHeld = true;
    if (player.state != Parry) EnterState(player, Parry);
}

void GestureStep(GameState& g, float dt) {
    GestureState& s = g.gestures;
    Fighter& player = g.player;

    s.parryTime = std::max(s.parryTime - dt, 0.0f);
    s.parryHeld = s.parryTime > 0.0f;

    int32_t request = 0;
    if (s.pendingButton != 0) {
        s.pendingTime -= dt;
        if (!(s.pendingTime > 0.0f)) {
            request = StrikeOfButton(s.pendingButton);
            s.pendingButton = 0;
        }
    }
    RequestAction(g, request);

    if (s.bufferedHeadStrike > 0.0f) {
        s.bufferedHeadStrike -= dt;
        if (IsFree(player)) {
            s.bufferedHeadStrike = 0.0f;
            if (g.phase == Duel) {
                g.walkTargetX = player.x;
                if (!s.parryHeld && !IsSplattered(player)) StartPlayerAttack(g, HeadStrike);
            }
        }
    }

    s.sinceMotion += dt;
    if (s.sinceMotion > kWalkStop) g.walkTargetX = player.x;  // the walk stops when the mouse rests

    EvaluateMotion(g, dt);
}

void ResetGestures(GameState& g) { g.gestures = GestureState{}; }
