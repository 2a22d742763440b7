// The pause a recorded macro keeps between two key events: measured on the system's
// millisecond tick counter, which wraps to 0 about every 49.7 days.
#include <gtest/gtest.h>

#include "macro_encoding.h"

namespace {

TEST(MacroPause, WholeDelayUnitsCappedAtTheLargestDelayAcrossTheCountersWrap)
{
    struct Case {
        DWORD before, now;
        int units;
    };
    const Case cases[] = {
        {1000, 1049, 0},               // under one unit: no pause
        {1000, 1050, 1},
        {1000, 4000, 60},              // 3 s
        {1000, 1000 + 6350, 127},
        {1000, 1000 + 7000, 127},      // 7 s
        {1000, 1000 + 3600000, 127},   // an hour
        {0xFFFFFF00u, 0x00000064u, 7},  // 356 ms across the wrap
        {0xFFFFFFFFu, 0x00000BB7u, 60},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PauseDelayUnits(c.now, c.before), c.units) << c.before << " -> " << c.now;
}

}  // namespace
