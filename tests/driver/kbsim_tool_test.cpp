// The keyboard's console tool as typed at a command line: what its arguments make of the
// simulated keyboard, seen through the keyboard's own device as the programs open it,
// and what windows hear when it unplugs the keyboard and plugs it in again.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "case_name.h"
#include "kb_control_codes.h"
#include "keyboard_fixture.h"
#include "q9_records.h"
#include "test_window.h"
#include "unique_handle.h"

namespace testsupport {
namespace {

// The keyboard's device opened as the programs open it; `error` gets the failure's error.
classlib::UniqueHandle OpenKeyboardDevice(DWORD *error = nullptr)
{
    HANDLE device = ::CreateFileW(L"\\\\.\\tvq9kb", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (device != INVALID_HANDLE_VALUE) return classlib::UniqueHandle(device);
    if (error) *error = ::GetLastError();
    return {};
}

// The mode request on `device`: its result, and the error when it failed.
struct ModeAnswer {
    bool ok = false;
    DWORD error = 0;
    std::uint8_t mode = 0;
};
ModeAnswer AskMode(HANDLE device)
{
    ModeAnswer answer;
    DWORD returned = 0;
    answer.ok = ::DeviceIoControl(device, IOCTL_KB_GET_MODE, nullptr, 0, &answer.mode, 1, &returned, nullptr) != FALSE;
    if (!answer.ok) answer.error = ::GetLastError();
    return answer;
}

bool AskActiveProfile(HANDLE device)
{
    std::uint8_t profile = 0;
    DWORD returned = 0;
    return ::DeviceIoControl(device, IOCTL_KB_GET_ACTIVE_PROFILE, nullptr, 0, &profile, 1, &returned, nullptr) != FALSE;
}

struct FailCase {
    const char *what;
    const wchar_t *arguments;
    // Six mode requests in a row, with an active-profile request (another code) between
    // each two: which of the mode requests fail.
    std::vector<bool> modeFails;
    bool otherCodeFails;  // whether the active-profile requests fail as well
};
void PrintTo(const FailCase &c, std::ostream *os) { *os << c.what; }

const FailCase kFailCases[] = {
    {"code, n-th and count", L"fail 0x222490 2 3", {false, true, true, true, false, false}, false},
    {"code and n-th", L"fail 0x222490 3", {false, false, true, false, false, false}, false},
    {"code alone", L"fail 0x222490", {true, false, false, false, false, false}, false},
};

class KbsimFail : public KeyboardTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(KbsimFail, FailsTheRequestsItsArgumentsName)
{
    const FailCase &c = GetParam();
    auto device = OpenKeyboardDevice();
    ASSERT_TRUE(device);
    ASSERT_EQ(RunKbsim(c.arguments), 0u);
    std::vector<bool> modeFails;
    for (int i = 0; i < 6; ++i) {
        modeFails.push_back(!AskMode(device.get()).ok);
        EXPECT_EQ(AskActiveProfile(device.get()), !c.otherCodeFails) << "active-profile request " << i + 1;
    }
    EXPECT_EQ(modeFails, c.modeFails);
}

INSTANTIATE_TEST_SUITE_P(Arguments, KbsimFail, ::testing::ValuesIn(kFailCases), CaseName<FailCase>);

// A hidden top-level window of the test that keeps every device broadcast it is sent.
class BroadcastListener {
public:
    struct Heard {
        WPARAM event;
        DWORD size;
        DWORD deviceType;
        GUID classGuid;
        std::wstring name;
    };

    BroadcastListener() : window_(testsupport::CreateTestWindow(L"KbsimToolTestListener", L"listener", nullptr, Proc, this))
    {
    }
    ~BroadcastListener() { ::DestroyWindow(window_); }
    HWND window() const { return window_; }
    std::vector<Heard> heard;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *self = reinterpret_cast<BroadcastListener *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_DEVICECHANGE && lParam) {
            const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(lParam);
            Heard h{wParam, header->dbch_size, header->dbch_devicetype, {}, {}};
            if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
                const auto *b = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
                h.classGuid = b->dbcc_classguid;
                const std::size_t chars =
                    (header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) / sizeof(wchar_t);
                h.name.assign(b->dbcc_name, ::wcsnlen(b->dbcc_name, chars));
            }
            self->heard.push_back(h);
            return TRUE;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

std::wstring Upper(std::wstring text)
{
    for (wchar_t &c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The broadcast as the system gives it for the keyboard's USB interface.
void ExpectKeyboardInterface(const BroadcastListener::Heard &h, WPARAM event)
{
    EXPECT_EQ(h.event, event);
    EXPECT_EQ(h.deviceType, static_cast<DWORD>(DBT_DEVTYP_DEVICEINTERFACE));
    EXPECT_TRUE(IsEqualGUID(h.classGuid, GUID_DEVINTERFACE_USB_DEVICE));
    EXPECT_NE(Upper(h.name).find(L"USB#VID_04D9&PID_0508"), std::wstring::npos) << "name " << h.name.size();
    EXPECT_EQ(h.size, offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (h.name.size() + 1) * sizeof(wchar_t));
}

using KbsimPlug = KeyboardTest;

TEST_F(KbsimPlug, UnplugAndPlugAreAnnouncedAndTheKeyboardKeepsItsProfiles)
{
    KBSIM_STATE start = keyboardState();
    start.mode = KB_MODE_REQUIRED;
    start.active = 2;
    start.selected = 3;
    start.registered = 1;
    start.profiles[1].keyTable[7 * 4 + 1] = 0x06;  // F5 of profile 2 sends C
    start.profiles[2].macroData[0] = 0x01;
    setKeyboardState(start);
    BroadcastListener listener;
    auto before = OpenKeyboardDevice();
    ASSERT_TRUE(before);
    ASSERT_TRUE(AskMode(before.get()).ok);

    ASSERT_EQ(RunKbsim(L"unplug"), 0u);
    ASSERT_EQ(listener.heard.size(), 1u) << "the removal reaches a hidden window once";
    ExpectKeyboardInterface(listener.heard[0], DBT_DEVICEREMOVECOMPLETE);
    // Away, the keyboard can be neither opened nor asked, and it presses no keys.
    DWORD openError = 0;
    EXPECT_FALSE(OpenKeyboardDevice(&openError));
    EXPECT_EQ(openError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    const ModeAnswer away = AskMode(before.get());
    EXPECT_FALSE(away.ok);
    EXPECT_EQ(away.error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_FALSE(keyboard.inject(KBEVENT_PROFILE_FIRST + 1));

    ASSERT_EQ(RunKbsim(L"plug"), 0u);
    ASSERT_EQ(listener.heard.size(), 2u) << "the arrival reaches a hidden window once";
    ExpectKeyboardInterface(listener.heard[1], DBT_DEVICEARRIVAL);
    EXPECT_EQ(listener.heard[1].name, listener.heard[0].name);
    // A handle from before the unplug stays dead; a new one reaches the keyboard.
    EXPECT_FALSE(AskMode(before.get()).ok);
    auto after = OpenKeyboardDevice();
    ASSERT_TRUE(after);
    const ModeAnswer back = AskMode(after.get());
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.mode, 0) << "the keyboard starts again in mode 0";

    const KBSIM_STATE state = keyboardState();
    EXPECT_EQ(std::memcmp(state.profiles, start.profiles, sizeof state.profiles), 0) << "the profiles are kept";
    EXPECT_EQ(state.active, 2);
    EXPECT_EQ(state.selected, 2);
    EXPECT_EQ(state.registered, 0);
    // The dead handle's requests show in the log as failed.
    const auto log = requestLog();
    ASSERT_EQ(log.size(), 4u);
    const std::vector<bool> failed{false, true, true, false};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].code, IOCTL_KB_GET_MODE) << i;
        EXPECT_EQ(log[i].failed, failed[i]) << i;
    }
}

}  // namespace
}  // namespace testsupport
