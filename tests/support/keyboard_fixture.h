// A test that talks to the simulated keyboard: every case starts from the keyboard's
// start state, an empty request log and no settings value in the registry.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "kbsim_client.h"

namespace testsupport {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    KBSIM_STATE keyboardState();
    void setKeyboardState(const KBSIM_STATE &state);
    std::vector<kbsim::LoggedRequest> requestLog();
    std::vector<std::uint32_t> requestCodes();
    void clearLog();

    kbsim::Client keyboard;
};

}  // namespace testsupport
