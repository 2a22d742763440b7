// The system's file dialogs in the real Q9Setting.exe are modal to the dialog that opens
// them: while one is up, clicks on its opener do nothing, and what the user then chooses
// lands where the opener stood when the file dialog opened.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout_rects.h"
#include "macro_layout.h"
#include "main_window_layout.h"
#include "settings_program_fixture.h"
#include "skin_screen.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {
namespace {

using skintest::Picture;
using skintest::ToCRect;

// The profile dialog, in its client pixels.
constexpr POINT kProfileButton = {450, 367};  // in the main window
constexpr int kRowMiddle[3] = {83, 109, 136};
constexpr int kLabelX = 95, kProgramX = 427;
constexpr POINT kImport = {84, 219}, kExport = {192, 219}, kProfileOk = {471, 260};
const CRect kLabelRect[3] = {{27, 71, 163, 96}, {27, 97, 163, 122}, {27, 123, 163, 149}};

std::wstring Field(const wchar_t (&field)[TEXT_FIELD_CHARS]) { return std::wstring(field, ::wcsnlen(field, TEXT_FIELD_CHARS)); }

class FileDialogOwner : public SettingsProgramTest {
protected:
    void Start()
    {
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(std::chrono::milliseconds(500));
    }

    // Clicks `opener` at `p` (client pixels) and waits for the file dialog it opens.
    HWND OpenFileDialog(HWND opener, POINT p)
    {
        EXPECT_TRUE(ClickWindow(opener, p.x, p.y));
        HWND files = waitForDialog({window, opener});
        EXPECT_NE(files, nullptr) << "no file dialog";
        PumpMessages(std::chrono::milliseconds(500));
        return files;
    }
    // The file dialog moved off `p` of `opener`, so that a click there reaches the opener.
    void MoveOffPoint(HWND files, HWND opener, POINT p)
    {
        POINT screen = p;
        ::ClientToScreen(opener, &screen);
        CRect frame;
        ::GetWindowRect(files, &frame);
        const int x = screen.x + 40 + frame.Width() <= ::GetSystemMetrics(SM_CXSCREEN) ? screen.x + 40
                                                                                          : screen.x - 40 - frame.Width();
        ::SetWindowPos(files, nullptr, x, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpUntil([&] {
            CRect now;
            ::GetWindowRect(files, &now);
            return !now.PtInRect(screen);
        }, std::chrono::seconds(3));
        CRect now;
        ::GetWindowRect(files, &now);
        EXPECT_FALSE(now.PtInRect(screen)) << "the file dialog still covers the point";
    }
    // A click on the opener while the file dialog is up.
    void ClickBeside(HWND files, HWND opener, POINT p)
    {
        MoveOffPoint(files, opener, p);
        ASSERT_TRUE(ClickWindow(opener, p.x, p.y));
        PumpMessages(std::chrono::milliseconds(500));
    }
    // What a modal file dialog shows while it is up.
    void ExpectModalTo(HWND files, HWND opener)
    {
        EXPECT_EQ(::GetWindow(files, GW_OWNER), opener);
        EXPECT_FALSE(::IsWindowEnabled(opener));
        EXPECT_FALSE(::IsWindowEnabled(window));
    }
    void Cancel(HWND files)
    {
        CRect cancel;
        ASSERT_TRUE(::GetWindowRect(::GetDlgItem(files, IDCANCEL), &cancel));
        const CPoint c = cancel.CenterPoint();
        ASSERT_EQ(RunXdotool(L"mousemove --sync " + std::to_wstring(c.x) + L" " + std::to_wstring(c.y) + L" click 1"), 0);
        WaitGone(files);
    }
    void Choose(HWND files, const std::wstring &path)
    {
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key End shift+Home BackSpace type --delay 20 '" + path + L"'"), 0);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        WaitGone(files);
    }
    void WaitGone(HWND w)
    {
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(w) || !::IsWindowVisible(w); }, std::chrono::seconds(8)));
        PumpMessages(std::chrono::milliseconds(400));
    }

    // The row the profile dialog shows selected (its label in the pressed picture), once
    // it shows `expected`; when it does not within 10 s, the row it shows then.
    int SelectedRow(HWND profileDialog, const wchar_t *shotName, int expected)
    {
        EXPECT_EQ(RunXdotool(L"mousemove 5 5 sleep 0.2"), 0);
        PumpMessages(std::chrono::milliseconds(300));
        const Picture down(skintest::SkinsFolder() + L"ProfileMenu\\ProfileMunu_d.jpg");
        EXPECT_TRUE(down.loaded());
        CRect frame;
        ::GetWindowRect(profileDialog, &frame);
        auto shown = [&](const Picture &shot) {
            int selected = 0;
            for (int row = 1; row <= 3; ++row)
                if (skintest::DifferingPixels(shot, frame.left, frame.top, down, kLabelRect[row - 1]) == 0) selected = row;
            return selected;
        };
        auto shot = skintest::ScreenshotShowing(shotName, [&](const Picture &s) { return shown(s) == expected; });
        EXPECT_TRUE(shot->loaded());
        return shot->loaded() ? shown(*shot) : 0;
    }
};

// The macro-key dialog's OK does nothing while its program chooser is up: the record is
// saved only once a program has been chosen, and then with that program.
TEST_F(FileDialogOwner, TheMacroKeyDialogWaitsForItsProgramChooser)
{
    wchar_t full[MAX_PATH] = {};
    ASSERT_GT(::GetFullPathNameW((DistFolder() + L"Q9Setting.exe").c_str(), MAX_PATH, full, nullptr), 0u);
    Start();
    HWND dialog = clickForDialog(ToCRect(FixedButtonLayout[FIXED_G1].rect).CenterPoint());
    ASSERT_NE(dialog, nullptr);
    const CPoint program = ToCRect(MacroButtonLayout[MACRO_BTN_PROGRAM]).CenterPoint();
    const CPoint ok = ToCRect(MacroButtonLayout[MACRO_BTN_OK]).CenterPoint();

    HWND files = OpenFileDialog(dialog, program);
    ASSERT_NE(files, nullptr);
    ExpectModalTo(files, dialog);
    ClickBeside(files, dialog, ok);
    EXPECT_TRUE(::IsWindowVisible(dialog)) << "OK ended the dialog under its file dialog";
    EXPECT_TRUE(requestCodes().empty());
    Choose(files, full);

    // The dialog takes clicks again, and its OK now saves the program chosen.
    EXPECT_TRUE(::IsWindowEnabled(dialog));
    ASSERT_EQ(RunXdotool(L"mousemove 5 5"), 0);  // the pointer still stands on OK
    ASSERT_TRUE(ClickWindow(dialog, ok.x, ok.y));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, std::chrono::seconds(5)));
    PumpUntil([&] { return requestCodes().size() >= writeAndReadBackCodes().size(); }, std::chrono::seconds(3));
    const tagQ9_SETTINGINFO after = storedSettings();
    const tagQ9_KEYFUNCINFO &record = after.profiles[after.curProfile - 1].keyFuncs[0];
    EXPECT_EQ(record.funcMode, MACROKEY_MODE_RUNPROGRAM);
    EXPECT_EQ(Field(record.programFile), L"Q9Setting.exe");
    EXPECT_EQ(Field(record.label), L"Q9Setting.exe");
}

// Each of the profile dialog's file dialogs: while it is up, a click on row 3 does not
// select that row; once it has ended, the same click does.
TEST_F(FileDialogOwner, TheProfileDialogsFileDialogsKeepItsSelection)
{
    struct Case {
        const char *name;
        POINT opener;
    };
    const Case cases[] = {
        {"import", kImport},
        {"export", kExport},
        {"program of row 1", {kProgramX, kRowMiddle[0]}},
    };
    Start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ClickWindow(window, kProfileButton.x, kProfileButton.y));
        HWND dialog = waitForDialog({window});
        ASSERT_NE(dialog, nullptr);
        PumpMessages(std::chrono::milliseconds(500));
        ASSERT_EQ(SelectedRow(dialog, L"file_owner_profile_open", 1), 1);

        HWND files = OpenFileDialog(dialog, c.opener);
        ASSERT_NE(files, nullptr);
        ExpectModalTo(files, dialog);
        ClickBeside(files, dialog, {kLabelX, kRowMiddle[2]});
        Cancel(files);
        EXPECT_TRUE(::IsWindowEnabled(dialog));
        EXPECT_EQ(SelectedRow(dialog, L"file_owner_profile_after", 1), 1);

        ASSERT_TRUE(ClickWindow(dialog, kLabelX, kRowMiddle[2]));
        PumpMessages(std::chrono::milliseconds(300));
        EXPECT_EQ(SelectedRow(dialog, L"file_owner_profile_row3", 3), 3);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        WaitGone(dialog);
    }
}

// An import goes into the row that was selected when its file dialog opened (row 1),
// even after a click on row 3 beside the Open window.
TEST_F(FileDialogOwner, AnImportLandsInTheRowSelectedWhenItsFileDialogOpened)
{
    Start();
    const std::wstring folder = L"C:\\q9profiles\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"owner.Q9";
    tagQ9_PROFILEINFO record = storedSettings().profiles[0];
    CopyTextField(record.profileName, L"Imported");
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, &record, sizeof record, &written, nullptr));
    ::CloseHandle(file);

    ASSERT_TRUE(ClickWindow(window, kProfileButton.x, kProfileButton.y));
    HWND dialog = waitForDialog({window});
    ASSERT_NE(dialog, nullptr);
    PumpMessages(std::chrono::milliseconds(500));
    HWND files = OpenFileDialog(dialog, kImport);
    ASSERT_NE(files, nullptr);
    ClickBeside(files, dialog, {kLabelX, kRowMiddle[2]});
    Choose(files, path);
    ASSERT_TRUE(ClickWindow(dialog, kProfileOk.x, kProfileOk.y));
    WaitGone(dialog);
    PumpUntil([&] { return requestCodes().size() >= writeAndReadBackCodes().size(); }, std::chrono::seconds(3));

    const tagQ9_SETTINGINFO after = storedSettings();
    EXPECT_EQ(Field(after.profiles[0].profileName), L"Imported");
    EXPECT_EQ(Field(after.profiles[2].profileName), L"");
    EXPECT_EQ(after.curProfile, 1);
    EXPECT_EQ(keyboardState().active, 1);
}

}  // namespace
}  // namespace testsupport
