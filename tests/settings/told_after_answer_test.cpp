// What the settings program has to tell from a sent message (a switch the monitor
// reports, a device notification) it tells after it has answered: the sender never waits
// for the user. A box already up is not shown again, one whose cause is gone is not shown
// at all, and the box about the missing monitor is followed by a look for it.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device_broadcast.h"
#include "kb_control_codes.h"
#include "message_box_texts.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

constexpr UINT kMonitorExitCommand = 0x6001;  // the tray menu's Exit

class ToldAfterAnswer : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(300ms);
    }
    void TearDown() override
    {
        SettingsProgramTest::TearDown();
        if (realMonitor && !realMonitor->wait(0ms)) {
            if (HWND w = ::FindWindowW(nullptr, MONITOR_WINDOW_NAME)) ::PostMessageW(w, WM_CLOSE, 0, 0);
            if (!realMonitor->wait(5s)) realMonitor->terminate();
        }
    }

    // Sends what the system sends at the keyboard's arrival or removal; true when the
    // program answered within `timeout` (a box it opened before answering holds it up).
    bool answeredInterfaceChange(UINT eventType, std::chrono::milliseconds timeout = 3000ms)
    {
        return SendInterfaceBroadcast(window, eventType, kKeyboardInterfaceName, timeout).has_value();
    }
    bool answeredSwitch()
    {
        DWORD_PTR answer = 0;
        return ::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 3000, &answer) != 0;
    }
    std::vector<HWND> Boxes()
    {
        std::vector<HWND> boxes;
        for (HWND w : VisibleProcessWindows(program->id(), L"#32770"))
            if (w != window) boxes.push_back(w);
        return boxes;
    }

    std::unique_ptr<ChildProcess> realMonitor;
};

// Two arrivals of a keyboard that cannot be read: each is answered at once, and one box
// says so.
TEST_F(ToldAfterAnswer, AnUnreadableArrivalIsAnsweredFirstAndToldInOneBox)
{
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000000));
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL)) << "the arrival waited for the box";
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL)) << "the second arrival waited for the box";
    HWND box = waitForMessageBox(window, 5s);
    ASSERT_NE(box, nullptr) << "the unreadable keyboard was not told";
    PumpMessages(1000ms);
    EXPECT_EQ(Boxes().size(), 1u) << "the box was opened twice";
    EXPECT_EQ(messageBoxText(box), fixture::kKeyboardUnread.text);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_TRUE(PumpUntil([&] { return Boxes().empty(); }, 5s)) << "a second box came up";
    PumpMessages(500ms);
    EXPECT_TRUE(Boxes().empty());
}

// The box says the keyboard could not be read; it does not stay once that is no longer
// true: the keyboard is pulled again (as it may be right after it came back), or it is
// read whole at its next arrival.
TEST_F(ToldAfterAnswer, TheUnreadBoxDoesNotStayOnceItsCauseIsGone)
{
    struct Case {
        const char *name;
        bool pulled;  // else read at the next arrival
    };
    for (const Case &c : {Case{"pulled again", true}, Case{"read at the next arrival", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2));
        EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL));
        HWND box = waitForMessageBox(window, 5s);
        ASSERT_NE(box, nullptr) << "the unreadable keyboard was not told";
        if (c.pulled) {
            ASSERT_TRUE(keyboard.plug(false));
            EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEREMOVECOMPLETE));
        } else {
            clearLog();
            EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL));
            EXPECT_EQ(requestCodes(), readEveryProfileCodes(false));
        }
        EXPECT_TRUE(PumpUntil([&] { return Boxes().empty(); }, 3s)) << "the box stays with a text no longer true";
        if (!Boxes().empty()) { ASSERT_TRUE(TypeKeys(box, L"Return")); }
        PumpMessages(500ms);
        EXPECT_TRUE(Boxes().empty());
        ASSERT_TRUE(keyboard.plug(true));
        EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL));
        PumpMessages(300ms);
    }
}

// Unplugged, a switch the monitor reports reads nothing and tells nothing; back, the
// keyboard is read whole and no box stands.
TEST_F(ToldAfterAnswer, ASwitchWhileTheKeyboardIsAwayReadsAndTellsNothing)
{
    ASSERT_TRUE(keyboard.plug(false));
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEREMOVECOMPLETE));
    PumpMessages(300ms);
    clearLog();
    monitor->clear();
    EXPECT_TRUE(answeredSwitch());
    PumpMessages(1500ms);
    EXPECT_TRUE(Boxes().empty()) << "a box after a switch while the keyboard is away";
    EXPECT_TRUE(requestCodes().empty()) << "the keyboard was asked while away";
    EXPECT_TRUE(monitor->receivedOf(WM_MON_RELOADSETTING).empty()) << "the monitor was told of a switch not read";

    ASSERT_TRUE(keyboard.plug(true));
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL));
    EXPECT_EQ(requestCodes(), readEveryProfileCodes(true));  // it comes back in mode 0
    PumpMessages(1000ms);
    EXPECT_TRUE(Boxes().empty());
}

// A switch whose read is refused is answered before the box shows.
TEST_F(ToldAfterAnswer, AnUnreadableSwitchIsAnsweredFirst)
{
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 2));
    EXPECT_TRUE(answeredSwitch());
    HWND box = waitForMessageBox(window, 5s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), fixture::kKeyboardUnread.text);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_TRUE(PumpUntil([&] { return Boxes().empty(); }, 5s));
}

// The monitor ends and the keyboard is pulled: the box says the monitor is not running.
// A monitor starts while it is up; once the user answers, the program finds it, registers
// and keeps running (with none there at the answer it ends).
TEST_F(ToldAfterAnswer, TheMissingMonitorBoxIsFollowedByALookForTheMonitor)
{
    monitor.reset();
    ASSERT_TRUE(keyboard.plug(false));
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEREMOVECOMPLETE)) << "the removal waited for the box";
    HWND box = waitForMessageBox(window, 5s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageBoxText(box), fixture::kMonitorMissing.text);

    realMonitor = std::make_unique<ChildProcess>(DistFolder() + L"Q9Mon.exe");
    ASSERT_TRUE(realMonitor->started());
    std::string why;
    HWND running = WaitForAnsweringWindow(*realMonitor, MONITOR_WINDOW_NAME, 10s, why);
    ASSERT_NE(running, nullptr) << "the monitor did not start: " << why;
    ASSERT_TRUE(keyboard.plug(true));
    EXPECT_TRUE(answeredInterfaceChange(DBT_DEVICEARRIVAL));
    PumpMessages(500ms);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    EXPECT_FALSE(program->wait(2s).has_value()) << "the program ended although the monitor runs";
    EXPECT_TRUE(::IsWindowVisible(window));

    // Registered with it: the monitor that ends closes the program.
    ::PostMessageW(running, WM_COMMAND, kMonitorExitCommand, 0);
    EXPECT_TRUE(realMonitor->wait(10s).has_value()) << "the monitor did not end";
    EXPECT_EQ(program->wait(8s), 0u) << "the program was not registered with the monitor";
}

}  // namespace
}  // namespace testsupport
