#include "arena.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "input/gestures.h"
#include "platform/testing/headless.h"
#include "sim/cpu.h"
#include "sim/duel.h"
#include "sim/fighter.h"
#include "sim/step.h"

namespace {

constexpr float kGapTolerance = 1e-3f;
constexpr size_t kKeptFailures = 8;

int64_t g_arenaNanoseconds = 0;
int64_t ArenaClock() { return g_arenaNanoseconds; }
constexpr int64_t kStepNanoseconds = 1000000000LL / 120;

struct Checker {
    std::vector<std::string>& broken;
    void operator()(bool ok, const char* what) {
        if (!ok) broken.emplace_back(what);
    }
    void Finite(double v, const char* what) {
        if (!std::isfinite(v)) broken.emplace_back(std::string("not finite: ") + what);
    }
};

// The phase whose rules hold: a pause keeps the state of the phase it interrupted.
int32_t RulingPhase(const GameState& g) { return g.phase == Pause ? g.phaseBeforePause : g.phase; }

void CheckFighter(const GameState& g, const Fighter& f, Checker& check) {
    const char* name = IsPlayer(g, f) ? "player" : "cpu";
    const double values[] = {f.x,        f.stateTime, f.stateDuration, f.walkPhase, f.moveStartX,
                             f.moveDistance, f.lift,  f.splatTimer,    f.headX,     f.headY,
                             f.headVelX, f.headVelY,  f.headAngle};
    for (double v : values) check.Finite(v, name);
    check(f.x >= kFighterMinX && f.x <= kFighterMaxX, "fighter inside 65..895");
    check(f.health >= 0 && f.health <= kFullHealth, "health within 0..100");
    check(f.stateTime >= 0.0f && f.stateDuration >= 0.0f, "state times not negative");
    check(f.splatTimer >= 0.0f && f.splatTimer <= 2.0f, "splat timer within 0..2");
    check(f.walkPhase >= 0.0f && f.walkPhase < 1.0f, "walk phase within [0,1)");
    check(f.lift >= 0.0f && f.lift <= 92.001f, "lift within 0..92");
    check(f.lift == 0.0f || f.state == Jump, "only a jump lifts a fighter");
    check(!IsFree(f) || f.stateDuration == 0.0f, "Idle, Walk and Parry have no duration");
    const bool known = (f.state >= Idle && f.state <= SpinStrike) || (f.state >= Duck && f.state <= Shoved);
    check(known, "fighter state is a state");
    if (RulingPhase(g) == Duel) {
        check(IsFree(f) || f.stateTime < f.stateDuration || f.health == 0, "a timed action ends when its time is up");
        check(f.health > 0, "nobody is dead during a duel");
        check(!f.beheaded, "no head is off during a duel");
    } else {
        check(f.health > 0 || f.stateTime <= f.stateDuration, "a dead fighter's clock stops at its duration");
    }
}

}  // namespace

void CheckInvariants(const GameState& g, std::vector<std::string>& broken) {
    Checker check{broken};
    check(g.phase == Title || g.phase == Duel || g.phase == Pause || g.phase == Result, "phase is a phase");
    check(g.phaseBeforePause == Duel || g.phaseBeforePause == Result, "a pause returns to a duel or a result");
    const int32_t phase = RulingPhase(g);
    CheckFighter(g, g.player, check);
    CheckFighter(g, g.cpu, check);
    check(g.cpu.x - g.player.x >= kMinFighterGap - kGapTolerance, "CPU at least 54 right of the player");

    const double values[] = {g.walkTargetX, g.cpuDecisionTimer, g.captionTimer, g.cheerTimer,  g.fightClock,
                             g.ambientClock, g.resultClock,     g.flyerTimer,   g.dropTime,    g.dropX,
                             g.dropY,       g.dropVelX,         g.dropVelY,     g.splatLife,   g.flashTimer,
                             g.flashX,      g.closing.womanX,   g.closing.meetX, g.closing.winnerStepX,
                             g.closing.womanWalkTime, g.closing.winnerWalkTime, g.removals.endTime,
                             g.gestures.motionX, g.gestures.motionY, g.gestures.gestureWindow,
                             g.gestures.sinceMotion, g.gestures.pendingTime, g.gestures.parryTime,
                             g.gestures.bufferedHeadStrike};
    for (double v : values) check.Finite(v, "game state");
    for (const HitSplash& s : g.hitSplash) {
        check.Finite(s.x, "splash");
        check.Finite(s.y, "splash");
        check(s.age >= 0.0f && s.age <= 1.0f, "splash age within 0..1");
    }
    for (int i = 0; i < g.removals.count && i < 2; ++i) {
        const RemovalEntry& e = g.removals.entries[i];
        const double times[] = {e.startTime, e.bodyX, e.exitX, e.entryX, e.pullX, e.arriveTime, e.grabEndTime,
                                e.reachX, e.pullReadyTime, e.dragStartTime, e.endTime};
        for (double v : times) check.Finite(v, "removal");
        check(e.startTime <= e.arriveTime && e.arriveTime <= e.grabEndTime && e.grabEndTime <= e.pullReadyTime &&
                  e.pullReadyTime <= e.dragStartTime && e.dragStartTime <= e.endTime,
              "a removal's times follow each other");
    }
    check(g.removals.count >= 0 && g.removals.count <= 2, "at most two removals");

    const float closingLength = ClosingLength(g);
    check.Finite(closingLength, "ClosingLength()");
    check(closingLength >= 0.0f, "ClosingLength() not negative");
    check(g.resultClock >= 0.0f && g.resultClock <= std::fmax(40.0f, closingLength + 1.0f) + 1e-3f,
          "result clock within its cap");
    check(phase == Result || g.resultClock == 0.0f, "the result clock runs only after a duel");
    check(g.ambientClock >= 0.0f && g.ambientClock < 3600.0f, "ambient clock wrapped into an hour");
    check(g.flashTimer >= -29.0f && g.flashTimer <= 0.32f + 0.01f, "flash cycle within its range");
    check(g.flyerTimer < 8.5f && g.flyerTimer >= -25.0f, "flyer cycle within its range");
    check(phase != Duel || (g.cheerTimer < 4.8f && g.cheerTimer >= -14.0f), "cheering woman's cycle within range");
    check(g.cheer >= 0 && g.cheer <= 100, "cheer within 0..100");
    check(g.carafe[0] == 100 - g.cpu.health, "the player's carafe holds the CPU's lost health");
    check(g.carafe[1] == 100 - g.player.health, "the CPU's carafe holds the player's lost health");
    check(g.dropPhase >= 0 && g.dropPhase <= 2, "drop phase 0..2");
    check(g.dropPhase != 2 || (g.splatLife > 0.0f && g.splatLife <= 5.0f), "a splat lives at most 5 s");
    check(phase != Result || g.dropPhase == 0, "no drop after the duel");
    check(g.splatContact >= 0 && g.splatContact <= 3, "splat contact bits");
    check(g.gestures.parryHeld == (g.gestures.parryTime > 0.0f), "parry held exactly while its time lasts");
    check(g.gestures.heldButtons >= 0 && g.gestures.heldButtons <= 7, "held buttons are buttons");
    check(g.gestures.pendingButton == 0 || g.gestures.pendingButton == 1 || g.gestures.pendingButton == 2,
          "pending button is left or right");
    check(g.gestures.echoNext >= 0 && g.gestures.echoNext < kEchoRingSize, "echo ring index");
    const CpuLevel& level = kCpuLevels[g.cpuLevelIndex];
    check(g.cpuDecisionTimer <= std::fmax(0.5f, level.reactionBase + level.reactionSpread),
          "CPU decision timer within its level's range");
    check(g.winCount >= 0 && g.drawCount >= 0 && g.winCount + g.drawCount <= g.duelCount,
          "tally: wins and draws are duels");
}

MatchResult RunMatch(const MatchSetup& setup) {
    MatchResult result;
    auto g = std::make_unique<GameState>();
    g->ambientRng.seed(setup.seed);
    g->cpuRng.seed(setup.seed * 2654435761u + 1u);
    g->cpuLevelIndex = setup.cpuLevel;
    PlatformSetClock(&ArenaClock);
    ScriptedPlayer script;
    std::vector<std::string> broken;
    auto checkStep = [&](const char* when) {
        broken.clear();
        if (g->phase != Duel && g->phase != Result) broken.emplace_back("arena runs only duels and results");
        CheckInvariants(*g, broken);
        for (const std::string& b : broken) {
            ++result.brokenCount;
            if (result.broken.size() < kKeptFailures) {
                char line[256];
                std::snprintf(line, sizeof line, "step %lld (%s): %s", static_cast<long long>(result.steps), when,
                              b.c_str());
                result.broken.emplace_back(line);
            }
        }
    };
    auto step = [&] {
        g_arenaNanoseconds += kStepNanoseconds;
        StepSimulation(*g, kStepSeconds);
        ++result.steps;
    };

    StartDuel(*g, false);
    for (int duel = 0; duel < setup.duels; ++duel) {
        ResetScript(script, setup.player, setup.playerLevel, setup.seed * 7919u + static_cast<uint32_t>(duel));
        StartDuel(*g, true);  // the click that starts a duel
        const int duelsBefore = g->duelCount;
        const int winsBefore = g->winCount;
        const int drawsBefore = g->drawCount;
        checkStep("duel start");
        while (g->phase == Duel && g->fightClock < setup.maxDuelSeconds) {
            ScriptStep(script, *g, kStepSeconds);
            checkStep("input");
            step();
            checkStep("duel");
        }
        ScriptReleaseAll(script, *g);
        if (g->phase == Duel) {
            ++result.unfinished;
            continue;
        }
        // The end of a duel counts it exactly once, and only as what it was.
        const bool playerAlive = g->player.health > 0, cpuAlive = g->cpu.health > 0;
        auto tally = [&](bool ok, const char* what) {
            if (ok) return;
            ++result.brokenCount;
            if (result.broken.size() < kKeptFailures) result.broken.emplace_back(what);
        };
        tally(g->duelCount == duelsBefore + 1, "a duel was not counted exactly once");
        tally(g->winCount - winsBefore == (playerAlive ? 1 : 0), "win tally wrong");
        tally(g->drawCount - drawsBefore == (!playerAlive && !cpuAlive ? 1 : 0), "draw tally wrong");
        if (playerAlive && !cpuAlive) ++result.wins;
        else if (!playerAlive && cpuAlive) ++result.losses;
        else ++result.draws;
        result.duelSeconds += g->fightClock;
        for (int i : {kPlayerIndex, kCpuIndex}) {
            const Fighter& f = FighterAt(*g, i);
            if (f.health > 0) continue;
            if (f.beheaded) ++result.bySpin[i];
            else if (f.slainByHeadStrike) ++result.byHeadStrike[i];
            else ++result.byDamage[i];
        }
        if (setup.playClosing) {
            while (g->resultClock < ClosingLength(*g)) {
                step();
                checkStep("result");
            }
        }
    }
    PlatformSetClock(nullptr);
    return result;
}
