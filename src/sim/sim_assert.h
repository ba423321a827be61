// Invariants of the duel, checked in debug builds with a message that says
// which rule broke.
#pragma once

#include <cassert>

#define SIM_ASSERT(expr, message) assert((expr) && message)
