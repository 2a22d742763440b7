// The automatic-switch rule: which profiles a foreground module name switches to.
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "auto_switch.h"
#include "case_name.h"
#include "test_process.h"

namespace {

// One profile's program-name text and its autoSwitch flag.
struct Link {
    const wchar_t *program;
    int autoSwitch;
};

// curProfile counts profiles from 1 while links index them from 0: links[1] matching makes the
// switch {2}, as in the first case.
struct RuleCase {
    const char *what;
    std::uint8_t curProfile;
    Link links[3];
    const wchar_t *module;
    std::vector<int> switches;  // profiles made current, in order
};
// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const RuleCase &c, std::ostream *os) { *os << c.what; }

// Traces: "last match wins" has links 0 and 2 matching with profile 2 current, so one switch to 3;
// "earlier match current" still switches to 3. "unknown process" matches because "<unknown>"
// contains "unknown", and empty links never match even with autoSwitch set.
const RuleCase kCases[] = {
    {"exact name, other case", 1, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, L"Game.EXE", {2}},
    {"substring", 1, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, L"mygame.exe", {2}},
    {"upper-case link", 1, {{L"", 0}, {L"GAME.EXE", 1}, {L"", 0}}, L"game.exe", {2}},
    {"three characters never match", 1, {{L"", 0}, {L"abc", 1}, {L"", 0}}, L"abc.exe", {}},
    {"four characters match", 1, {{L"", 0}, {L"abcd", 1}, {L"", 0}}, L"abcd.exe", {2}},
    {"already current", 2, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, L"game.exe", {}},
    {"switch off", 1, {{L"", 0}, {L"game.exe", 0}, {L"", 0}}, L"game.exe", {}},
    {"no profile current", 0, {{L"game.exe", 1}, {L"game.exe", 1}, {L"game.exe", 1}}, L"game.exe", {}},
    {"profile number out of range", 4, {{L"game.exe", 1}, {L"", 0}, {L"", 0}}, L"game.exe", {}},
    // Several matches: one switch, to the last of them, and none when it is current.
    {"last match wins", 2, {{L"game.exe", 1}, {L"", 0}, {L"game.exe", 1}}, L"game.exe", {3}},
    {"earlier match current", 1, {{L"game.exe", 1}, {L"", 0}, {L"game.exe", 1}}, L"game.exe", {3}},
    {"last match already current", 3, {{L"game.exe", 1}, {L"", 0}, {L"game.exe", 1}}, L"game.exe", {}},
    {"later match switched off", 1, {{L"", 0}, {L"game.exe", 1}, {L"game.exe", 0}}, L"game.exe", {2}},
    {"no match", 1, {{L"", 0}, {L"game.exe", 1}, {L"", 0}}, L"notepad.exe", {}},
    {"unknown process", 1, {{L"", 0}, {L"unknown", 1}, {L"", 0}}, L"<unknown>", {2}},
    {"empty link", 1, {{L"", 1}, {L"", 1}, {L"", 1}}, L"game.exe", {}},
};

class AutoSwitchRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(AutoSwitchRuleTest, SwitchesAsTheRuleSays)
{
    const RuleCase &c = GetParam();
    // make_unique value-initializes, so every field a case does not set starts at zero.
    auto settings = std::make_unique<tagQ9_SETTINGINFO>();
    settings->curProfile = c.curProfile;
    for (int p = 0; p < 3; ++p) {
        CopyTextField(settings->profiles[p].programName, c.links[p].program);
        settings->profiles[p].autoSwitch = c.links[p].autoSwitch;
    }
    std::vector<int> switches;
    // The callback only records each profile number it is handed, in order, leaving curProfile
    // unchanged.
    SwitchProfileForModule(*settings, c.module, [&](std::uint8_t p) { switches.push_back(p); });
    EXPECT_EQ(switches, c.switches) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoSwitchRuleTest, ::testing::ValuesIn(kCases), testsupport::CaseName<RuleCase>);

TEST(AutoSwitchRule, ASwitchThatTheKeyboardRefusesStopsLaterProfiles)
{
    // The switch takes the keyboard's answer as current; a keyboard answering 0 names no
    // profile, and the rest of the tick does nothing.
    auto settings = std::make_unique<tagQ9_SETTINGINFO>();
    // Profiles 1 and 2 both match and profile 3 is current, so without the refusal two switches
    // could follow.
    settings->curProfile = 3;
    for (int p = 0; p < 2; ++p) {
        CopyTextField(settings->profiles[p].programName, L"game.exe");
        settings->profiles[p].autoSwitch = 1;
    }
    int calls = 0;
    SwitchProfileForModule(*settings, L"game.exe", [&](std::uint8_t) {
        ++calls;
        // The refusal is simulated by setting curProfile to 0, after which no later profile may be
        // switched to.
        settings->curProfile = 0;
    });
    EXPECT_EQ(calls, 1);
}

TEST(AutoSwitchRule, UnterminatedLinkIsReadOnlyToTheFieldsEnd)
{
    auto settings = std::make_unique<tagQ9_SETTINGINFO>();
    settings->curProfile = 1;
    // Filling the whole field with 'x' leaves it without a terminating zero.
    std::fill(std::begin(settings->profiles[2].programName), std::end(settings->profiles[2].programName), L'x');
    settings->profiles[2].autoSwitch = 1;
    std::wstring module(TEXT_FIELD_CHARS, L'x');
    int calls = 0;
    // One call shows the link was compared over exactly the field's length; reading past the field
    // would meet other data and could not be relied on to match.
    SwitchProfileForModule(*settings, module, [&](std::uint8_t) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(ProcessModuleName, NamesTheExecutableOfARunningProcess)
{
    testsupport::ChildProcess child(testsupport::TestsFolder() + L"monitor_foreground_program.exe", L"--hidden");
    ASSERT_TRUE(child.started());
    // A process that is still loading has no module list yet.
    std::wstring name;
    // Asks again for up to 5 s until the name is no longer "<unknown>".
    testsupport::PumpUntil([&] { return (name = GetProcessModuleName(child.id())) != L"<unknown>"; },
                           std::chrono::seconds(5));
    // Lower-cased because the case of the returned name is not fixed.
    EXPECT_EQ(LowerCase(name), L"monitor_foreground_program.exe");
    EXPECT_EQ(GetProcessModuleName(::GetCurrentProcessId()), L"monitor_auto_switch_rule_test.exe");
}

TEST(ProcessModuleName, UnknownForAProcessThatDoesNotExist)
{
    // The missing process yields the same "<unknown>" text that a link named "unknown" matches in
    // the rule cases.
    EXPECT_EQ(GetProcessModuleName(0xFFFFFFF0u), L"<unknown>");
}

}  // namespace
