// Raw mouse packets (WM_INPUT), decoded on the window procedure's side into the
// gesture machine's timestamped motion and middle-button events.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "sim/duel_state.h"

// Reads the packet behind the handle; ignores short or non-mouse packets.
// timeMs: when the message arrived, ms.
void HandleRawMouse(DuelState& g, HRAWINPUT input, uint64_t timeMs);
