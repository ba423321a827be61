// The gesture machine: motion, buttons and wheel become the player fighter's
// walk target, evasions, strikes and parry. The window procedure feeds it
// timestamped events only in a Duel, with focus and no menu open (raw packets
// are decoded on its side, input/raw_mouse.h); the simulation step calls
// GestureStep once per fixed step in a Duel.
#pragma once

#include <cstdint>

#include "sim/duel_state.h"

constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;

// Adds one relative motion (raw counts) to the current burst.
void AccumulateMotion(DuelState& g, float dx, float dy);
// One press or release of button 1, 2 or 4 at timeMs (the event's time, ms);
// a middle-button event that the other path delivered within 140 ms is an echo and dropped.
void MouseButtonEvent(DuelState& g, int button, bool pressed, bool fromRaw, uint64_t timeMs);
// Asks the player fighter to start an attack state; 0 asks for nothing.
void RequestAction(DuelState& g, int request);
// WM_MOUSEWHEEL: any notch re-arms the parry hold.
void WheelParry(DuelState& g);
// Once per simulation step in a Duel.
void GestureStep(DuelState& g, float dt);
// Clears every gesture field; the walk target is left alone.
void ResetGestures(DuelState& g);
