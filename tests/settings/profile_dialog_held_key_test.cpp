// A key held down as a window comes or goes over the profile dialog: a file dialog that
// the key ended, or a message box that appeared while it was down. Until it is released
// the key acts nowhere, its auto-repeats included: they neither end the profile dialog
// nor close the box. Pressed again afterwards, it acts as usual.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kb_control_codes.h"
#include "profile_dialog_fixture.h"
#include "settings_program_fixture.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using namespace profiledialog;

bool SameBlock(const tagQ9_SETTINGINFO &a, const tagQ9_SETTINGINFO &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ProfileDialog, AKeyHeldAsAFileDialogEndsOrAMessageBoxAppearsActsOnlyWhenPressedAgain)
{
    const std::wstring importPath = std::wstring(kFolder) + L"held_import.Q9";
    const std::wstring exportPath = std::wstring(kFolder) + L"held_export.Q9";
    ::DeleteFileW(exportPath.c_str());
    Start();
    {
        tagQ9_PROFILEINFO imported = before.profiles[2];
        CopyTextField(imported.profileName, L"Imported");
        const auto *bytes = reinterpret_cast<const BYTE *>(&imported);
        WriteFileBytes(importPath, std::vector<BYTE>(bytes, bytes + sizeof imported));
    }

    struct Case {
        const char *name;
        std::function<void()> prepare;  // in the open profile dialog
        const POINT *opener;            // the button whose file dialog the key ends; nullptr: none
        const wchar_t *typed;           // typed into the file dialog first; nullptr: nothing
        const wchar_t *key;
        bool messageBox;                // the key ends the profile dialog, a message box appears
        std::function<void(const tagQ9_SETTINGINFO &)> whileOpen;  // after the release
        std::function<void(const tagQ9_SETTINGINFO &)> afterPress;  // after the next press
    };
    const POINT row2Program{kProgramX, kRowMiddle[1]}, row3Program{kProgramX, kRowMiddle[2]};
    const Case cases[] = {
        {"row 2's program chosen with Return", [] {}, &row2Program, L"C:\\windows\\notepad.exe", L"Return", false,
         [&](const tagQ9_SETTINGINFO &) {},
         [&](const tagQ9_SETTINGINFO &) {
             const tagQ9_SETTINGINFO after = storedSettings();
             EXPECT_EQ(Name(after.profiles[1].programName), L"notepad.exe");
             EXPECT_EQ(after.curProfile, 2);
         }},
        {"row 3's program cancelled with Escape", [&] { TypeName(2, L"Typed"); }, &row3Program, nullptr, L"Escape",
         false, [&](const tagQ9_SETTINGINFO &) { EXPECT_EQ(EditText(2), L"Typed"); },
         [&](const tagQ9_SETTINGINFO &at) { EXPECT_TRUE(SameBlock(storedSettings(), at)) << "not cancelled"; }},
        {"import chosen with Return", [&] { ClickRow(1, kLabelX); }, &kImport, importPath.c_str(), L"Return", false,
         [&](const tagQ9_SETTINGINFO &) { EXPECT_EQ(EditText(1), L"Imported"); },
         [&](const tagQ9_SETTINGINFO &) {
             const tagQ9_SETTINGINFO after = storedSettings();
             EXPECT_EQ(Name(after.profiles[0].profileName), L"Imported");
             EXPECT_EQ(after.curProfile, 1);
         }},
        {"export chosen with Return", [&] { ClickRow(3, kLabelX); }, &kExport, exportPath.c_str(), L"Return", false,
         [&](const tagQ9_SETTINGINFO &) {
             // Written by the dialog's thread after its file dialog has gone, maybe not yet.
             EXPECT_TRUE(PumpUntil([&] { return FileBytes(exportPath).size() == sizeof(tagQ9_PROFILEINFO); },
                                   std::chrono::seconds(10)));
         },
         [&](const tagQ9_SETTINGINFO &) { EXPECT_EQ(storedSettings().curProfile, 3); }},
        {"a refused write told while Return is down",
         [&] {
             TypeName(1, L"Refused");
             ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_SET_KEY_TABLE));
         },
         nullptr, nullptr, L"Return", true, [&](const tagQ9_SETTINGINFO &) {},
         [&](const tagQ9_SETTINGINFO &at) { EXPECT_TRUE(SameBlock(storedSettings(), at)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const tagQ9_SETTINGINFO at = storedSettings();
        clearLog();
        c.prepare();
        HWND held = dialog;
        if (c.opener) {
            Click(*c.opener);
            held = waitForDialog({window, dialog});
            ASSERT_NE(held, nullptr) << "no file dialog";
            PumpMessages(std::chrono::milliseconds(500));
            if (c.typed) {
                ASSERT_EQ(RunXdotool(FocusCommand(held) + L" key ctrl+a BackSpace type --delay 20 '" + c.typed + L"'"), 0);
            }
        }
        ASSERT_EQ(RunXdotool(FocusCommand(held) + L" " + HoldKeyCommand(c.key)), 0);
        PumpMessages(std::chrono::milliseconds(600));

        HWND next = dialog;  // the window the next press goes to
        if (c.messageBox) {
            EXPECT_FALSE(::IsWindowVisible(dialog)) << "the press did not end the profile dialog";
            next = waitForMessageBox(window, std::chrono::seconds(2));
            if (!next) {
                ADD_FAILURE() << "the repeats closed the message box";
                continue;
            }
        } else {
            EXPECT_FALSE(::IsWindowVisible(held)) << "the press did not end the file dialog";
            if (!::IsWindowVisible(dialog)) {
                ADD_FAILURE() << "the repeats ended the profile dialog";
                continue;
            }
            EXPECT_TRUE(SameBlock(storedSettings(), at)) << "the repeats stored the block";
            EXPECT_TRUE(requestCodes().empty()) << "the repeats reached the keyboard";
        }
        c.whileOpen(at);

        ASSERT_TRUE(TypeKeys(next, c.key));
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(next) || !::IsWindowVisible(next); }, std::chrono::seconds(8)))
            << "the key pressed again did not act";
        PumpMessages(std::chrono::milliseconds(600));
        c.afterPress(at);
    }
}

}  // namespace
}  // namespace testsupport
