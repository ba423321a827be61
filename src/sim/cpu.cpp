/*
 * Steers the CPU fighter through one simulation step. DriveCpu first walks a splattered CPU away
 * from the player, then, once the decision timer has run out, lets CpuDecide try evasion, attack
 * and stance in that order, and finally walks toward the preferred distance if the CPU is idle or
 * walking. The selected level row sets the timing, odds and speed. Each chance is drawn only after
 * its distance test has passed, so reordering the conditions changes the sequence of random
 * numbers and with it the course of a repeated duel.
 */
#include "sim/cpu.h"

#include <algorithm>
#include <iterator>

#include "sim/cues.h"
#include "sim/fighter.h"
#include "sim/move_table.h"
#include "sim/movement.h"

const CpuLevel kCpuLevels[] = {
    // base   spread  evade  attack  parry  spin   walk
    {0.68f, 0.4f, 0.05f, 0.42f, 0.15f, 0.03f, 98.0f},    // 1 "Suppenkellen-Ritter"
    {0.47f, 0.36f, 0.12f, 0.55f, 0.29f, 0.07f, 116.0f},  // 2 "Helm verkehrt herum"
    {0.24f, 0.35f, 0.22f, 0.68f, 0.45f, 0.12f, 132.0f},  // 3 "Klingen-Kalle"
    {0.18f, 0.24f, 0.34f, 0.78f, 0.56f, 0.18f, 151.0f},  // 4 "Amboss-Albtraum"
    {0.13f, 0.16f, 0.48f, 0.86f, 0.69f, 0.25f, 167.0f},  // 5 "Endgegner vom Dienst"
};
static_assert(std::size(kCpuLevels) == kCpuLevelCount, "one CPU level row per menu level");

namespace {

constexpr float kDangerDistance = 155.0f;    // a player attack closer than this may be evaded
constexpr float kAttackDistance = 104.0f;
constexpr float kSpinBandNear = 85.0f;
constexpr float kSpinBandFar = 102.0f;
constexpr float kHeadStrikeCutoff = 88.0f;   // farther than this, no head strike
constexpr float kParryDistance = 180.0f;
constexpr float kPreferredDistance = 86.0f;
constexpr float kWeakPreferredDistance = 99.0f;
constexpr int32_t kWeakHealth = 33;          // below this the CPU keeps farther off
constexpr float kEvasionWallMargin = 800.0f; // right of this it evades toward the player
constexpr float kSplatteredRetreat = 15.0f;
constexpr float kSplatteredSpeedFactor = 0.3f;

FighterState ChooseAttack(DuelState& g, float d, const CpuLevel& level) {
    if (d >= kSpinBandNear && d <= kSpinBandFar && CpuUniform(g) < level.spinChance) return SpinStrike;
    // The casts below truncate toward zero, so subtracting them adds 0 or 1 to BodyStrike, or 0 to
    // 2 to HeadStrike; the three strikes must stay consecutive in FighterState. At d = 95 with r =
    // 0.7, -1.4 becomes -1 and the result is BodyStrike + 1.
    const float r = CpuUniform(g);
    // Body or leg beyond head reach, else head, body or leg in equal thirds.
    if (d > kHeadStrikeCutoff) return static_cast<FighterState>(BodyStrike - static_cast<int32_t>(-2.0f * r));
    return static_cast<FighterState>(HeadStrike - static_cast<int32_t>(-3.0f * r));
}

}  // namespace

const CpuLevel& SelectedCpuLevel(const DuelState& g) {
    return kCpuLevels[std::clamp(g.cpuLevelIndex, 0, kCpuLevelCount - 1)];
}

void CpuDecide(DuelState& g) {
    Fighter& cpu = g.cpu;
    const Fighter& player = g.player;
    const CpuLevel& level = SelectedCpuLevel(g);
    // Signed: positive while the CPU stands to the right of the player, the side DriveCpu walks it
    // to.
    const float d = cpu.x - player.x;
    g.cpuDecisionTimer = level.reactionBase + CpuUniform(g) * level.reactionSpread;

    const bool playerThreatens = IsAttack(player.state) && !player.hitLanded &&
                                 ActionFrame(player) <= MoveSpecFor(player.state).lastActiveFrame &&
                                 d < kDangerDistance;
    if (playerThreatens && CpuUniform(g) < level.evadeChance) {
        const int kind = static_cast<int>(CpuUniform(g) * 3.0f);
        const int side = cpu.x < kEvasionWallMargin ? +1 : -1;  // away, unless the wall is close
        if (kind == 0)
            StartEvasion(g, cpu, Duck, 0);
        else
            StartEvasion(g, cpu, kind == 1 ? Jump : Roll, side);
        return;
    }

    if (d <= kAttackDistance && CpuUniform(g) < level.attackChance) {
        const FighterState attack = ChooseAttack(g, d, level);
        if (IsFree(cpu) && !IsSplattered(cpu)) {
            EnterState(cpu, attack, MoveSpecFor(attack).duration);
            if (attack == HeadStrike || attack == SpinStrike) PlayDuelFighterCue(g, CuePlayerStrike, cpu);
        }
        return;
    }

    const FighterState stance = d < kParryDistance && CpuUniform(g) < level.parryChance ? Parry : Idle;
    // Entering only on a change lets a held Idle or Parry run on instead of restarting at each
    // decision.
    if (cpu.state != stance) EnterState(cpu, stance);
}

void DriveCpu(DuelState& g, float dt) {
    Fighter& cpu = g.cpu;
    const CpuLevel& level = SelectedCpuLevel(g);
    if (IsFree(cpu) && IsSplattered(cpu)) {
        WalkToward(g, cpu, cpu.x + kSplatteredRetreat, kSplatteredSpeedFactor * level.walkSpeed, dt);
        return;
    }
    if (!IsFree(cpu)) return;
    if (g.cpuDecisionTimer <= 0.0f) CpuDecide(g);
    // Tested after the decision, which may have begun an attack or evasion; a CPU in Parry also
    // holds its ground here.
    if (cpu.state == Idle || cpu.state == Walk) {
        const float preferred = cpu.health >= kWeakHealth ? kPreferredDistance : kWeakPreferredDistance;
        WalkToward(g, cpu, g.player.x + preferred, level.walkSpeed, dt);
    }
}
