/*
 * Turns one raw input packet into middle-button events, then motion for the gesture code; absolute
 * positions become differences through the last position kept in g.gestures.
 */
#include "input/raw_mouse.h"

#include <cstdint>

#include "platform/win.h"
#include "sim/gestures.h"

namespace {

constexpr float kAbsoluteRange = 65535.0f;  // absolute coordinates span 0..65535

// The length test in HandleRawMouse rejects reads shorter than the whole struct, so a mouse packet
// must fill it exactly.
static_assert(sizeof(RAWINPUT) == 48, "a raw mouse packet is a 24-byte header and a 24-byte record");

}  // namespace

void HandleRawMouse(DuelState& g, HRAWINPUT input, uint64_t timeMs) {
    RAWINPUT packet{};
    UINT size = sizeof(packet);
    const UINT read = GetRawInputData(input, RID_INPUT, &packet, &size, sizeof(RAWINPUTHEADER));
    // (UINT)-1 is the failure value, not a long packet.
    if (read == static_cast<UINT>(-1) || read < sizeof(packet)) return;
    if (packet.header.dwType != RIM_TYPEMOUSE) return;
    const RAWMOUSE& mouse = packet.mouse;

    // Press goes before release, so a packet carrying both flags leaves the button up.
    if (mouse.usButtonFlags & RI_MOUSE_MIDDLE_BUTTON_DOWN) MouseButtonEvent(g, kButtonMiddle, true, true, timeMs);
    if (mouse.usButtonFlags & RI_MOUSE_MIDDLE_BUTTON_UP) MouseButtonEvent(g, kButtonMiddle, false, true, timeMs);

    GestureState& s = g.gestures;
    if (mouse.usFlags & MOUSE_MOVE_ABSOLUTE) {
        if (s.absoluteSeen) {
            // 64-bit differences: a wild coordinate cannot overflow.
            const int64_t dx = static_cast<int64_t>(mouse.lLastX) - s.lastAbsX;
            const int64_t dy = static_cast<int64_t>(mouse.lLastY) - s.lastAbsY;
            // Scales device range to arena size: a dx of 13107 is a fifth of 65535, so it moves
            // kArenaWidth / 5.
            AccumulateMotion(g, static_cast<float>(dx) * kArenaWidth / kAbsoluteRange,
                             static_cast<float>(dy) * kArenaHeight / kAbsoluteRange);
        }
        s.absoluteSeen = true;
        s.lastAbsX = mouse.lLastX;
        s.lastAbsY = mouse.lLastY;
    } else {
        // Forgets the old position, so the next absolute packet only sets a new reference instead
        // of producing a jump.
        s.absoluteSeen = false;
        AccumulateMotion(g, static_cast<float>(mouse.lLastX), static_cast<float>(mouse.lLastY));
    }
}
