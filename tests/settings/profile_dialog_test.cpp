// The profile dialog in the real Q9Setting.exe, opened from the main window's profile
// button and driven with real clicks and typing: names, linked programs, switches,
// export and import through the system's file dialogs, and what reaches the keyboard,
// the registry and the main window afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kb_control_codes.h"
#include "profile_dialog_fixture.h"
#include "settings_program_fixture.h"
#include "shared_names.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;
using skintest::Picture;

TEST_F(ProfileDialog, OpensFromTheProfileButtonOverTheMainWindowInItsSkin)
{
    Start();
    Open();
    CRect frame;
    ::GetWindowRect(dialog, &frame);
    EXPECT_EQ(frame, CRect(kDialogOrigin.x, kDialogOrigin.y, kDialogOrigin.x + sheetNormal->width(),
                           kDialogOrigin.y + sheetNormal->height()));
    auto shot = DialogShowing(L"profile_dialog_open", {{sheetNormal.get(), CRect(0, 30, 600, 68)},
                                                        {sheetNormal.get(), kLabelRect[1]},
                                                        {sheetDown.get(), kLabelRect[0]}});
    ASSERT_TRUE(shot->loaded());
    // The background and the rows that are not selected show the normal picture; the
    // selected row (the current profile, 1) its pressed one.
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetNormal, CRect(0, 30, 600, 68)), 0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetNormal, kLabelRect[1]), 0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, kLabelRect[0]), 0);
    EXPECT_GT(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetNormal, kLabelRect[0]), 100);

    // A click on row 3 moves the selection there.
    ClickRow(3, kLabelX);
    shot = DialogShowing(L"profile_dialog_row3", {{sheetNormal.get(), kLabelRect[0]}, {sheetDown.get(), kLabelRect[2]}});
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetNormal, kLabelRect[0]), 0);
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, kLabelRect[2]), 0);
}

// Every way out but OK discards what was typed, toggled and chosen.
TEST_F(ProfileDialog, CancelCloseAndEscapeChangeNothing)
{
    Start();
    const POINT *closers[] = {&kCancel, &kClose, nullptr};
    for (const POINT *closer : closers) {
        SCOPED_TRACE(closer ? "button" : "Escape");
        Open();
        TypeName(2, L"Discarded");
        ClickRow(3, kSwitchX);
        clearLog();
        if (closer) {
            Click(*closer);
        } else {
            ASSERT_TRUE(TypeKeys(dialog, L"Escape"));
        }
        WaitClosed();
        EXPECT_TRUE(requestCodes().empty());
        const tagQ9_SETTINGINFO after = storedSettings();
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
    }
}

TEST_F(ProfileDialog, NamesGoToTheRegistryAndOnlyTheSelectedProfileToTheKeyboard)
{
    Start();
    auto mainBefore = MainWindowDrawn(L"profile_main_before");
    Open();
    TypeName(2, L"Racing");
    TypeName(1, L"Work");  // also selects row 1 again
    clearLog();
    monitor->clear();
    Click(kOk);
    WaitClosed();
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    const auto log = requestLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1].input, std::vector<std::uint8_t>{1});
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Name(after.profiles[0].profileName), L"Work");
    EXPECT_EQ(Name(after.profiles[1].profileName), L"Racing");
    EXPECT_EQ(after.curProfile, 1);
    EXPECT_EQ(std::memcmp(after.profiles[0].keyTable, before.profiles[0].keyTable, 640), 0);
    EXPECT_TRUE(waitForMonitorMessages(1));
    EXPECT_FALSE(monitor->receivedOf(WM_MON_RELOADSETTING).empty());
    // The profile line shows the new name.
    auto mainAfter = skintest::ScreenshotShowing(L"profile_main_after_rename", [&](const Picture &s) {
        return skintest::DifferingPixels(s, 0, 0, *mainBefore, CRect(203, 353, 701, 381)) > 20;
    });
    EXPECT_GT(skintest::DifferingPixels(*mainAfter, 0, 0, *mainBefore, CRect(203, 353, 701, 381)), 20);
    EXPECT_EQ(skintest::DifferingPixels(*mainAfter, 0, 0, *mainBefore, CRect(0, 30, 736, 340)), 0);
}

TEST_F(ProfileDialog, EnterInANameEditEndsLikeOk)
{
    Start();
    Open();
    TypeName(3, L"Typed");
    ASSERT_TRUE(TypeKeys(dialog, L"Return"));
    WaitClosed();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Name(after.profiles[2].profileName), L"Typed");
    EXPECT_EQ(after.curProfile, 3);
}

TEST_F(ProfileDialog, AnotherRowAloneOnlyActivatesItsProfile)
{
    Start();
    Open();
    ClickRow(3, kLabelX);
    clearLog();
    Click(kOk);
    WaitClosed();
    std::vector<std::uint32_t> expected{IOCTL_KB_GET_MODE, IOCTL_KB_SELECT_PROFILE, IOCTL_KB_ACTIVATE_PROFILE};
    const auto back = readBackCodes(false);
    expected.insert(expected.end(), back.begin(), back.end());
    EXPECT_EQ(requestCodes(), expected);
    EXPECT_EQ(keyboardState().active, 3);
    EXPECT_EQ(storedSettings().curProfile, 3);
}

TEST_F(ProfileDialog, ProgramAndSwitchOfARow)
{
    Start();
    Open();
    ChooseFile({kProgramX, kRowMiddle[1]}, L"C:\\windows\\notepad.exe");
    ClickRow(2, kSwitchX);
    EXPECT_EQ(EditText(2), L"");
    // The switch of the selected row, now on, shows its pressed picture.
    auto shot = DialogShowing(L"profile_dialog_program", {{sheetDown.get(), CRect(522, 97, 544, 122)}});
    ASSERT_TRUE(shot->loaded());
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, CRect(522, 97, 544, 122)), 0);
    Click(kOk);
    WaitClosed();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Name(after.profiles[1].programName), L"notepad.exe");
    EXPECT_EQ(after.profiles[1].autoSwitch, 1);
    EXPECT_EQ(after.curProfile, 2);
    EXPECT_EQ(keyboardState().active, 2);
}

TEST_F(ProfileDialog, ExportThenImportIntoAnotherRowCarriesTheRecordByteForByte)
{
    Start();
    const std::wstring path = std::wstring(kFolder) + L"roundtrip.Q9";
    ::DeleteFileW(path.c_str());
    Open();
    TypeName(1, L"Exported");
    ChooseFile(kExport, path);
    const std::vector<BYTE> file = FileBytes(path);
    ASSERT_EQ(file.size(), sizeof(tagQ9_PROFILEINFO));
    tagQ9_PROFILEINFO expected = before.profiles[0];
    CopyTextField(expected.profileName, L"Exported");
    EXPECT_EQ(std::memcmp(file.data(), &expected, file.size()), 0);
    Click(kCancel);  // the exported file stays; the dialog's copy is dropped
    WaitClosed();
    EXPECT_EQ(Name(storedSettings().profiles[0].profileName), L"");

    Open();
    ClickRow(2, kLabelX);
    ChooseFile(kImport, path);
    EXPECT_EQ(EditText(2), L"Exported");
    clearLog();
    Click(kOk);
    WaitClosed();
    EXPECT_EQ(requestCodes(), writeAndReadBackCodes());
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(&after.profiles[1], file.data(), file.size()), 0);
    EXPECT_EQ(after.curProfile, 2);
    const KBSIM_STATE state = keyboardState();
    EXPECT_EQ(state.active, 2);
    EXPECT_EQ(std::memcmp(state.profiles[1].keyTable, expected.keyTable, 640), 0);
    EXPECT_EQ(state.profiles[1].macroData[0], 0x01);
}

// A longer file gives its first record, with its texts ended inside their fields. (A cut
// or empty one is refused and reported: profile_dialog_files_test.cpp.)
TEST_F(ProfileDialog, ImportOfALongerFileTakesItsFirstRecord)
{
    Start();
    const std::wstring longPath = std::wstring(kFolder) + L"long.Q9";
    std::vector<BYTE> longFile(20000, 0x41);  // every text full of 'A' without an end
    tagQ9_PROFILEINFO record = before.profiles[2];
    std::memcpy(longFile.data(), &record, offsetof(tagQ9_PROFILEINFO, profileName));
    WriteFileBytes(longPath, longFile);

    Open();
    ClickRow(3, kLabelX);
    ChooseFile(kImport, longPath);
    EXPECT_EQ(EditText(3), std::wstring(TEXT_FIELD_CHARS - 1, L'\x4141'));
    Click(kOk);
    WaitClosed();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(after.profiles[2].keyTable, record.keyTable, 640), 0);
    EXPECT_EQ(after.profiles[2].profileName[TEXT_FIELD_CHARS - 1], L'\0');
    EXPECT_EQ(after.profiles[2].programName[TEXT_FIELD_CHARS - 1], L'\0');
    EXPECT_EQ(after.profiles[2].profileName[0], L'\x4141');
    EXPECT_EQ(after.profiles[2].autoSwitch, 0x41414141);
}

// Once the field is full the edit scrolls: every letter typed is kept, wide or narrow,
// up to the 259 that the record holds.
TEST_F(ProfileDialog, ANameWiderThanItsFieldKeepsEveryLetterUpToTheRecordsLength)
{
    Start();
    Open();
    const std::wstring wide = L"Weekend Strategy Games WMWMWMWMWM";
    TypeName(2, wide);
    EXPECT_EQ(EditText(2), wide);

    std::wstring tooLong;
    while (tooLong.size() < TEXT_FIELD_CHARS + 2) tooLong += L"Wide Names Mm ";
    tooLong.resize(TEXT_FIELD_CHARS + 2);  // three more than the record holds
    ClickRow(3, kNameX);
    ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" type --delay 12 '" + tooLong + L"'"), 0);
    PumpMessages(std::chrono::milliseconds(300));
    const std::wstring kept = tooLong.substr(0, TEXT_FIELD_CHARS - 1);
    EXPECT_EQ(EditText(3), kept);

    Click(kOk);
    WaitClosed();
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Name(after.profiles[1].profileName), wide);
    EXPECT_EQ(Name(after.profiles[2].profileName), kept);
}

// The keyboard refuses the write: the registry, the keyboard's tables and the main
// window's block stay as before the dialog, its current profile included, and the user
// is told.
TEST_F(ProfileDialog, AFailedKeyboardWriteKeepsEverythingAsItWas)
{
    Start();
    const KBSIM_STATE keyboardBefore = keyboardState();
    Open();
    TypeName(2, L"Lost");
    ClickRow(2, kLabelX);
    clearLog();  // (a reset: it would drop the failure)
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE));
    Click(kOk);
    WaitClosed();
    EXPECT_TRUE(closeMainWindowMessage(std::chrono::seconds(8)).has_value()) << "the refusal was not told";
    EXPECT_TRUE(LogHas(IOCTL_KB_SET_KEY_TABLE));
    EXPECT_FALSE(LogHas(IOCTL_KB_GET_KEY_TABLE));  // no read-back after the failure
    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
    const KBSIM_STATE keyboardAfter = keyboardState();
    EXPECT_EQ(std::memcmp(keyboardAfter.profiles, keyboardBefore.profiles, sizeof keyboardAfter.profiles), 0);

    // The block went back whole: the dialog shows the old name and profile 1 selected.
    Open();
    EXPECT_EQ(EditText(2), L"");
    auto shot = DialogShowing(L"profile_dialog_after_failure", {{sheetDown.get(), kLabelRect[0]}});
    EXPECT_EQ(skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, kLabelRect[0]), 0);
    Click(kCancel);
    WaitClosed();
}

}  // namespace
}  // namespace testsupport
