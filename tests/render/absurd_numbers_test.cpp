// Numbers far outside play (a clock left running for years, a broken record)
// must still give a cell of the sheet, never an undefined conversion: each
// float is clamped before it becomes an int. Under the sanitizer build
// (float-cast-overflow) the old conversions stop the test; in any build the
// cycling cells came out negative.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/closing.h"
#include "render/compose.h"
#include "render/scene.h"
#include "shared/to_int.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");
// Beyond int's range once scaled by any frame rate, and NaN; all >= 0 where sign matters.
const float kFarAhead[] = {1.3e8f, 2.2e10f, 1e30f, std::numeric_limits<float>::max(), kInf, kNaN};
const float kAnySign[] = {1.3e8f, 2.2e10f, 1e30f, -1e30f, kInf, -kInf, kNaN};

TEST(AbsurdNumbers, ToIntClampedIsExactInRangeAndClampsBeyond) {
    struct Case {
        double in;
        int out;
    } const cases[] = {{0.0, 0},          {2.9, 2},          {-2.9, -2},          {2147483646.0, 2147483646},
                       {3e9, INT_MAX},    {-3e9, INT_MIN},   {1e300, INT_MAX},    {-1e300, INT_MIN},
                       {kInf, INT_MAX},   {-kInf, INT_MIN},  {kNaN, 0}};
    for (const Case& c : cases) EXPECT_EQ(ToIntClamped(c.in), c.out) << c.in;
}

TEST(AbsurdNumbers, EveryCellStaysInsideItsSheet) {
    for (const float v : kAnySign) {
        EXPECT_GE(EmbraceFrame(v), 0) << v;
        EXPECT_LE(EmbraceFrame(v), 35) << v;
        EXPECT_GE(SeveredHeadFrame(v), 0) << v;
        EXPECT_LE(SeveredHeadFrame(v), 47) << v;
        EXPECT_GE(FallenFrame(v), 0) << v;
        EXPECT_LE(FallenFrame(v), 11) << v;
        EXPECT_GE(HitSplashAlpha(v), -1) << v;
        EXPECT_LE(HitSplashAlpha(v), 255) << v;
    }
    for (const float v : kFarAhead) {
        for (int who = 0; who < 2; ++who)
            for (int half = 0; half < 2; ++half)
                for (const float direction : {-1.0f, 1.0f}) {
                    const int cell = DraggedBodyCell(who, half, direction, v);
                    EXPECT_GE(cell, 0) << v;
                    EXPECT_LT(cell, 48) << v;
                }
        for (const int cell : {LeftFlameCell(v), RightFlameCell(v), ComputeFlyerPose(v, true).cell}) {
            EXPECT_GE(cell, 0) << v;
            EXPECT_LT(cell, 48) << v;
        }
        const int raven = ComputeRavenPose(v, 500.0f, 400.0f, 1.0f).cell;
        EXPECT_GE(raven, 0) << v;
        EXPECT_LT(raven, kRavenCellCount) << v;
        EXPECT_GE(BladeWipeCell(v, v), 0) << v;
    }
}

}  // namespace
