// Inside the platform layer only: whether bytes belong to a resource embedded in
// the executable. Such bytes never change and live as long as the process, so a
// stream over them may share them instead of copying.
#pragma once

#include <cstddef>

bool EmbeddedResourceBytes(const void* data, size_t size);
