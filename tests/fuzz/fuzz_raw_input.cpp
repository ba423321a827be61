// Arbitrary raw-input packets: GetRawInputData asked for them in every way the
// interface allows (size query, short and long buffers, the header alone, a
// wrong header size, handles that were never made), and HandleRawMouse fed with
// them during a duel, with the simulation stepping in between and the duel's
// invariants checked after every packet.
//
// Input: records of [length][how][length bytes of packet], to the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "input/raw_mouse.h"
#include "platform/testing/headless.h"
#include "platform/win.h"
#include "sim/duel.h"
#include "sim/gestures.h"
#include "sim/step.h"

namespace {

constexpr UINT kError = static_cast<UINT>(-1);
constexpr UINT RID_HEADER_COMMAND = 0x10000005;

int64_t g_now = 0;  // ns; the packets carry it as their time
uint64_t NowMs() { return static_cast<uint64_t>(g_now / 1'000'000); }

void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Reads the packet back in the ways a caller may, each checked against what was made.
void ReadBack(HRAWINPUT handle, const std::vector<uint8_t>& packet, uint8_t how) {
    const UINT made = static_cast<UINT>(packet.size());
    UINT size = 12345;
    Require(GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) == 0 && size == made,
            "a size query gives the packet's size");
    const UINT offered = how & 0x40 ? made : (how & 0x3F) * 2u;  // sometimes exact, sometimes anything up to 126
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[offered ? offered : 1]);
    size = offered;
    const UINT read = GetRawInputData(handle, RID_INPUT, buffer.get(), &size, sizeof(RAWINPUTHEADER));
    if (offered < made) {
        Require(read == kError && size == made, "a short buffer is refused and told the size");
    } else {
        Require(read == made && (made == 0 || std::memcmp(buffer.get(), packet.data(), made) == 0),
                "a long buffer gets the packet");
    }
    RAWINPUTHEADER header;
    size = sizeof header;
    const UINT headerRead = GetRawInputData(handle, RID_HEADER_COMMAND, &header, &size, sizeof(RAWINPUTHEADER));
    Require(headerRead == std::min<UINT>(made, sizeof header), "the header alone");
    size = sizeof header;
    Require(GetRawInputData(handle, RID_INPUT, &header, &size, sizeof(RAWINPUTHEADER) + 1) == kError,
            "a wrong header size is refused");
    Require(GetRawInputData(handle, 0x12345, &header, &size, sizeof(RAWINPUTHEADER)) == kError,
            "an unknown command is refused");
}

void CheckState(const DuelState& g) {
    std::vector<std::string> broken;
    CheckInvariants(g, broken);
    for (const std::string& b : broken) std::fprintf(stderr, "broken: %s\n", b.c_str());
    if (!broken.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        PlatformUseHeadless();
        return true;
    }();
    (void)once;
    g_now = 1'000'000'000;
    auto g = std::make_unique<DuelState>();
    g->ambientRng.seed(1);
    g->cpuRng.seed(2);
    StartDuel(*g, false);

    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(data[at], size - at - 2);
        const uint8_t how = data[at + 1];
        const std::vector<uint8_t> packet(data + at + 2, data + at + 2 + length);
        at += 2 + length;

        HRAWINPUT handle = PlatformMakeRawInput(packet.empty() ? nullptr : packet.data(), static_cast<UINT>(length));
        if (how & 0x80) {
            // A handle nobody made: every read fails without touching memory.
            uint64_t forged = 0;
            if (!packet.empty()) std::memcpy(&forged, packet.data(), std::min<size_t>(packet.size(), sizeof forged));
            HRAWINPUT bogus = reinterpret_cast<HRAWINPUT>(static_cast<uintptr_t>(forged | 1));
            UINT bytes = 0;
            if (bogus != handle)
                Require(GetRawInputData(bogus, RID_INPUT, nullptr, &bytes, sizeof(RAWINPUTHEADER)) == kError,
                        "a forged handle is refused");
            HandleRawMouse(*g, bogus, NowMs());
        } else {
            ReadBack(handle, packet, how);
        }
        HandleRawMouse(*g, handle, NowMs());
        CheckState(*g);
        for (int step = 0; step < (how & 7); ++step) {
            g_now += 1'000'000'000 / 120;
            StepSimulation(*g, 1.0f / 120.0f);
            CheckState(*g);
        }
        if (g->phase != Duel) StartDuel(*g, false);  // keep the packets coming into a duel
    }
    return 0;
}
