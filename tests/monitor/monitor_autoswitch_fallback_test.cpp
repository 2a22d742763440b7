// Automatic switching for a program whose modules cannot be listed from outside (as a
// 64-bit program is for the 32-bit monitor): the monitor still knows it by its image.
#include <gtest/gtest.h>
#include "kb_control_codes.h"
#include "monitor_fixture.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

TEST_F(MonitorProgramTest, SwitchesForAProgramThatRefusesMemoryRead)
{
    startMonitorWithLinkedProfile();

    testsupport::ChildProcess foreground(copyTestProgram(L"monitor_foreground_program.exe", L"Game.exe"),
                                         L"--deny-memory-read");
    ASSERT_TRUE(foreground.started());
    HWND window = testsupport::WaitForProcessWindow(foreground.id(), L"MonitorTestForeground", 10s);
    ASSERT_NE(window, nullptr) << "the program's window did not appear: " << foreground.state();
    // The program has shut out the module listing before it made its window.
    HANDLE listing = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, foreground.id());
    EXPECT_EQ(listing, nullptr);
    if (listing) ::CloseHandle(listing);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ::GetForegroundWindow() == window; }, 5s));

    ASSERT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged >= 1; }, 5s));
    EXPECT_EQ(keyboardState().active, 2);
    EXPECT_EQ(countRequests(IOCTL_KB_SELECT_PROFILE), 1u);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    foreground.wait(5s);
}

}  // namespace
}  // namespace monitortest
