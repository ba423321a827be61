// The fixed-step clock: turns real time into simulation steps of exactly 1/120 s.
#pragma once

#include "app/game_state.h"

constexpr double kMaxAdvanceSeconds = 0.2;  // longest real-time interval taken per advance (24 steps)

// Runs the pending steps; nothing while the clock is stopped.
void AdvanceClock(GameState& g);
// Restarts the clock from now with nothing accumulated; `running` says whether it advances.
void ResetClock(GameState& g, bool running);
