// xdotool run while this thread's messages are pumped: a run that takes seconds, as on a
// busy machine, is waited for to its end.
#include <gtest/gtest.h>

#include "in_process_input.h"

namespace {

TEST(XdotoolPumping, WaitsForARunThatTakesSeconds)
{
    EXPECT_TRUE(skintest::XdotoolPumping(L"sleep 4"));
}

}  // namespace
