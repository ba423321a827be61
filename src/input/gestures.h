// Mouse control: raw motion, buttons and wheel become the player fighter's walk
// target, evasions, strikes and parry. The window procedure feeds it only in a
// Duel, with focus and no menu open; the simulation step calls GestureStep once
// per fixed step in a Duel.
#pragma once

#include "app/game_state.h"
#include "platform/win_types.h"

constexpr int kButtonLeft = 1;
constexpr int kButtonRight = 2;
constexpr int kButtonMiddle = 4;

// WM_INPUT: reads the packet behind the handle; ignores short or non-mouse packets.
void HandleRawMouse(GameState& g, HRAWINPUT input);
// Adds one relative motion (raw counts) to the current burst.
void AccumulateMotion(GameState& g, float dx, float dy);
// One press or release of button 1, 2 or 4; middle-button echoes of the other path are dropped.
void MouseButtonEvent(GameState& g, int button, bool pressed, bool fromRaw);
// Asks the player fighter to start an attack state; 0 asks for nothing.
void RequestAction(GameState& g, int request);
// WM_MOUSEWHEEL: any notch re-arms the parry hold.
void WheelParry(GameState& g);
// Once per simulation step in a Duel.
void GestureStep(GameState& g, float dt);
// Clears every gesture field; the walk target is left alone.
void ResetGestures(GameState& g);
