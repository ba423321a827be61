// Embedded resources: the build links a table of {type, id, start, end} built
// from res/kesselzorn.rc (cmake/Resources.cmake). Tests may override entries.
#include "platform/res.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/testing/headless.h"
#include "platform/res/res_embedded.h"

struct ResourceTableEntry {
    uint64_t type;
    uint64_t id;
    const unsigned char* start;
    const unsigned char* end;
};
// Weak, so that code linked without the resource object (some tools) still links
// and simply finds nothing.
extern "C" const ResourceTableEntry kz_resource_table[] __attribute__((weak));

struct ResourceObject {
    const unsigned char* bytes = nullptr;
    DWORD size = 0;
};

namespace {
struct ModuleObjectTag {};

using Key = std::pair<uint64_t, uint64_t>;

std::map<Key, ResourceObject>& Found() {
    static std::map<Key, ResourceObject> found;
    return found;
}

struct Override {
    bool removed = false;
    std::vector<unsigned char> bytes;
    ResourceObject object;
};
std::map<Key, Override>& Overrides() {
    static std::map<Key, Override> overrides;
    return overrides;
}

bool IntegerKey(LPCWSTR name, LPCWSTR type, Key* key) {
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return false;
    *key = {reinterpret_cast<uintptr_t>(type), reinterpret_cast<uintptr_t>(name)};
    return true;
}
}  // namespace

HINSTANCE GetModuleHandleW(LPCWSTR) {
    static int module;  // any stable address stands for the executable
    return reinterpret_cast<HINSTANCE>(&module);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    Key key;
    if (!module || !IntegerKey(name, type, &key)) return nullptr;
    auto over = Overrides().find(key);
    if (over != Overrides().end()) return over->second.removed ? nullptr : &over->second.object;
    auto it = Found().find(key);
    if (it != Found().end()) return &it->second;
    if (!kz_resource_table) return nullptr;
    for (const ResourceTableEntry* e = kz_resource_table; e->start; ++e) {
        if (e->type == key.first && e->id == key.second) {
            ResourceObject& object = Found()[key];
            object.bytes = e->start;
            object.size = static_cast<DWORD>(e->end - e->start);
            return &object;
        }
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!module || !resource) return nullptr;
    return const_cast<unsigned char*>(resource->bytes);
}

void* LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!module || !resource) return 0;
    return resource->size;
}

void PlatformOverrideResource(LPCWSTR type, int id, const void* data, DWORD size) {
    Key key;
    if (!IntegerKey(MAKEINTRESOURCEW(id), type, &key)) return;
    Override& o = Overrides()[key];
    o.removed = data == nullptr;
    const auto* bytes = static_cast<const unsigned char*>(data);
    o.bytes.assign(bytes, bytes ? bytes + size : bytes);
    o.object.bytes = o.bytes.empty() ? nullptr : o.bytes.data();
    o.object.size = static_cast<DWORD>(o.bytes.size());
}

void PlatformClearResourceOverrides() { Overrides().clear(); }

bool EmbeddedResourceBytes(const void* data, size_t size) {
    if (!kz_resource_table || !data) return false;
    const auto* from = static_cast<const unsigned char*>(data);
    for (const ResourceTableEntry* e = kz_resource_table; e->start; ++e)
        if (from >= e->start && from <= e->end && size <= static_cast<size_t>(e->end - from)) return true;
    return false;
}
