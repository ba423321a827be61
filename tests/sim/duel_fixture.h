// A fresh duel on its own GameState, with fixed seeds and a record of every
// sound the duel asks for (taken from the state's sound queue as the app would).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "sim/cues.h"
#include "sim/duel_state.h"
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

// The channels asked for since the log was last cleared, in order: a fighter cue
// as its fighter's channel (cue + 1 for the CPU). Reading the log empties the
// state's queue into it; requests to stop the one-shots are not sounds and are left out.
class HeardLog {
public:
    explicit HeardLog(const std::unique_ptr<GameState>& g) : g_(g) {}
    const std::vector<HeardCue>& Cues() const {
        if (g_) {
            SoundQueue& q = g_->sounds;
            for (int i = 0; i < q.count && i < kSoundQueueCapacity; ++i) {
                const SoundRequest& r = q.requests[i];
                if (r.kind == SoundRequestKind::StopOneShots) continue;
                const bool fighterCue = r.kind == SoundRequestKind::FighterCue;
                const int offset = fighterCue && r.fighter == kCpuIndex ? kCpuCueOffset : 0;
                cues_.push_back({r.channel + offset, fighterCue});
            }
            q.count = 0;
        }
        return cues_;
    }
    size_t size() const { return Cues().size(); }
    const HeardCue& operator[](size_t i) const { return Cues()[i]; }
    std::vector<HeardCue>::const_iterator begin() const { return Cues().begin(); }
    std::vector<HeardCue>::const_iterator end() const { return Cues().end(); }
    void clear() {
        Cues();
        cues_.clear();
    }
    bool operator==(const std::vector<HeardCue>& other) const { return Cues() == other; }

private:
    const std::unique_ptr<GameState>& g_;
    mutable std::vector<HeardCue> cues_;
};

inline std::ostream& operator<<(std::ostream& os, const HeardLog& log) {
    os << "{";
    for (const HeardCue& c : log) os << " " << c;
    return os << " }";
}

class DuelTest : public ::testing::Test {
public:
    void SetUp() override {
        g = std::make_unique<GameState>();
        heard.clear();
        g->ambientRng.seed(1234);
        g->cpuRng.seed(5678);
        StartDuel(*g, false);
        heard.clear();
    }
    void TearDown() override {}

    // Places the fighters (player left) without the clamp, for set-ups.
    void Place(float playerX, float cpuX) {
        g->player.x = playerX;
        g->cpu.x = cpuX;
        g->walkTargetX = playerX;
    }
    // Puts a fighter in an attack at a given time into it.
    static void Swing(Fighter& f, FighterState attack, float duration, float time) {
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
        g->dropPhase = kDropNone;
    }

    std::unique_ptr<GameState> g;
    HeardLog heard{g};
};
