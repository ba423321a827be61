#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "input/gestures.h"
void HandleRawMouse(GameState& g, HRAWINPUT input) {}
void AccumulateMotion(GameState& g, float dx, float dy) {}
void MouseButtonEvent(GameState& g, int button, bool pressed, bool fromRaw) {}
void RequestAction(GameState& g, int request) {}
void WheelParry(GameState& g) {}
void GestureStep(GameState& g, float dt) {}
void ResetGestures(GameState& g) {}
