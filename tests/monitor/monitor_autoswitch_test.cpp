// Automatic switching with a real program in the foreground.
#include <gtest/gtest.h>
#include "case_name.h"
#include "kb_control_codes.h"
#include "monitor_fixture.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// One profile's link as the test stores it; an empty program with autoSwitch 0 leaves the profile
// unlinked.
struct Link {
    const wchar_t *program;
    int autoSwitch;
};

// links[p] goes to profiles[p], so links[0] is profile 1; the keyboard starts on activeProfile
// before the monitor runs.
struct SwitchCase {
    const char *what;
    const wchar_t *foregroundFile;
    std::uint8_t activeProfile;
    Link links[3];
    std::uint8_t finalProfile;  // the keyboard's active profile afterwards
    // Zero marks a case with no switch: the test then also expects no profile selection at all.
    int firstTickMessages;      // settings window told on the first switching tick
};
// Lets gtest print a failing parameter by its what text rather than as raw bytes.
void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.what; }

// The "three characters" case expects a linked three-letter name to switch nothing, while "abcd"
// does; in "last match wins" profiles 1 and 3 both name game.exe and the keyboard, on 2, ends on
// 3.
const SwitchCase kCases[] = {
    {"exact name in other case", L"Game.EXE", 1, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, 2, 1},
    {"substring", L"mygame.exe", 1, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, 2, 1},
    {"four characters", L"abcd.exe", 1, {{L"", 0}, {L"", 0}, {L"abcd", 1}}, 3, 1},
    {"three characters", L"abc.exe", 1, {{L"", 0}, {L"abc", 1}, {L"", 0}}, 1, 0},
    {"switch off", L"game.exe", 1, {{L"", 0}, {L"game.exe", 0}, {L"", 0}}, 1, 0},
    {"already current", L"game.exe", 2, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, 2, 0},
    {"last match wins", L"game.exe", 2, {{L"game.exe", 1}, {L"", 0}, {L"game.exe", 1}}, 3, 1},
};

class MonitorAutoSwitchTest : public MonitorProgramTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MonitorAutoSwitchTest, FollowsTheForegroundProgram)
{
    const SwitchCase &c = GetParam();
    auto settings = emptySettings();
    // Each of the three profile records takes its program name and flag.
    for (int p = 0; p < 3; ++p) {
        CopyTextField(settings->profiles[p].programName, c.links[p].program);
        settings->profiles[p].autoSwitch = c.links[p].autoSwitch;
    }
    storeSettings(*settings);
    // Set before the start so the monitor's first read of the active profile finds it.
    ASSERT_TRUE(keyboard.setActive(c.activeProfile));
    startMonitor();
    registerSettingsWindow(standIn.window());
    // Registration reloads the monitor; clearing the log afterwards leaves only what the
    // foreground program causes.
    clearLog();

    ASSERT_NO_FATAL_FAILURE(bringProgramToFront(c.foregroundFile));

    if (c.firstTickMessages > 0) {
        ASSERT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged >= c.firstTickMessages; }, 5s));
        EXPECT_EQ(keyboardState().active, c.finalProfile);
        EXPECT_EQ(keyboardState().mode, KB_MODE_REQUIRED);
        // The first five requests other than polls must be, in order, the mode read and set, the
        // select and activate of the new profile, and a read back of the active profile.
        const auto codes = requestsBesidesPolls();
        ASSERT_GE(codes.size(), 5u);
        EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + 5),
                  (std::vector<std::uint32_t>{IOCTL_KB_GET_MODE, IOCTL_KB_SET_MODE, IOCTL_KB_SELECT_PROFILE,
                                              IOCTL_KB_ACTIVATE_PROFILE, IOCTL_KB_GET_ACTIVE_PROFILE}));
    }
    // Later ticks with the same program in front must neither switch again nor tell the settings
    // window again.
    const int told = standIn.profileChanged;
    testsupport::PumpMessages(1600ms);  // two more ticks
    EXPECT_EQ(keyboardState().active, c.finalProfile);
    EXPECT_EQ(standIn.profileChanged, told) << "a current profile is left alone";
    if (c.firstTickMessages == 0) {
        EXPECT_EQ(countRequests(IOCTL_KB_SELECT_PROFILE), 0u);
    }
}

// Runs the test once for each entry of kCases.
INSTANTIATE_TEST_SUITE_P(Cases, MonitorAutoSwitchTest, ::testing::ValuesIn(kCases), testsupport::CaseName<SwitchCase>);

TEST_F(MonitorProgramTest, TwoProfilesLinkedToTheProgramInFrontMakeOneSwitchToTheLater)
{
    // Profile 1, the keyboard's, matches as well as profile 3: the keyboard goes to 3
    // once and stays there, without passing through 1 again on later ticks.
    auto settings = emptySettings();
    // Indexes 0 and 2 are profiles 1 and 3.
    for (int p : {0, 2}) {
        CopyTextField(settings->profiles[p].programName, L"game.exe");
        settings->profiles[p].autoSwitch = 1;
    }
    storeSettings(*settings);
    ASSERT_TRUE(keyboard.setActive(1));
    startMonitor();
    registerSettingsWindow(standIn.window());
    clearLog();

    ASSERT_NO_FATAL_FAILURE(bringProgramToFront(L"game.exe"));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged >= 1; }, 5s));
    testsupport::PumpMessages(3000ms);  // four more ticks with the program in front
    // Checked so the later ticks are known to have seen the program in front.
    ASSERT_EQ(::GetForegroundWindow(), foregroundWindow) << "the program left the foreground";

    std::vector<std::vector<std::uint8_t>> selected, activated;
    // Each select and activate request's input bytes; exactly one of each, holding profile 3, is
    // expected.
    for (const auto &r : requestLog()) {
        if (r.code == IOCTL_KB_SELECT_PROFILE) selected.push_back(r.input);
        if (r.code == IOCTL_KB_ACTIVATE_PROFILE) activated.push_back(r.input);
    }
    const std::vector<std::vector<std::uint8_t>> once3{{3}};
    EXPECT_EQ(selected, once3);
    EXPECT_EQ(activated, once3);
    EXPECT_EQ(standIn.profileChanged, 1) << "the settings window reads back once";
    EXPECT_EQ(keyboardState().active, 3);
}

TEST_F(MonitorProgramTest, NoAutomaticSwitchWhileNoProfileIsCurrent)
{
    auto settings = emptySettings();
    CopyTextField(settings->profiles[1].programName, L"game.exe");
    settings->profiles[1].autoSwitch = 1;
    storeSettings(*settings);
    // Makes the active-profile read of the start-up fail.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE));
    startMonitor();
    registerSettingsWindow(standIn.window());
    // The registration's reload read profile 1; this one cannot.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_ACTIVE_PROFILE));
    // This reload's read fails too, leaving the monitor with no current profile.
    reloadMonitor();
    // The registration's reload found the keyboard on a profile the stored block does
    // not name, and may have said so; only a switch would tell more.
    const int toldBefore = standIn.profileChanged;

    testsupport::ChildProcess foreground(copyTestProgram(L"monitor_foreground_program.exe", L"game.exe"));
    HWND window = testsupport::WaitForProcessWindow(foreground.id(), L"MonitorTestForeground", 10s);
    ASSERT_NE(window, nullptr) << "the program's window did not appear: " << foreground.state();
    // About two switching ticks with game.exe in front; a switch would show as a select request or
    // a notification.
    testsupport::PumpMessages(1600ms);
    EXPECT_EQ(standIn.profileChanged, toldBefore);
    EXPECT_EQ(countRequests(IOCTL_KB_SELECT_PROFILE), 0u);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    foreground.wait(5s);
}

}  // namespace
}  // namespace monitortest
