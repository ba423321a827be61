// Embedded resources: the build links a table of {type, id, start, end} built
// from res/kesselzorn.rc (cmake/Resources.cmake). Tests may override entries
// (through g_resourceOverride, which the testing library sets).
#include "platform/res.h"

#include <map>
#include <utility>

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

namespace {
struct ModuleObjectTag {};

using Key = std::pair<uint64_t, uint64_t>;

std::map<Key, ResourceObject>& Found() {
    static std::map<Key, ResourceObject> found;
    return found;
}

bool IntegerKey(LPCWSTR name, LPCWSTR type, Key* key) {
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) return false;
    *key = {reinterpret_cast<uintptr_t>(type), reinterpret_cast<uintptr_t>(name)};
    return true;
}
}  // namespace

ResourceOverride g_resourceOverride = nullptr;

HINSTANCE GetModuleHandleW(LPCWSTR) {
    static int module;  // any stable address stands for the executable
    return reinterpret_cast<HINSTANCE>(&module);
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    Key key;
    if (!module || !IntegerKey(name, type, &key)) return nullptr;
    bool overridden = false;
    if (g_resourceOverride) {
        HRSRC replacement = g_resourceOverride(key.first, key.second, &overridden);
        if (overridden) return replacement;
    }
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

bool EmbeddedResourceBytes(const void* data, size_t size) {
    if (!kz_resource_table || !data) return false;
    const auto* from = static_cast<const unsigned char*>(data);
    for (const ResourceTableEntry* e = kz_resource_table; e->start; ++e)
        if (from >= e->start && from <= e->end && size <= static_cast<size_t>(e->end - from)) return true;
    return false;
}
