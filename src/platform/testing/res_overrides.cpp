// Replacing or removing embedded resources for this process.
#include <map>
#include <utility>
#include <vector>

#include "platform/res/res_embedded.h"
#include "platform/testing/headless.h"

namespace {
using Key = std::pair<uint64_t, uint64_t>;

// `object` points into `bytes` of the same entry. Map nodes do not move, so a returned handle
// stays valid while other ids are added.
struct Override {
    bool removed = false;
    std::vector<unsigned char> bytes;
    ResourceObject object;
};
std::map<Key, Override>& Overrides() {
    static std::map<Key, Override> overrides;
    return overrides;
}

// Null with *overridden true means the resource was removed; with false, FindResourceW goes on to
// the embedded table.
HRSRC FindOverride(uint64_t type, uint64_t id, bool* overridden) {
    auto over = Overrides().find({type, id});
    *overridden = over != Overrides().end();
    if (!*overridden) return nullptr;
    return over->second.removed ? nullptr : &over->second.object;
}
}  // namespace

void PlatformOverrideResource(LPCWSTR type, int id, const void* data, DWORD size) {
    if (!IS_INTRESOURCE(type)) return;
    g_resourceOverride = FindOverride;
    Override& o = Overrides()[{reinterpret_cast<uintptr_t>(type), reinterpret_cast<uintptr_t>(MAKEINTRESOURCEW(id))}];
    o.removed = data == nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Null data gives an empty range, whatever the size.
    o.bytes.assign(bytes, bytes ? bytes + size : bytes);
    o.object.bytes = o.bytes.empty() ? nullptr : o.bytes.data();
    o.object.size = static_cast<DWORD>(o.bytes.size());
}

// Destroys the objects behind handles already returned. The hook stays installed but finds
// nothing, so lookups reach the embedded resources again.
void PlatformClearResourceOverrides() { Overrides().clear(); }
