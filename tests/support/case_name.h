// Names for the cases of a table run as a parameterised test, taken from each case's
// `what` so that a failure names the case it was.
#pragma once
#include <gtest/gtest.h>
#include <cctype>
#include <string>

namespace testsupport {

// The letters and digits of the case's `what` (a test name allows nothing else).
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    std::string name;
    for (const char *c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

}  // namespace testsupport
