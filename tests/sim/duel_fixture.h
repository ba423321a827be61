// A fresh duel on its own GameState, with fixed seeds and a record of every
// sound the duel asks for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "sim/cues.h"
#include "sim/duel.h"
#include "sim/step.h"

struct HeardCue {
    int channel;
    bool fighterCue;
    bool operator==(const HeardCue& o) const { return channel == o.channel && fighterCue == o.fighterCue; }
};

inline std::ostream& operator<<(std::ostream& os, const HeardCue& c) {
    return os << (c.fighterCue ? "fighter cue " : "channel ") << c.channel;
}

class DuelTest : public ::testing::Test {
public:
    void SetUp() override {
        g = std::make_unique<GameState>();
        heard.clear();
        g->ambientRng.seed(1234);
        g->cpuRng.seed(5678);
        StartDuel(*g, false);
        SetCueListener(
            [](void* self, int channel, bool fighterCue) {
                static_cast<DuelTest*>(self)->heard.push_back({channel, fighterCue});
            },
            this);
    }
    void TearDown() override { SetCueListener(nullptr, nullptr); }

    // Places the fighters (player left) without the clamp, for set-ups.
    void Place(float playerX, float cpuX) {
        g->player.x = playerX;
        g->cpu.x = cpuX;
        g->walkTargetX = playerX;
    }
    // Puts a fighter in an attack at a given time into it.
    static void Swing(Fighter& f, int32_t attack, float duration, float time) {
        f.state = attack;
        f.stateDuration = duration;
        f.stateTime = time;
        f.hitLanded = false;
        f.swingSounded = false;
    }
    void Steps(int count, float dt = kStepSeconds) {
        for (int i = 0; i < count; ++i) StepSimulation(*g, dt);
    }
    // Keeps the CPU from deciding (its timer far ahead) so a test controls it.
    void QuietCpu() { g->cpuDecisionTimer = 1.0e6f; }
    // Keeps the flying creature and its drop out of the way.
    void QuietSky() {
        g->flyerTimer = -1.0e6f;
        g->dropPhase = 0;
    }

    std::unique_ptr<GameState> g;
    std::vector<HeardCue> heard;
};
