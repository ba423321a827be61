// kz_arena: many duels without a window, the CPU at each level against each
// scripted player, with fixed seeds. Prints a table of results and exits
// non-zero if any step broke an invariant of the duel.
//
//   kz_arena [--duels N] [--seed S] [--no-closing]
//     N: duels per pairing (default 334: 30 pairings, about 10,000 duels)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arena.h"
#include "sim/cpu.h"

namespace {

struct Pairing {
    PlayerKind player;
    int playerLevel;  // -1: the CPU's own level
    const char* label;
};

// Played in this order against each CPU level. Levels are zero-based here and one-based in print,
// so level 2 is the L3 of the label.
const Pairing kPairings[] = {
    {PlayerKind::Idle, 0, "idle"},
    {PlayerKind::Striker, 0, "striker"},
    {PlayerKind::Masher, 0, "masher"},
    {PlayerKind::Parrier, 0, "parrier"},
    {PlayerKind::CpuLike, 2, "cpu-like L3"},
    {PlayerKind::CpuLike, -1, "cpu-like same"},
};

}  // namespace

int main(int argc, char** argv) {
    int duels = 334;
    uint32_t seed = 20240611u;
    bool closing = true;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but comes last fails the i + 1 test and ends in the usage
        // text.
        if (!std::strcmp(argv[i], "--duels") && i + 1 < argc) duels = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--no-closing")) closing = false;
        else {
            std::fprintf(stderr, "usage: %s [--duels N] [--seed S] [--no-closing]\n", argv[0]);
            // Kept apart from 1, which means broken invariants.
            return 2;
        }
    }
    // Also catches text that atoi turns into 0, as in --duels abc.
    if (duels < 1) duels = 1;

    const auto started = std::chrono::steady_clock::now();
    std::printf("%-5s %-14s %6s %6s %6s %5s %4s %7s %7s | %-16s | %-16s\n", "level", "player", "duels", "CPU", "player",
                "draw", "unf", "CPU %", "mean s", "player died h/s/d", "CPU died h/s/d");
    int totalDuels = 0, totalBroken = 0;
    int64_t totalSteps = 0;
    for (int level = 0; level < kCpuLevelCount; ++level) {
        for (const Pairing& pairing : kPairings) {
            MatchSetup setup;
            setup.cpuLevel = level;
            setup.player = pairing.player;
            setup.playerLevel = pairing.playerLevel < 0 ? level : pairing.playerLevel;
            setup.duels = duels;
            // The seed depends on level, kind and player level, so a pairing keeps its seed
            // whatever rows surround it. At level 2 both cpu-like rows resolve to player level 2
            // and share one setup and seed.
            setup.seed = seed + static_cast<uint32_t>(level * 101 + static_cast<int>(pairing.player) * 7 + setup.playerLevel);
            setup.playClosing = closing;
            const MatchResult r = RunMatch(setup);
            // Unfinished duels stay out of the percentage and the mean; the guards below avoid
            // dividing by zero when none finished.
            const int finished = r.wins + r.losses + r.draws;
            // MatchResult counts from the player's side, so the CPU column prints losses and the
            // player column wins.
            std::printf("%-5d %-14s %6d %6d %6d %5d %4d %6.1f%% %7.1f | %4d %4d %6d | %4d %4d %6d\n", level + 1,
                        pairing.label, duels, r.losses, r.wins, r.draws, r.unfinished,
                        finished ? 100.0 * r.losses / finished : 0.0, finished ? r.duelSeconds / finished : 0.0,
                        r.byHeadStrike[0], r.bySpin[0], r.byDamage[0], r.byHeadStrike[1], r.bySpin[1], r.byDamage[1]);
            for (const std::string& b : r.broken) std::printf("    BROKEN %s\n", b.c_str());
            totalDuels += duels;
            // Adds brokenCount, not the size of r.broken, which stops growing at a cap.
            totalBroken += r.brokenCount;
            totalSteps += r.steps;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d duels, %lld steps, %.1f s; broken invariants: %d\n", totalDuels, static_cast<long long>(totalSteps),
                seconds, totalBroken);
    return totalBroken == 0 ? 0 : 1;
}
