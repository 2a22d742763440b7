// What the real monitor takes from outside and must not overstep: the command line it
// starts the settings program with, and the size of a device broadcast.
#include <gtest/gtest.h>
#include <windows.h>
#include <dbt.h>
#include <wtsapi32.h>
#include <string>
#include <vector>
#include "case_name.h"
#include "device_broadcast.h"
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "unique_handle.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// Mouse action at the first icon of Wine's tray window.
void ClickTrayIcon(const std::wstring &clicks)
{
    HWND tray = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return (tray = ::FindWindowW(nullptr, L"Wine System Tray")) != nullptr && ::IsWindowVisible(tray); }, 10s))
        << "no tray window";
    POINT icon{8, 8};  // the first icon, in the tray window's client area
    ::ClientToScreen(tray, &icon);
    ASSERT_TRUE(RunHostCommand(L"/usr/bin/xdotool mousemove " + std::to_wstring(icon.x) + L" " + std::to_wstring(icon.y) +
                               L" " + clicks));
}

std::wstring ReadUtf16File(const std::wstring &path)
{
    classlib::UniqueHandle file(
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return L"";
    std::wstring text(::GetFileSize(file.get(), nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    ::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    text.resize(read / sizeof(wchar_t));
    return text;
}

// The suite installed where an unquoted command line would split: "C:\q9 suite\" with
// the monitor and a stand-in settings program that records its command line, and the
// decoy "C:\q9.exe", the program such a line names first.
class MonitorStartsSettingsTest : public MonitorProgramTest {
protected:
    const std::wstring folder = L"C:\\q9 suite\\";
    const std::wstring decoy = L"C:\\q9.exe";

    void SetUp() override
    {
        MonitorProgramTest::SetUp();
        RemoveSuite();
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring tests = testsupport::TestsFolder();
        ASSERT_TRUE(::CopyFileW((testsupport::DistFolder() + L"Q9Mon.exe").c_str(), (folder + L"Q9Mon.exe").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW((tests + L"monitor_command_line_program.exe").c_str(),
                                (folder + L"Q9Setting.exe").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW((tests + L"monitor_mark_program.exe").c_str(), decoy.c_str(), FALSE));
    }
    void TearDown() override
    {
        MonitorProgramTest::TearDown();
        RemoveSuite();
    }
    void RemoveSuite()
    {
        for (const wchar_t *name : {L"Q9Mon.exe", L"Q9Setting.exe", L"Q9Setting.exe.cmdline"})
            ::DeleteFileW((folder + name).c_str());
        ::RemoveDirectoryW(folder.c_str());
        ::DeleteFileW(decoy.c_str());
        ::DeleteFileW((decoy + L".mark").c_str());
    }
};

TEST_F(MonitorStartsSettingsTest, TheIconStartsTheSettingsProgramByItsQuotedPathAndNeverTheDecoy)
{
    startMonitor(folder + L"Q9Mon.exe");
    const std::wstring record = folder + L"Q9Setting.exe.cmdline";
    ClickTrayIcon(L"click --repeat 2 --delay 60 1");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !ReadUtf16File(record).empty(); }, 10s))
        << "the settings program did not start";
    EXPECT_EQ(ReadUtf16File(record), L"\"C:\\q9 suite\\Q9Setting.exe\"");
    EXPECT_EQ(MarkProgram{decoy}.runs(), 0) << "the decoy ran";
}

// The keyboard's interface name as the system broadcasts it.
const std::wstring kKeyboard = L"\\\\?\\USB#Vid_04D9&Pid_0508#6&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
class MonitorCutBroadcastTest : public MonitorProgramTest, public ::testing::WithParamInterface<testsupport::CutBroadcastCase> {};

TEST_P(MonitorCutBroadcastTest, ABroadcastWhoseSizeCutsTheNameIsIgnored)
{
    const testsupport::CutBroadcastCase &c = GetParam();
    const bool arrival = c.event == DBT_DEVICEARRIVAL;
    startMonitor();
    if (arrival) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(monitorWindow, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1, SMTO_NORMAL, 5000, &result);
    }
    ASSERT_EQ(static_cast<bool>(keyboardState().registered), !arrival);
    clearLog();

    // Broadcasts the monitor passes over, of every size from the whole name down to one
    // character more than the cut: wherever the system places the cut broadcast's copy,
    // the rest of the name is likely to lie right after it, for a reading past the
    // size to find.
    for (std::size_t chars = kKeyboard.size() + 1; chars > c.sizeChars; --chars)
        ASSERT_TRUE(testsupport::SendInterfaceBroadcast(monitorWindow, DBT_DEVICEQUERYREMOVE, kKeyboard, chars));
    ASSERT_TRUE(testsupport::SendInterfaceBroadcast(monitorWindow, c.event, kKeyboard, c.sizeChars));
    EXPECT_TRUE(requestsBesidesPolls().empty());
    EXPECT_EQ(static_cast<bool>(keyboardState().registered), !arrival);

    // The same broadcast whole counts.
    ASSERT_TRUE(testsupport::SendInterfaceBroadcast(monitorWindow, c.event, kKeyboard));
    const std::vector<std::uint32_t> whole =
        arrival ? std::vector<std::uint32_t>{IOCTL_KB_REGISTER_MONITOR, IOCTL_KB_GET_ACTIVE_PROFILE}
                : std::vector<std::uint32_t>{IOCTL_KB_UNREGISTER_MONITOR};
    EXPECT_EQ(requestsBesidesPolls(), whole);
    EXPECT_EQ(static_cast<bool>(keyboardState().registered), arrival);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorCutBroadcastTest, ::testing::ValuesIn(testsupport::kCutBroadcastCases),
                         testsupport::CaseName<testsupport::CutBroadcastCase>);

// A run-a-program key whose path fills its whole field, without a terminating zero,
// and a label after it: the program run is the one the field names.
TEST_F(MonitorProgramTest, AProgramPathThatFillsItsFieldIsReadOnlyToItsEnd)
{
    // The program's file named by exactly as many characters as the field holds: its
    // folder followed by ".\" often enough (the name's length evens the count).
    const std::wstring name = (TEXT_FIELD_CHARS - workFolder().size()) % 2 ? L"full fields.exe" : L"full field.exe";
    const MarkProgram program = makeMarkProgram(name);
    std::wstring padded = workFolder();
    ASSERT_LT(padded.size() + name.size(), static_cast<std::size_t>(TEXT_FIELD_CHARS));
    while (padded.size() + name.size() < TEXT_FIELD_CHARS) padded += L".\\";
    padded += name;
    ASSERT_EQ(padded.size(), static_cast<std::size_t>(TEXT_FIELD_CHARS));

    auto settings = emptySettings();
    settings->curProfile = 1;
    tagQ9_KEYFUNCINFO &key = settings->profiles[0].keyFuncs[0];
    key.funcMode = MACROKEY_MODE_RUNPROGRAM;
    std::wmemcpy(key.programPath, padded.data(), TEXT_FIELD_CHARS);
    CopyTextField(key.label, L"X");
    storeSettings(*settings);
    startMonitor();
    ASSERT_TRUE(keyboard.setActive(1));
    reloadMonitor();

    injectEvent(KBEVENT_MACROKEY_FIRST);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return program.runs() == 1; }, 10s)) << "the program did not run";
}

}  // namespace
}  // namespace monitortest
