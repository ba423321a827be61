// kz_wl_pointer: a mouse for the Wayland end-to-end test, through the compositor's
// virtual-pointer protocol (wlroots' zwlr_virtual_pointer_v1; headless compositors
// have no real pointer). It runs a list of steps on one virtual device:
//
//   kz_wl_pointer STEP...
//     sleep MS             wait (a new device needs a moment before clients listen to it)
//     to X Y               absolute position in the 1920x1080 output layout
//     by DX DY             relative motion (what a locked pointer reports to the game)
//     click left|right|middle
//
// Debian ships no header for this protocol, so its two interfaces are declared
// here, in the protocol's request order (the opcodes).
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

extern const wl_interface kVirtualPointer;

const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kVirtualPointer};

const wl_message kPointerRequests[] = {
    {"motion", "uff", kNoTypes},          {"motion_absolute", "uuuuu", kNoTypes},
    {"button", "uuu", kNoTypes},          {"axis", "uuf", kNoTypes},
    {"frame", "", kNoTypes},              {"axis_source", "u", kNoTypes},
    {"axis_stop", "uu", kNoTypes},        {"axis_discrete", "uufi", kNoTypes},
    {"destroy", "", kNoTypes},
};
enum PointerRequest : uint32_t { kMotion = 0, kMotionAbsolute = 1, kButton = 2, kFrame = 4, kDestroy = 8 };
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

const wl_message kManagerRequests[] = {
    {"create_virtual_pointer", "?on", kCreateTypes},
    {"destroy", "", kNoTypes},
};
const wl_interface kManager = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

constexpr uint32_t kLayoutWidth = 1920, kLayoutHeight = 1080;

struct Globals {
    wl_proxy* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, kManager.name) == 0)
        static_cast<Globals*>(data)->manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t Now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kz_wl_pointer: no Wayland display\n");
        return 2;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "kz_wl_pointer: the compositor has no virtual-pointer protocol\n");
        return 2;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(globals.manager, 0, &kVirtualPointer, nullptr, nullptr);

    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        auto number = [&](int ahead) { return i + ahead < argc ? std::atoi(argv[i + ahead]) : 0; };
        if (step == "sleep") {
            wl_display_flush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(number(1)));
            i += 1;
        } else if (step == "to") {
            wl_proxy_marshal(pointer, kMotionAbsolute, Now(), static_cast<uint32_t>(number(1)),
                             static_cast<uint32_t>(number(2)), kLayoutWidth, kLayoutHeight);
            wl_proxy_marshal(pointer, kFrame);
            i += 2;
        } else if (step == "by") {
            wl_proxy_marshal(pointer, kMotion, Now(), wl_fixed_from_int(number(1)), wl_fixed_from_int(number(2)));
            wl_proxy_marshal(pointer, kFrame);
            i += 2;
        } else if (step == "click" && i + 1 < argc) {
            const std::string which = argv[++i];
            const uint32_t button = which == "right" ? 0x111 : which == "middle" ? 0x112 : 0x110;  // BTN_*
            for (uint32_t state : {1u, 0u}) {
                wl_proxy_marshal(pointer, kButton, Now(), button, state);
                wl_proxy_marshal(pointer, kFrame);
                wl_display_flush(display);
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
            }
        } else {
            std::fprintf(stderr, "kz_wl_pointer: unknown step %s\n", step.c_str());
            return 2;
        }
    }
    wl_proxy_marshal(pointer, kDestroy);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    wl_proxy_destroy(globals.manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
