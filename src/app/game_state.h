// The one record of the program: the duel (a plain value, sim/duel_state.h),
// the images and back buffer the renderers draw from, the sound channels, the
// real-time clock and the activity flags. Every field says its unit, its value
// at program start and who writes it.
//
// The record is the duel state extended by what belongs to the program, so the
// simulation, the renderers and the sound module each take the part they work
// on. Game code takes the record as a parameter, so tests can build fresh ones;
// only the app (entry point and window procedure) reaches the one global
// instance, `g_game`.
#pragma once

#include <cstdint>

#include "audio/sound.h"
#include "platform/win_types.h"
#include "render/images.h"
#include "sim/duel_state.h"

// ---- Fixed-step clock ------------------------------------------------------------------

struct FixedStepClock {
    int64_t lastTick = 0;     // ns of the monotonic clock at the last advance or reset
    double accumulator = 0;   // s of real time not yet consumed by steps
    bool running = false;     // advances only while true (the program is active)
};

// ---- The record ----------------------------------------------------------------------------

// DuelState: written by the simulation, the gesture machine and the window procedure.
// ImageSet: written by app/asset_loading at window creation, read by the renderers.
// SoundDesk: the channels (app at creation and exit) and the M and B switches (window procedure).
struct GameState : DuelState, ImageSet, SoundDesk {
    // Application shell: written by the entry point and the window procedure.
    HINSTANCE instance = nullptr;         // the executable's module, set before the window exists
    FixedStepClock clock;
    bool windowFocused = false;
    bool inMenuLoop = false;
    bool timerActive = false;             // the 16 ms timer is set
    bool cursorClipped = false;           // cursor confined to the picture and hidden

    // Back buffer (app/back buffer).
    BackBuffer backBuffer;
};

// The program's one record (static storage); only the app touches it directly.
extern GameState g_game;
