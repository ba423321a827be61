/*
 * Plays one side of a duel by sending mouse buttons, motion and wheel notches, and changes the
 * duel in no other way. ScriptStep runs once per simulation step: it releases buttons that are
 * due, presses the second button of a spin, then either continues a motion burst or lets the
 * function of the player's kind decide. Those functions read both fighters and use shared helpers
 * that press, burst or walk. Button holds, busy times and event times are counted in p.step.
 */
#include "players.h"

#include <algorithm>
#include <cmath>

#include "sim/cpu.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/move_table.h"

namespace {

// EventTime writes the same rate as 1000 / 120, so both must change together.
constexpr float kStepsPerSecond = 120.0f;
constexpr int kEvasionPackets = 5;        // about 40 ms of motion: one evaluation
constexpr float kEvasionPacket = 4.0f;    // counts per packet
constexpr float kDiagonal = 0.8f;         // sideways share of a diagonal burst
constexpr float kWalkCountsPerUnit = 1.0f / (1.6f * 4.0f);  // four packets make one evaluation
constexpr float kCloseEnough = 3.0f;
constexpr float kMirrorWallMargin = 160.0f;  // the CPU's 800 seen from the left wall

// Every draw comes from the one seeded generator, so adding, dropping or reordering a call changes
// later choices for the same seed.
float Uniform(ScriptedPlayer& p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(p.rng); }
int64_t Steps(float seconds) { return static_cast<int64_t>(std::lround(seconds * kStepsPerSecond)); }
// The script's events carry the simulated time, ms.
uint64_t EventTime(const ScriptedPlayer& p) { return static_cast<uint64_t>(p.step) * 1000u / 120u; }

void Press(ScriptedPlayer& p, DuelState& g, int button, float holdSeconds) {
    for (HeldButton& h : p.held) {
        if (h.button != 0) continue;
        h.button = button;
        // At least one step, so that even a zero hold is seen by a simulation step before
        // ReleaseDue ends it.
        h.releaseStep = p.step + std::max<int64_t>(1, Steps(holdSeconds));
        if (button == kButtonMiddle) {
            // A real mouse delivers the middle button twice: raw packet and window message.
            MouseButtonEvent(g, button, true, true, EventTime(p));
            MouseButtonEvent(g, button, true, false, EventTime(p));
        } else {
            MouseButtonEvent(g, button, true, false, EventTime(p));
        }
        return;
    }
}

void ReleaseDue(ScriptedPlayer& p, DuelState& g, bool all) {
    for (HeldButton& h : p.held) {
        if (h.button == 0 || (!all && h.releaseStep > p.step)) continue;
        if (h.button == kButtonMiddle) {
            MouseButtonEvent(g, h.button, false, false, EventTime(p));
            MouseButtonEvent(g, h.button, false, true, EventTime(p));
        } else {
            MouseButtonEvent(g, h.button, false, false, EventTime(p));
        }
        h.button = 0;
    }
}

bool AnyHeld(const ScriptedPlayer& p) {
    for (const HeldButton& h : p.held)
        if (h.button) return true;
    return false;
}

// Strikes by button: left body, right legs, middle head, left+right spin.
void StrikeWith(ScriptedPlayer& p, DuelState& g, int32_t attack) {
    switch (attack) {
        case HeadStrike: Press(p, g, kButtonMiddle, 0.08f); break;
        case BodyStrike: Press(p, g, kButtonLeft, 0.05f); break;
        case LegStrike: Press(p, g, kButtonRight, 0.05f); break;
        case SpinStrike:
            // The left button stays down for 18 steps; the right follows after 3 and is held for
            // 14, so both are down together from step 3 to step 17.
            Press(p, g, kButtonLeft, 0.15f);
            p.pendingSecond = kButtonRight;
            p.secondAt = p.step + 3;
            break;
        default: break;
    }
    p.busyUntil = p.step + Steps(0.2f);
}

// A burst up (jump), down (duck) or diagonal (sideways jump or roll).
void StartBurst(ScriptedPlayer& p, int32_t kind, int side) {
    // Only sets the burst up; ScriptStep sends one packet per step. A sideways jump moves 3.2
    // counts across and 4 up per packet, 16 and 20 over all five.
    const float sideways = side == 0 ? 0.0f : kDiagonal * kEvasionPacket * static_cast<float>(side);
    p.burstDx = sideways;
    p.burstDy = kind == Jump ? -kEvasionPacket : kEvasionPacket;
    if (kind == Duck) p.burstDx = 0.0f;
    p.burstPackets = kEvasionPackets;
    p.busyUntil = p.step + Steps(0.2f);
}

// Horizontal motion that moves the walk target to about targetX.
void WalkTo(DuelState& g, float targetX) {
    // A gap of 20 units gives 3.125 counts, one of 100 is cut from 15.6 to 6, and one of 4 is
    // raised from 0.625 to 1.3. Closer than 3 units nothing is sent.
    const float diff = targetX - g.player.x;
    if (std::fabs(diff) < kCloseEnough) return;
    const float counts = std::clamp(diff * kWalkCountsPerUnit, -6.0f, 6.0f);
    AccumulateMotion(g, std::fabs(counts) < 1.3f ? std::copysign(1.3f, counts) : counts, 0.0f);
}

bool CpuThreatens(const DuelState& g) {
    const Fighter& cpu = g.cpu;
    return IsAttack(cpu.state) && !cpu.hitLanded && ActionFrame(cpu) <= MoveSpecFor(cpu.state).lastActiveFrame;
}

void StepStriker(ScriptedPlayer& p, DuelState& g) {
    const float d = g.cpu.x - g.player.x;
    if (d > 84.0f) {
        // Aiming at 80 while the test is 84 leaves a gap above kCloseEnough, so WalkTo cannot
        // stall just out of range.
        WalkTo(g, g.cpu.x - 80.0f);
        return;
    }
    if (!IsFree(g.player) || p.step < p.busyUntil || AnyHeld(p)) return;
    const float r = Uniform(p);
    StrikeWith(p, g, r < 0.34f ? HeadStrike : r < 0.67f ? BodyStrike : LegStrike);
}

void StepMasher(ScriptedPlayer& p, DuelState& g) {
    if (Uniform(p) < 0.3f) AccumulateMotion(g, std::round(Uniform(p) * 16.0f - 8.0f), std::round(Uniform(p) * 10.0f - 5.0f));
    const float r = Uniform(p);
    // One draw is split into bands. When a band's button is already down the draw falls through to
    // the next test, so with only left held a value of 0.01 presses right.
    if (r < 0.02f && !(g.gestures.heldButtons & kButtonLeft)) Press(p, g, kButtonLeft, Uniform(p) * 0.2f);
    else if (r < 0.04f && !(g.gestures.heldButtons & kButtonRight)) Press(p, g, kButtonRight, Uniform(p) * 0.2f);
    else if (r < 0.05f && !(g.gestures.heldButtons & kButtonMiddle)) Press(p, g, kButtonMiddle, 0.05f);
    else if (r < 0.06f) WheelParry(g);
}

void StepParrier(ScriptedPlayer& p, DuelState& g) {
    const Fighter& cpu = g.cpu;
    const float d = cpu.x - g.player.x;
    // A fall in stateTime marks the same attack started anew. This runs before the IsFree test so
    // that attacks begun while the player is busy are noticed too.
    const bool newAttack = IsAttack(cpu.state) && (cpu.state != p.seenCpuState || cpu.stateTime < p.seenCpuTime);
    if (newAttack) p.reactAt = p.step + Steps(0.1f + 0.06f * Uniform(p));  // a human reaction
    p.seenCpuState = cpu.state;
    p.seenCpuTime = cpu.stateTime;

    if (!IsFree(g.player)) return;
    if (p.reactAt >= 0 && p.step >= p.reactAt) {
        // Spent even if the threat has passed, so one attack gets one reaction at most.
        p.reactAt = -1;
        if (CpuThreatens(g) && d < 160.0f) {
            if (cpu.state == LegStrike)
                StartBurst(p, Roll, g.player.x > kMirrorWallMargin ? -1 : +1);  // a parry would break
            else
                WheelParry(g);
            return;
        }
    }
    // The CPU's swing is spent or it reels: answer with a head strike (it cuts the parry short).
    const bool opening = (IsAttack(cpu.state) && cpu.hitLanded) || cpu.state == Stagger;
    if (opening && d <= 88.0f && !AnyHeld(p) && p.step >= p.busyUntil) {
        StrikeWith(p, g, HeadStrike);
        return;
    }
    if (g.gestures.parryHeld || p.step < p.busyUntil) return;
    WalkTo(g, cpu.x - 96.0f);
    // Now and then it tries a blow of its own on a CPU that stands off.
    if (!AnyHeld(p) && d <= 104.0f && IsFree(cpu) && Uniform(p) < 0.01f)
        StrikeWith(p, g, Uniform(p) < 0.5f ? BodyStrike : LegStrike);
}

// The CPU's decision rule from the player's side of the arena.
void StepCpuLike(ScriptedPlayer& p, DuelState& g, float dt) {
    const CpuLevel& level = kCpuLevels[p.level];
    const Fighter& me = g.player;
    const Fighter& cpu = g.cpu;
    // Runs down while the player is busy too, so a decision can be due the moment it is free.
    p.decisionTimer -= dt;
    if (!IsFree(me) || p.burstPackets > 0) return;
    const float d = cpu.x - me.x;
    if (p.decisionTimer <= 0.0f && p.step >= p.busyUntil && !AnyHeld(p)) {
        p.decisionTimer = level.reactionBase + Uniform(p) * level.reactionSpread;
        p.holdParry = false;
        if (CpuThreatens(g) && d < 155.0f && Uniform(p) < level.evadeChance) {
            const int k = static_cast<int>(Uniform(p) * 3.0f);
            const int side = me.x > kMirrorWallMargin ? -1 : +1;  // away, unless the wall is close
            StartBurst(p, k == 0 ? Duck : k == 1 ? Jump : Roll, k == 0 ? 0 : side);
            return;
        }
        if (d <= 104.0f && Uniform(p) < level.attackChance) {
            int32_t attack;
            // At 95 units a failed spin draw leaves body or leg; the head strike is drawn only up
            // to 88.
            if (d >= 85.0f && d <= 102.0f && Uniform(p) < level.spinChance) {
                attack = SpinStrike;
            } else {
                const float r = Uniform(p);
                attack = d > 88.0f ? (r < 0.5f ? BodyStrike : LegStrike)
                                   : (r < 1.0f / 3.0f ? HeadStrike : r < 2.0f / 3.0f ? BodyStrike : LegStrike);
            }
            StrikeWith(p, g, attack);
            return;
        }
        p.holdParry = d < 180.0f && Uniform(p) < level.parryChance;
        if (p.holdParry) p.nextNotch = p.step;
    }
    if (p.holdParry) {
        if (p.step >= p.nextNotch) {
            WheelParry(g);
            p.nextNotch = p.step + Steps(0.5f);
        }
        return;
    }
    // Below 33 health it stands at 99, beyond the 88 limit for choosing a head strike.
    if (p.step >= p.busyUntil) WalkTo(g, cpu.x - (me.health >= 33 ? 86.0f : 99.0f));
}

}  // namespace

const char* PlayerKindName(PlayerKind kind) {
    switch (kind) {
        case PlayerKind::Idle: return "idle";
        case PlayerKind::Striker: return "striker";
        case PlayerKind::Masher: return "masher";
        case PlayerKind::Parrier: return "parrier";
        case PlayerKind::CpuLike: return "cpu-like";
        default: return "?";
    }
}

void ResetScript(ScriptedPlayer& p, PlayerKind kind, int level, uint32_t seed) {
    // Kept across duels so that event times never run backwards. The held buttons are dropped
    // without release events, so ScriptReleaseAll has to come first.
    const int64_t step = p.step;
    p = ScriptedPlayer{};
    p.kind = kind;
    p.level = level;
    p.rng.seed(seed);
    p.step = step;
}

void ScriptStep(ScriptedPlayer& p, DuelState& g, float dt) {
    ReleaseDue(p, g, false);
    if (p.pendingSecond && p.step >= p.secondAt) {
        Press(p, g, p.pendingSecond, 0.12f);
        p.pendingSecond = 0;
    }
    if (p.burstPackets > 0) {
        AccumulateMotion(g, p.burstDx, p.burstDy);
        --p.burstPackets;
    } else {
        switch (p.kind) {
            case PlayerKind::Idle: break;
            case PlayerKind::Striker: StepStriker(p, g); break;
            case PlayerKind::Masher: StepMasher(p, g); break;
            case PlayerKind::Parrier: StepParrier(p, g); break;
            case PlayerKind::CpuLike: StepCpuLike(p, g, dt); break;
            default: break;
        }
    }
    ++p.step;
}

void ScriptReleaseAll(ScriptedPlayer& p, DuelState& g) {
    ReleaseDue(p, g, true);
    // Drops the second half of a spin and the rest of a burst, which would otherwise go on at the
    // next ScriptStep.
    p.pendingSecond = 0;
    p.burstPackets = 0;
}
