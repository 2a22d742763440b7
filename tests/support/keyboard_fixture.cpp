/*
 * Gives each keyboard test a known start. SetUp opens the simulated keyboard, resets it, plugs it
 * in and deletes the settings key, stopping the case at the first failed step. TearDown deletes
 * the key again. The helpers read or set the state and the request log through the client.
 * RunKbsim starts the tool from a path relative to the tests folder.
 */
#include "keyboard_fixture.h"

#include "test_process.h"
#include "test_registry.h"

namespace testsupport {

void KeyboardTest::SetUp()
{
    ASSERT_TRUE(keyboard.open()) << "simulated keyboard not reachable, error " << ::GetLastError();
    ASSERT_TRUE(keyboard.reset());
    ASSERT_TRUE(keyboard.plug(true));
    DeleteSettingsKey();
}

std::optional<DWORD> RunKbsim(const std::wstring &arguments, std::chrono::milliseconds timeout)
{
    ChildProcess tool(TestsFolder() + L"..\\driver\\kbsim.exe", arguments);
    if (!tool.started()) return std::nullopt;
    return tool.wait(timeout);
}

void KeyboardTest::TearDown() { DeleteSettingsKey(); }

KBSIM_STATE KeyboardTest::keyboardState()
{
    KBSIM_STATE state{};
    // On failure the case is marked failed but continues with a zeroed state.
    EXPECT_TRUE(keyboard.getState(state));
    return state;
}

void KeyboardTest::setKeyboardState(const KBSIM_STATE &state) { ASSERT_TRUE(keyboard.setState(state)); }

std::vector<kbsim::LoggedRequest> KeyboardTest::requestLog()
{
    std::vector<kbsim::LoggedRequest> log;
    EXPECT_TRUE(keyboard.readLog(log));
    return log;
}

std::vector<std::uint32_t> KeyboardTest::requestCodes()
{
    std::vector<std::uint32_t> codes;
    for (const auto &request : requestLog()) codes.push_back(request.code);
    return codes;
}

void KeyboardTest::clearLog()
{
    // A reset clears the log too, so keep the keyboard's state across it.
    KBSIM_STATE state = keyboardState();
    // If the reset fails, the saved state is not restored and the case stops.
    ASSERT_TRUE(keyboard.reset());
    setKeyboardState(state);
}

}  // namespace testsupport
