// Device arrival and removal, session lock and console changes open and close the link.
#include <windows.h>
#include <gtest/gtest.h>
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>
#include <wtsapi32.h>
#include <cstring>
#include "case_name.h"
#include "kb_control_codes.h"
#include "monitor_fixture.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// Kind picks how send() builds the case's message: a WM_WTSSESSION_CHANGE for Session, or a
// WM_DEVICECHANGE carrying a device-interface broadcast for Interface or a volume broadcast for
// Volume.
enum class Kind { Session, Interface, Volume };

// One event and what the monitor must make of it: openBefore says whether a lock closes the link
// first, requests lists in order the driver requests other than polls that the event must cause,
// and openAfter is the registration expected afterwards; interfaceName is read only for Interface
// cases.
struct LinkCase {
    const char *what;
    bool openBefore;
    Kind kind;
    WPARAM event;
    const wchar_t *interfaceName;
    std::vector<std::uint32_t> requests;
    bool openAfter;
};
// Failure messages and parameter output show a case by its what text instead of its bytes.
void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.what; }

constexpr std::uint32_t REG = IOCTL_KB_REGISTER_MONITOR;
constexpr std::uint32_t UNREG = IOCTL_KB_UNREGISTER_MONITOR;
constexpr std::uint32_t ACTIVE = IOCTL_KB_GET_ACTIVE_PROFILE;  // a link opened again is read as at the start
// kKeyboard and kKeyboardLower differ only in letter case, so the lower-case arrival and the
// removal show the name is matched regardless of case; kOtherDevice has another vendor and product
// and must leave the link as it is.
const wchar_t *const kKeyboard = L"\\\\?\\USB#Vid_04D9&Pid_0508#6&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const wchar_t *const kKeyboardLower = L"\\\\?\\usb#vid_04d9&pid_0508#6&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const wchar_t *const kOtherDevice = L"\\\\?\\USB#VID_046D&PID_C52B#5&9f&0&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

// An arrival while open expects UNREG before REG, ACTIVE, so the link is closed and opened again;
// a console connect while open expects only REG, ACTIVE, with no UNREG before them.
const LinkCase kCases[] = {
    {"lock", true, Kind::Session, WTS_SESSION_LOCK, nullptr, {UNREG}, false},
    {"lock while closed", false, Kind::Session, WTS_SESSION_LOCK, nullptr, {}, false},
    {"unlock", false, Kind::Session, WTS_SESSION_UNLOCK, nullptr, {REG, ACTIVE}, true},
    {"console disconnect", true, Kind::Session, WTS_CONSOLE_DISCONNECT, nullptr, {UNREG}, false},
    {"console connect", false, Kind::Session, WTS_CONSOLE_CONNECT, nullptr, {REG, ACTIVE}, true},
    {"console connect while open", true, Kind::Session, WTS_CONSOLE_CONNECT, nullptr, {REG, ACTIVE}, true},
    {"remote connect", true, Kind::Session, WTS_REMOTE_CONNECT, nullptr, {}, true},
    {"remote disconnect", true, Kind::Session, WTS_REMOTE_DISCONNECT, nullptr, {}, true},
    {"logon", false, Kind::Session, WTS_SESSION_LOGON, nullptr, {}, false},
    {"logoff", true, Kind::Session, WTS_SESSION_LOGOFF, nullptr, {}, true},
    {"keyboard arrives while open", true, Kind::Interface, DBT_DEVICEARRIVAL, kKeyboard, {UNREG, REG, ACTIVE}, true},
    {"keyboard arrives while closed", false, Kind::Interface, DBT_DEVICEARRIVAL, kKeyboard, {REG, ACTIVE}, true},
    {"lower-case name", false, Kind::Interface, DBT_DEVICEARRIVAL, kKeyboardLower, {REG, ACTIVE}, true},
    {"keyboard removed", true, Kind::Interface, DBT_DEVICEREMOVECOMPLETE, kKeyboardLower, {UNREG}, false},
    {"removed while closed", false, Kind::Interface, DBT_DEVICEREMOVECOMPLETE, kKeyboard, {}, false},
    {"another device arrives", false, Kind::Interface, DBT_DEVICEARRIVAL, kOtherDevice, {}, false},
    {"another device removed", true, Kind::Interface, DBT_DEVICEREMOVECOMPLETE, kOtherDevice, {}, true},
    {"other device event", true, Kind::Interface, DBT_DEVICEQUERYREMOVE, kKeyboard, {}, true},
    {"volume arrives", false, Kind::Volume, DBT_DEVICEARRIVAL, nullptr, {}, false},
};

class MonitorLinkStateTest : public MonitorProgramTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // The message is sent, not posted, so when send() returns the monitor has handled it and the
    // request log and keyboardState already show the result.
    void send(const LinkCase &c)
    {
        DWORD_PTR result = 0;
        if (c.kind == Kind::Session) {
            ASSERT_TRUE(::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, c.event, 1, SMTO_NORMAL, 5000,
                                              &result));
            return;
        }
        // One zeroed, 8-byte-aligned buffer holds either broadcast; every interface name in the
        // table fits in it with room to spare.
        alignas(8) unsigned char buffer[1024] = {};
        if (c.kind == Kind::Volume) {
            auto *volume = reinterpret_cast<DEV_BROADCAST_VOLUME *>(buffer);
            volume->dbcv_size = sizeof *volume;
            volume->dbcv_devicetype = DBT_DEVTYP_VOLUME;
            // A single drive in the unit mask; the monitor must pass over a volume broadcast
            // whatever it names.
            volume->dbcv_unitmask = 1u << 4;
        } else {
            auto *device = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W *>(buffer);
            const std::size_t chars = std::wcslen(c.interfaceName);
            // The size covers the header up to dbcc_name plus the name and its terminating zero,
            // as the system fills it: a 10-character name adds 22 bytes.
            device->dbcc_size = static_cast<DWORD>(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                                   (chars + 1) * sizeof(wchar_t));
            device->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            device->dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
            std::wmemcpy(device->dbcc_name, c.interfaceName, chars + 1);
        }
        ASSERT_TRUE(::SendMessageTimeoutW(monitorWindow, WM_DEVICECHANGE, c.event, reinterpret_cast<LPARAM>(buffer),
                                          SMTO_NORMAL, 5000, &result));
        // Each device broadcast sent here must be answered with 0.
        EXPECT_EQ(result, 0u);
    }
};

TEST_P(MonitorLinkStateTest, OpensAndClosesTheLink)
{
    const LinkCase &c = GetParam();
    startMonitor();
    // Cases that start closed are closed by a lock first; the log is cleared after it so only the
    // case's own requests are compared.
    if (!c.openBefore) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1, SMTO_NORMAL, 5000, &result);
        ASSERT_FALSE(keyboardState().registered);
    }
    clearLog();
    send(c);
    EXPECT_EQ(requestsBesidesPolls(), c.requests);
    EXPECT_EQ(static_cast<bool>(keyboardState().registered), c.openAfter);

    // The poll follows the link: it asks for events only while the link is open. A
    // loaded machine may delay the 10 ms poll, so an open link gets a generous wait.
    clearLog();
    if (c.openAfter) {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return countRequests(IOCTL_KB_GET_EVENT) > 0; }, 5000ms));
    } else {
        // 150 ms spans many 10 ms poll intervals, so a closed link that still polled would show a
        // GET_EVENT request.
        testsupport::PumpMessages(150ms);
        EXPECT_EQ(countRequests(IOCTL_KB_GET_EVENT), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorLinkStateTest, ::testing::ValuesIn(kCases), testsupport::CaseName<LinkCase>);

TEST_F(MonitorProgramTest, UnlockWithoutAKeyboardLeavesTheLinkClosed)
{
    startMonitor();
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1, SMTO_NORMAL, 5000, &result);
    // Refusing the register request makes the unlock's attempt to reopen fail, so the link must
    // stay closed and no polling may start.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_REGISTER_MONITOR));
    ::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1, SMTO_NORMAL, 5000, &result);
    EXPECT_FALSE(keyboardState().registered);
    clearLog();
    testsupport::PumpMessages(150ms);
    EXPECT_EQ(countRequests(IOCTL_KB_GET_EVENT), 0u);

    // The next unlock tries again.
    ::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1, SMTO_NORMAL, 5000, &result);
    // Each unlock makes its own attempt to register, so one refused attempt does not leave the
    // link closed for good.
    EXPECT_TRUE(keyboardState().registered);
}

}  // namespace
}  // namespace monitortest
