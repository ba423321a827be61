/*
 * Plays the duels of a match one after another on a single DuelState, with the scripted player
 * feeding input before each simulation step. Invariants are checked at the start, after the input
 * and after the step, so a failure message tells at which point the trouble showed. Once a duel
 * ends, its counters and health values are checked against each other and added to the result.
 */
#include "arena.h"

#include <cstdio>
#include <memory>

#include "sim/cpu.h"
#include "sim/duel.h"
#include "sim/fighter.h"
#include "sim/gestures.h"
#include "sim/invariants.h"
#include "sim/step.h"

namespace {

// Caps the kept messages only; brokenCount goes on counting past it.
constexpr size_t kKeptFailures = 8;

}  // namespace

MatchResult RunMatch(const MatchSetup& setup) {
    MatchResult result;
    auto g = std::make_unique<DuelState>();
    g->ambientRng.seed(setup.seed);
    // Gives the CPU a stream apart from ambientRng; the product wraps as unsigned, and seed 1
    // yields 2654435762.
    g->cpuRng.seed(setup.seed * 2654435761u + 1u);
    g->cpuLevelIndex = setup.cpuLevel;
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
        StepSimulation(*g, kStepSeconds);
        ++result.steps;
    };

    StartDuel(*g, false);
    for (int duel = 0; duel < setup.duels; ++duel) {
        // Adding the duel number gives each duel its own input: seed 1 starts at 7919, then 7920.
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
        // Sends the releases while the script still knows its held buttons; the next ResetScript
        // forgets them.
        ScriptReleaseAll(script, *g);
        if (g->phase == Duel) {
            // A duel cut off by the time limit skips the tallies, duelSeconds and the closing.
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
            // The survivor is skipped, so a draw with both dead adds two deaths and a win one.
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
    return result;
}
