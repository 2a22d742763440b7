// A test that talks to the simulated keyboard: every case starts from the keyboard's
// start state, plugged in, an empty request log and no settings value in the registry.
#pragma once
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "kbsim_client.h"

namespace testsupport {

// Runs the keyboard's console tool kbsim.exe with `arguments` to its end, answering this
// thread's windows meanwhile (the tool may send them messages); its exit code, or
// nothing when it did not start or end within `timeout`.
std::optional<DWORD> RunKbsim(const std::wstring &arguments,
                              std::chrono::milliseconds timeout = std::chrono::seconds(30));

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
