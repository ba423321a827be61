// Inside the platform layer only: whether bytes belong to a resource embedded in
// the executable (such bytes never change and live as long as the process, so a
// stream over them may share them instead of copying), and the seam by which the
// testing library replaces resources.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/res.h"

bool EmbeddedResourceBytes(const void* data, size_t size);

struct ResourceObject {
    const unsigned char* bytes = nullptr;
    DWORD size = 0;
};
// Consulted first by FindResourceW when set (only tests set it): sets `overridden` when it decides the
// lookup of (type, id), and returns the replacement (null: the resource is removed).
using ResourceOverride = HRSRC (*)(uint64_t type, uint64_t id, bool* overridden);
extern ResourceOverride g_resourceOverride;
