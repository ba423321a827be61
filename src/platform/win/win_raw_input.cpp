// Raw mouse input. Once a window registers the mouse (usage page 1, usage 2),
// every SDL mouse event also yields a WM_INPUT whose handle GetRawInputData reads
// as a 48-byte packet: the pointer's movement as relative counts (grabbed or
// not), button transitions (the middle button included) and wheel notches as
// button flags in packets that carry no motion. Handles live in a ring long enough for any backlog the loop
// can build up; a stale or foreign handle reads as an error, never as memory.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/win/win_internal.h"

namespace {
constexpr USHORT kUsagePageGeneric = 1;
constexpr USHORT kUsageMouse = 2;
constexpr DWORD RIDEV_REMOVE = 0x00000001;
constexpr UINT RID_HEADER = 0x10000005;
constexpr WPARAM RIM_INPUT = 0;
constexpr size_t kRingSize = 1024;

bool g_registered = false;
HWND g_target = nullptr;  // null: the window with the focus (the main window)

std::array<RawInputObject, kRingSize> g_ring;
size_t g_next = 0;
int g_mouseDevice;  // its address names the one mouse

bool OwnHandle(HRAWINPUT handle) {
    if (handle && handle == g_injectedRawInput) return true;
    const auto* first = g_ring.data();
    return handle >= first && handle < first + kRingSize;
}
}  // namespace

HRAWINPUT g_injectedRawInput = nullptr;

BOOL RegisterRawInputDevices(const RAWINPUTDEVICE* devices, UINT count, UINT size) {
    if (!devices || count == 0 || size != sizeof(RAWINPUTDEVICE)) return FALSE;
    for (UINT i = 0; i < count; ++i) {
        const RAWINPUTDEVICE& d = devices[i];
        if (d.usUsagePage != kUsagePageGeneric || d.usUsage != kUsageMouse) return FALSE;  // only the mouse is offered
        if (d.hwndTarget && !LiveWindow(d.hwndTarget)) return FALSE;
    }
    const RAWINPUTDEVICE& last = devices[count - 1];
    if (last.dwFlags & RIDEV_REMOVE) {
        g_registered = false;
        g_target = nullptr;
    } else {
        g_registered = true;
        g_target = last.hwndTarget;
    }
    return TRUE;
}

bool RawMouseRegistered(HWND window) { return g_registered && (!g_target || g_target == window); }

void ForgetRawInput(HWND window) {
    if (g_target == window) {
        g_registered = false;
        g_target = nullptr;
    }
}

void QueueRawMouse(HWND window, USHORT flags, USHORT buttonFlags, USHORT buttonData, LONG x, LONG y) {
    RAWINPUT packet = {};
    packet.header.dwType = RIM_TYPEMOUSE;
    packet.header.dwSize = sizeof(RAWINPUT);
    packet.header.hDevice = &g_mouseDevice;
    packet.header.wParam = RIM_INPUT;
    packet.mouse.usFlags = flags;
    packet.mouse.usButtonFlags = buttonFlags;
    packet.mouse.usButtonData = buttonData;
    packet.mouse.lLastX = x;
    packet.mouse.lLastY = y;
    RawInputObject& slot = g_ring[g_next];
    g_next = (g_next + 1) % kRingSize;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&packet);
    slot.bytes.assign(bytes, bytes + sizeof packet);
    QueueMessage(window, WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(&slot));
}

UINT GetRawInputData(HRAWINPUT input, UINT command, void* data, UINT* size, UINT headerSize) {
    constexpr UINT kError = static_cast<UINT>(-1);
    if (!size || headerSize != sizeof(RAWINPUTHEADER) || !OwnHandle(input)) return kError;
    const std::vector<unsigned char>& bytes = input->bytes;
    UINT needed = 0;
    if (command == RID_INPUT) {
        needed = static_cast<UINT>(bytes.size());
    } else if (command == RID_HEADER) {
        needed = static_cast<UINT>(std::min(bytes.size(), sizeof(RAWINPUTHEADER)));
    } else {
        return kError;
    }
    if (!data) {
        *size = needed;
        return 0;
    }
    if (*size < needed) {
        *size = needed;
        return kError;
    }
    if (needed) std::memcpy(data, bytes.data(), needed);
    return needed;
}
