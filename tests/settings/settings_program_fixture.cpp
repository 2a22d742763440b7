#include "settings_program_fixture.h"

#include <algorithm>
#include <cstdio>
#include "xdotool_input.h"
#include <cstring>
#include <dbt.h>
#include "device_broadcast.h"
#include "shared_names.h"
#include "test_registry.h"

namespace testsupport {

const wchar_t *const kKeyboardInterfaceName =
    L"\\\\?\\usb#vid_04d9&pid_0508#6&2f1e3a7&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

// Both paths must end in a backslash, because "*" and entry names are appended directly. The
// result of CreateDirectoryW is ignored, so a target that already exists is fine. A failed entry
// does not stop the copy: each call runs before `&& copied`, and any failure makes the result
// false.
bool CopyFolder(const std::wstring &from, const std::wstring &to)
{
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((from + L"*").c_str(), &found);
    // A source that cannot be listed returns false, although the target folder may already have
    // been created.
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = CopyFolder(from + name + L"\\", to + name + L"\\") && copied;
        else
            copied = ::CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) && copied;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return copied;
}

void SettingsProgramTest::TearDown()
{
    // The exit code is printed only when the test already failed, so passing runs stay quiet.
    if (program && HasFailure()) {
        // A program that ended under the test explains the failures before it: say how.
        if (const std::optional<DWORD> code = program->wait(std::chrono::milliseconds(0)))
            std::fprintf(stderr, "the settings program had ended, exit code 0x%08lx\n", *code);
        std::fflush(stderr);
    }
    // A wait(0) with no value means the program still runs. It is asked to close through its main
    // window and is terminated if it has not ended after 5 s.
    if (program && !program->wait(std::chrono::milliseconds(0))) {
        if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
        if (!program->wait(std::chrono::seconds(5))) program->terminate();
    }
    program.reset();
    monitor.reset();
    KeyboardTest::TearDown();
}

bool SettingsProgramTest::startProgram()
{
    program = std::make_unique<ChildProcess>(programFolder + L"Q9Setting.exe");
    if (!program->started()) return false;
    // Takes the process's "#32770" window that shows within 10 s; a null result makes startProgram
    // return false.
    window = WaitForProcessMainWindow(program->id(), L"#32770", std::chrono::seconds(10));
    return window != nullptr;
}

HWND SettingsProgramTest::waitForDialog(std::initializer_list<HWND> known, std::chrono::milliseconds timeout)
{
    HWND found = nullptr;
    PumpUntil(
        [&] {
            // Returns the first visible dialog not among `known`. If none shows before `timeout`,
            // `found` stays nullptr.
            for (HWND w : VisibleProcessWindows(program->id(), L"#32770"))
                if (std::find(known.begin(), known.end(), w) == known.end()) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

HWND SettingsProgramTest::clickForDialog(POINT point)
{
    // The checks are non-fatal EXPECTs, so the caller still gets the dialog or nullptr. The 300 ms
    // pump gives the dialog time to paint.
    EXPECT_TRUE(ClickWindow(window, point.x, point.y));
    HWND dialog = waitForDialog({window}, std::chrono::seconds(5));
    EXPECT_NE(dialog, nullptr) << "no dialog after the click";
    PumpMessages(std::chrono::milliseconds(300));
    return dialog;
}

HWND SettingsProgramTest::waitForMessageBox(HWND owner, std::chrono::milliseconds timeout)
{
    HWND found = nullptr;
    PumpUntil(
        [&] {
            for (HWND box : VisibleProcessWindows(program->id(), L"#32770"))
                if (!owner || ::GetWindow(box, GW_OWNER) == owner) {
                    found = box;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::wstring SettingsProgramTest::messageBoxText(HWND box)
{
    std::wstring text;
    // Concatenates the Static children's texts, in window order and with no separator. If a child
    // does not answer within 5 s, its zeroed buffer adds nothing.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {}, buffer[1024] = {};
        ::GetClassNameW(child, cls, 16);
        if (_wcsicmp(cls, L"Static") != 0) continue;
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 5000, &ignored);
        text += buffer;
    }
    return text;
}

std::optional<std::wstring> SettingsProgramTest::closeMainWindowMessage(std::chrono::milliseconds timeout)
{
    HWND box = waitForMessageBox(window, timeout);
    if (!box) return std::nullopt;
    // Pumps before reading the texts and again after closing the box, so the program can react to
    // both.
    PumpMessages(std::chrono::milliseconds(200));
    const std::wstring text = messageBoxText(box);
    EXPECT_TRUE(CloseBoxWithReturn(box)) << "the message box stays; " << KeyboardFocusReport(box);
    PumpMessages(std::chrono::milliseconds(200));
    return text;
}

bool SettingsProgramTest::waitForMonitorMessages(size_t n, std::chrono::milliseconds timeout)
{
    // Uses `>=`, so messages beyond `n` still end the wait.
    return PumpUntil([&] { return monitor->received().size() >= n; }, timeout);
}

LRESULT SettingsProgramTest::sendInterfaceChange(UINT eventType, const std::wstring &name,
                                                 std::chrono::milliseconds timeout)
{
    // Returns 0 when no answer arrives within `timeout`.
    return SendInterfaceBroadcast(window, eventType, name, timeout).value_or(0);
}

std::vector<std::uint32_t> SettingsProgramTest::writeCodes()
{
    return {IOCTL_KB_GET_MODE, IOCTL_KB_SELECT_PROFILE, IOCTL_KB_ACTIVATE_PROFILE, IOCTL_KB_SET_MACRO_DATA,
            IOCTL_KB_SET_KEY_TABLE};
}

std::vector<std::uint32_t> SettingsProgramTest::writeAndReadBackCodes()
{
    std::vector<std::uint32_t> codes = writeCodes();
    for (std::uint32_t c : readBackCodes(false)) codes.push_back(c);
    return codes;
}

std::vector<std::uint32_t> SettingsProgramTest::readBackCodes(bool modeFirstSet)
{
    // Worked count: false gives GET_MODE, GET_ACTIVE_PROFILE, SELECT_PROFILE, GET_MODE,
    // GET_MACRO_DATA, GET_KEY_TABLE, which is 6 codes. true inserts SET_MODE after the first
    // GET_MODE, giving 7.
    std::vector<std::uint32_t> codes{IOCTL_KB_GET_MODE};
    if (modeFirstSet) codes.push_back(IOCTL_KB_SET_MODE);
    codes.insert(codes.end(), {IOCTL_KB_GET_ACTIVE_PROFILE, IOCTL_KB_SELECT_PROFILE, IOCTL_KB_GET_MODE,
                               IOCTL_KB_GET_MACRO_DATA, IOCTL_KB_GET_KEY_TABLE});
    return codes;
}

std::vector<std::uint32_t> SettingsProgramTest::readEveryProfileCodes(bool modeFirstSet)
{
    std::vector<std::uint32_t> codes{IOCTL_KB_GET_MODE};
    if (modeFirstSet) codes.push_back(IOCTL_KB_SET_MODE);
    codes.push_back(IOCTL_KB_GET_ACTIVE_PROFILE);
    // If PROFILE_COUNT is 3, false gives 2 + 2·3 + 4 = 12 codes.
    for (int other = 0; other < PROFILE_COUNT - 1; ++other)
        codes.insert(codes.end(), {IOCTL_KB_SELECT_PROFILE, IOCTL_KB_GET_MACRO_DATA, IOCTL_KB_GET_KEY_TABLE});
    codes.insert(codes.end(), {IOCTL_KB_SELECT_PROFILE, IOCTL_KB_GET_MODE, IOCTL_KB_GET_MACRO_DATA,
                               IOCTL_KB_GET_KEY_TABLE});
    return codes;
}

tagQ9_SETTINGINFO SettingsProgramTest::storedSettings()
{
    // A missing value leaves the block zeroed and records a failure. A value of the wrong size
    // copies the smaller of the two sizes, and any remainder stays zero.
    tagQ9_SETTINGINFO block{};
    const auto value = ReadSettingsValue();
    EXPECT_TRUE(value.has_value());
    if (value) {
        EXPECT_EQ(value->size(), sizeof block);
        std::memcpy(&block, value->data(), std::min(value->size(), sizeof block));
    }
    return block;
}

void SettingsProgramTest::startWithActiveProfileRefused()
{
    // However often it is asked: a read-back the keyboard refuses is tried again.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE, 1, 1000000));
    // The pointer is moved to the background before the program starts.
    ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    ASSERT_TRUE(startProgram());
    // Waits for only one monitor message, where startRunningWithMonitor waits for two.
    ASSERT_TRUE(waitForMonitorMessages(1));
}

void SettingsProgramTest::startRunningWithMonitor()
{
    monitor = std::make_unique<MonitorStandIn>();
    ASSERT_NE(monitor->hwnd(), nullptr);
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(waitForMonitorMessages(2));
    // Clears the start's messages and requests, so a test sees only what it causes.
    monitor->clear();
    clearLog();
}

}  // namespace testsupport
