// A settings window that stops answering while the monitor tells it of a profile switch:
// the macro keys go on working meanwhile, and the window still hears of the switch once
// it answers again.
#include <gtest/gtest.h>
#include <string>
#include "kb_control_codes.h"
#include "monitor_fixture.h"
#include "unique_handle.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// The window of monitor_unanswering_window_program, in a process of its own.
class UnansweringWindow {
public:
    explicit UnansweringWindow(const std::wstring &toldFile)
        : told_(toldFile), base_(L"Local\\q9-unanswering-" + std::to_wstring(::GetCurrentProcessId())),
          hanging_(::CreateEventW(nullptr, TRUE, FALSE, (base_ + L".hanging").c_str())),
          release_(::CreateEventW(nullptr, TRUE, FALSE, (base_ + L".release").c_str()))
    {
        ::DeleteFileW(told_.c_str());
        process_ = std::make_unique<testsupport::ChildProcess>(
            testsupport::TestsFolder() + L"monitor_unanswering_window_program.exe", L"\"" + told_ + L"\" " + base_);
        if (process_->started())
            window_ = testsupport::WaitForWindow(L"Unanswering settings window", L"MonitorTestUnanswering", 10s);
    }
    ~UnansweringWindow()
    {
        release();
        if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        if (!process_->wait(5s)) process_->terminate();
    }
    HWND window() const { return window_; }

    // Returns once the window has stopped taking messages.
    bool hang()
    {
        ::PostMessageW(window_, WM_APP, 0, 0);
        return ::WaitForSingleObject(hanging_.get(), 10000) == WAIT_OBJECT_0;
    }
    void release() { ::SetEvent(release_.get()); }

    // WM_SETTING_PROFILECHANGED handled so far.
    int told() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(told_.c_str(), GetFileExInfoStandard, &data)) return 0;
        return static_cast<int>(data.nFileSizeLow);
    }

private:
    std::wstring told_;
    std::wstring base_;
    classlib::UniqueHandle hanging_;
    classlib::UniqueHandle release_;
    std::unique_ptr<testsupport::ChildProcess> process_;
    HWND window_ = nullptr;
};

class UnansweringSettingsWindowTest : public MonitorProgramTest {
protected:
    void SetUp() override
    {
        MonitorProgramTest::SetUp();
        first = makeMarkProgram(L"g1 program.exe");
        second = makeMarkProgram(L"g2 program.exe");
    }

    // Profile `profile` has G1 and G2 run programs of their own.
    void storeRunKeys(tagQ9_SETTINGINFO &settings, int profile)
    {
        SetRunProgramKey(settings, profile, 0, first.path);
        SetRunProgramKey(settings, profile, 1, second.path);
        storeSettings(settings);
    }

    // Presses G1, G2, G1 while the window hangs: each press starts its program.
    void pressMacroKeysDuringTheHang(UnansweringWindow &window)
    {
        const struct {
            std::uint32_t event;
            int firstRuns, secondRuns;
        } presses[] = {{KBEVENT_MACROKEY_FIRST, 1, 0}, {KBEVENT_MACROKEY_FIRST + 1, 1, 1},
                       {KBEVENT_MACROKEY_FIRST, 2, 1}};
        for (const auto &press : presses) {
            SCOPED_TRACE("press up to G" + std::to_string(press.event - KBEVENT_MACROKEY_FIRST + 1) + ", runs " +
                         std::to_string(press.firstRuns) + " and " + std::to_string(press.secondRuns));
            ASSERT_TRUE(keyboard.inject(press.event));
            EXPECT_TRUE(testsupport::PumpUntil(
                [&] { return first.runs() == press.firstRuns && second.runs() == press.secondRuns; }, 10s))
                << "G1 ran " << first.runs() << " times, G2 " << second.runs();
            ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().event == 0; }, 5s));
        }
        EXPECT_EQ(window.told(), 0) << "the window answered though it hangs";
    }

    // Once it answers again the window handles the switch it was told of, once.
    void expectToldOnceAfterTheHang(UnansweringWindow &window)
    {
        window.release();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return window.told() >= 1; }, 10s))
            << "the window never heard of the switch";
        testsupport::PumpMessages(300ms);
        EXPECT_EQ(window.told(), 1);
    }

    MarkProgram first;
    MarkProgram second;
};

TEST_F(UnansweringSettingsWindowTest, MacroKeysWorkWhileItHangsAfterAProfileKey)
{
    auto settings = emptySettings();
    settings->curProfile = 2;
    storeRunKeys(*settings, 1);
    ASSERT_TRUE(keyboard.setActive(2));
    startMonitor();
    UnansweringWindow window(workFolder() + L"told");
    ASSERT_NE(window.window(), nullptr) << "the unanswering window did not appear";
    registerSettingsWindow(window.window());
    ASSERT_TRUE(window.hang());

    // Profile key 1: the monitor tells the hanging window of the switch.
    ASSERT_TRUE(keyboard.inject(KBEVENT_PROFILE_FIRST));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().event == 0; }, 5s));
    pressMacroKeysDuringTheHang(window);
    expectToldOnceAfterTheHang(window);
}

TEST_F(UnansweringSettingsWindowTest, MacroKeysWorkWhileItHangsAfterAnAutomaticSwitch)
{
    auto settings = emptySettings();
    settings->curProfile = 1;
    CopyTextField(settings->profiles[1].programName, L"game.exe");
    settings->profiles[1].autoSwitch = 1;
    storeRunKeys(*settings, 2);
    startMonitor();
    UnansweringWindow window(workFolder() + L"told");
    ASSERT_NE(window.window(), nullptr) << "the unanswering window did not appear";
    registerSettingsWindow(window.window());
    ASSERT_TRUE(window.hang());

    // The linked program comes to the front: the monitor switches and tells the window.
    testsupport::ChildProcess foreground(copyTestProgram(L"monitor_foreground_program.exe", L"game.exe"));
    ASSERT_TRUE(foreground.started());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return keyboardState().active == 2; }, 10s))
        << "the monitor did not switch to the linked program's profile";
    pressMacroKeysDuringTheHang(window);
    expectToldOnceAfterTheHang(window);
    const HWND front = testsupport::WaitForProcessWindow(foreground.id(), L"MonitorTestForeground", 1s);
    if (front) ::PostMessageW(front, WM_CLOSE, 0, 0);
    foreground.wait(5s);
}

}  // namespace
}  // namespace monitortest
