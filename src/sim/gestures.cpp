#include "sim/gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Drops the second copy of a middle-button event that arrives both as a raw
// packet and as a window message (`now`: the event's time, ms). Returns true for an echo.
bool IsMiddleEcho(GestureState& s, bool pressed, bool fromRaw, uint64_t now) {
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

FighterState StrikeOfButton(int button) { return button == kButtonLeft ? BodyStrike : LegStrike; }

void StartPlayerAttack(DuelState& g, FighterState attack) {
    g.gestures.bufferedHeadStrike = 0.0f;
    EnterState(g.player, attack, MoveSpecFor(attack).duration);
    if (attack == HeadStrike || attack == SpinStrike) PlayDuelFighterCue(g, CuePlayerStrike, g.player);
}

// Turns the accumulated motion into a walk target or one evasion per burst.
void EvaluateMotion(DuelState& g, float dt) {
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
    const FighterState kind = consumedY < 0.0f ? Jump : side != 0 ? Roll : Duck;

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

void AccumulateMotion(DuelState& g, float dx, float dy) {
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

void MouseButtonEvent(DuelState& g, int button, bool pressed, bool fromRaw, uint64_t timeMs) {
    GestureState& s = g.gestures;
    if (button == kButtonMiddle && IsMiddleEcho(s, pressed, fromRaw, timeMs)) return;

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

void RequestAction(DuelState& g, int request) {
    if (request == 0 || g.phase != Duel) return;
    GestureState& s = g.gestures;
    Fighter& player = g.player;
    g.walkTargetX = player.x;  // every attack request stops the walk
    if (s.parryHeld || IsSplattered(player)) return;
    if (IsFree(player)) {
        StartPlayerAttack(g, static_cast<FighterState>(request));
    } else if (request == HeadStrike && player.stateDuration - player.stateTime <= kHeadStrikeBufferFrom) {
        s.bufferedHeadStrike = kHeadStrikeBufferLife;
    }
}

void WheelParry(DuelState& g) {
    Fighter& player = g.player;
    if (!IsFree(player) || IsSplattered(player)) return;
    g.walkTargetX = player.x;
    g.gestures.parryTime = kParryHoldPerNotch;
    g.gestures.parryHeld = true;
    if (player.state != Parry) EnterState(player, Parry);
}

void GestureStep(DuelState& g, float dt) {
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

void ResetGestures(DuelState& g) { g.gestures = GestureState{}; }
