// Float to int without undefined behaviour: a value beyond int's range (a clock
// or a distance long outside play, a broken record) is clamped to it before it
// is truncated, and NaN gives 0. Every value inside the range converts exactly
// as static_cast<int> would.
#pragma once

#include <climits>

inline int ToIntClamped(double v) {
    if (!(v > static_cast<double>(INT_MIN))) return v < 0.0 ? INT_MIN : 0;  // NaN: 0
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}
