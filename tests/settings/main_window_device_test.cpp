// Keyboard arrival and removal as device notifications reach the main window.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

class DeviceChangeTest : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        // A fatal failure in the base setup leaves nothing to start against, so the program is not
        // started.
        if (HasFatalFailure()) return;
        startRunningWithMonitor();
    }

    // Whether the program holds the device: a profile change then reads the keyboard.
    bool deviceIsOpen()
    {
        // Earlier requests are cleared so that any request found afterwards must come from the
        // profile change alone.
        clearLog();
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer);
        // The device counts as open only when the profile change led to at least one keyboard
        // request.
        const bool open = !requestCodes().empty();
        // The probe's own requests, and whatever it makes the program send to the monitor, are
        // cleared so later checks see none of them. The pump gives those messages time to arrive
        // before the monitor's list is emptied.
        clearLog();
        PumpMessages(std::chrono::milliseconds(100));
        monitor->clear();
        return open;
    }
};

TEST_F(DeviceChangeTest, RemovalClosesTheDeviceAndArrivalReopensAndReadsBack)
{
    // The handler's answer to the removal must be 0.
    EXPECT_EQ(sendInterfaceChange(DBT_DEVICEREMOVECOMPLETE, kKeyboardInterfaceName), 0);
    ASSERT_TRUE(waitForMonitorMessages(1));
    PumpMessages(std::chrono::milliseconds(100));
    // After a removal, the monitor receives only a registration that carries the window's handle.
    EXPECT_EQ(monitor->received(),
              (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0}}));
    EXPECT_TRUE(requestCodes().empty());
    // Once removed, a profile change reads nothing, so the device is closed.
    EXPECT_FALSE(deviceIsOpen());

    EXPECT_EQ(sendInterfaceChange(DBT_DEVICEARRIVAL, kKeyboardInterfaceName), 0);
    // On arrival, every profile is read back, using the same request sequence as
    // `readEveryProfileCodes(false)`.
    EXPECT_EQ(requestCodes(), readEveryProfileCodes(false));
    // `deviceIsOpen` above emptied the monitor's list, so both of these messages come from the
    // arrival: a new registration, then a reload request.
    ASSERT_TRUE(waitForMonitorMessages(2));
    EXPECT_EQ(monitor->received(),
              (std::vector<ReceivedMessage>{{WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(window), 0},
                                            {WM_MON_RELOADSETTING, 0, 0}}));
    EXPECT_TRUE(deviceIsOpen());
}

TEST_F(DeviceChangeTest, OtherDevicesEventsAndBroadcastsChangeNothing)
{
    struct Case {
        const char *what;
        UINT event;
        std::wstring name;
    } cases[] = {
        {"another USB device arrives", DBT_DEVICEARRIVAL,
         L"\\\\?\\usb#vid_046d&pid_c52b#5&1b2c3d&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"},
        {"another USB device leaves", DBT_DEVICEREMOVECOMPLETE, L"\\\\?\\USB#VID_04D9&PID_0509#1"},
        {"the keyboard is asked about removal", DBT_DEVICEQUERYREMOVE, kKeyboardInterfaceName},
        {"the keyboard's removal is pending", DBT_DEVICEREMOVEPENDING, kKeyboardInterfaceName},
    };
    // `deviceIsOpen` ends by clearing the log and the monitor's list, so each case starts from
    // empty lists.
    for (const Case &c : cases) {
        EXPECT_EQ(sendInterfaceChange(c.event, c.name), 0) << c.what;
        PumpMessages(std::chrono::milliseconds(150));
        EXPECT_TRUE(monitor->received().empty()) << c.what;
        EXPECT_TRUE(requestCodes().empty()) << c.what;
        EXPECT_TRUE(deviceIsOpen()) << c.what;
    }

    // A volume arrival carries no interface name at all.
    DEV_BROADCAST_VOLUME volume{};
    // The broadcast needs its own size filled in. Unit mask bit 4 stands for drive E, because bit
    // 0 is drive A.
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << 4;
    // The answer starts at 1 so that reading 0 proves the handler really answered 0.
    DWORD_PTR answer = 1;
    // `ASSERT` is used because after a timeout the answer would be left unset.
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume),
                                      SMTO_NORMAL, 5000, &answer));
    EXPECT_EQ(answer, 0u);
    PumpMessages(std::chrono::milliseconds(150));
    EXPECT_TRUE(monitor->received().empty());
    EXPECT_TRUE(deviceIsOpen());
}

TEST_F(DeviceChangeTest, MonitorGoneAtRemovalShowsTheWarningAndEnds)
{
    monitor.reset();  // the monitor's window goes away
    // The handler does not return while the box is open.
    sendInterfaceChange(DBT_DEVICEREMOVECOMPLETE, kKeyboardInterfaceName, std::chrono::milliseconds(300));
    HWND box = waitForMessageBox(window, std::chrono::seconds(5));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(CloseBoxWithReturn(box));
    // Closing the box lets the program exit, and its exit code must be 0.
    EXPECT_EQ(program->wait(std::chrono::seconds(5)), 0u);
}

}  // namespace
}  // namespace testsupport
