// The profile dialog of the real Q9Setting.exe, opened from the main window's profile
// button and driven with real clicks and typing.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_command.h"
#include "host_path.h"
#include "kb_control_codes.h"
#include "settings_program_fixture.h"
#include "skin_screen.h"
#include "xdotool_input.h"

namespace testsupport {
namespace profiledialog {

using skintest::Picture;

// Where things are, in the dialog's client pixels.
constexpr POINT kProfileButton = {450, 367};  // in the main window
constexpr POINT kDialogOrigin = {100, 93};
constexpr int kRowMiddle[3] = {83, 109, 136};
constexpr int kLabelX = 95, kNameX = 247, kProgramX = 427, kSwitchX = 533;
constexpr POINT kImport = {84, 219}, kExport = {192, 219}, kOk = {471, 260}, kCancel = {557, 260},
                kClose = {582, 13};
const CRect kLabelRect[3] = {{27, 71, 163, 96}, {27, 97, 163, 122}, {27, 123, 163, 149}};

const wchar_t *const kFolder = L"C:\\q9profiles\\";

inline std::vector<BYTE> FileBytes(const std::wstring &path)
{
    std::vector<BYTE> bytes;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    BYTE buffer[4096];
    DWORD count = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count) bytes.insert(bytes.end(), buffer, buffer + count);
    ::CloseHandle(file);
    return bytes;
}

inline void WriteFileBytes(const std::wstring &path, const std::vector<BYTE> &bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr));
    ::CloseHandle(file);
}

inline std::wstring Name(const wchar_t (&field)[TEXT_FIELD_CHARS]) { return std::wstring(field, ::wcsnlen(field, TEXT_FIELD_CHARS)); }

class ProfileDialog : public SettingsProgramTest {
protected:
    void SetUp() override
    {
        SettingsProgramTest::SetUp();
        // Every test starts from an empty folder: a file an earlier test of the session
        // left there (or the same test, run again) would bring the file dialog's
        // question whether to replace it. It is removed from the host side, which removes
        // the host links some tests leave there, not what they point to.
        const std::string folder = UnixPath(std::wstring(kFolder, std::wcslen(kFolder) - 1));  // no backslash
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(RunHostCommand("rm -rf " + ShellQuoted(folder)));
        ASSERT_TRUE(::CreateDirectoryW(kFolder, nullptr)) << "error " << ::GetLastError();
        const std::wstring skins = skintest::SkinsFolder() + L"ProfileMenu\\";
        sheetNormal = std::make_unique<Picture>(skins + L"ProfileMunu_n.jpg");
        sheetDown = std::make_unique<Picture>(skins + L"ProfileMunu_d.jpg");
        ASSERT_TRUE(sheetNormal->loaded() && sheetDown->loaded());
    }

    // Gives profile 1 on the keyboard a changed key, then starts the program.
    void Start()
    {
        KBSIM_STATE state = keyboardState();
        state.profiles[0].keyTable[4 * 10 + 1] ^= 0x5A;
        state.profiles[0].macroData[0] = 0x01;
        setKeyboardState(state);
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.2"), 0);
        startRunningWithMonitor();
        PumpMessages(std::chrono::milliseconds(800));
        before = storedSettings();
    }


    void Open()
    {
        ASSERT_TRUE(ClickWindow(window, kProfileButton.x, kProfileButton.y));
        dialog = waitForDialog({window});
        ASSERT_NE(dialog, nullptr);
        PumpMessages(std::chrono::milliseconds(500));
        edits.clear();
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (_wcsicmp(cls, L"Edit") == 0) edits.push_back(child);
        }
        ASSERT_EQ(edits.size(), 3u);
    }

    void Click(POINT p) { ASSERT_TRUE(ClickWindow(dialog, p.x, p.y)); PumpMessages(std::chrono::milliseconds(300)); }
    void ClickRow(int row, int x) { Click({x, kRowMiddle[row - 1]}); }
    void TypeName(int row, const std::wstring &text)
    {
        ClickRow(row, kNameX);
        ASSERT_EQ(RunXdotool(FocusCommand(dialog) + L" key End type --delay 30 '" + text + L"'"), 0);
        PumpMessages(std::chrono::milliseconds(300));
    }
    std::wstring EditText(int row)
    {
        // Another process's edit: its text comes only through the message.
        wchar_t text[300] = {};
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(edits[row - 1], WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                              &ignored);
        return text;
    }
    // Waits for the dialog to end (and the main window's work after it).
    void WaitClosed()
    {
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, std::chrono::seconds(8)));
        PumpMessages(std::chrono::milliseconds(600));
    }
    // Opens a file dialog with the click at `p`, types `path` into it and confirms.
    void ChooseFile(POINT p, const std::wstring &path)
    {
        Click(p);
        HWND files = waitForDialog({window, dialog});
        ASSERT_NE(files, nullptr);
        PumpMessages(std::chrono::milliseconds(500));
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key ctrl+a BackSpace type --delay 20 '" + path +
                             L"'"), 0);
        ASSERT_EQ(RunXdotool(FocusCommand(files) + L" key Return"), 0);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files) || !::IsWindowVisible(files); }, std::chrono::seconds(8)));
        // Once the file dialog is destroyed, the dialog's thread writes or reads the file
        // chosen before it takes its next message: when a message to the dialog is
        // answered, the file is done with (on a busy machine an exported file was still
        // empty 400 ms after the file dialog went).
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(files); }, std::chrono::seconds(8)));
        DWORD_PTR ignored = 0;
        if (::IsWindow(dialog)) {
            EXPECT_TRUE(::SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
        }
        PumpMessages(std::chrono::milliseconds(400));
    }
    // A screenshot once the dialog shows each part (a rectangle of the dialog and the skin
    // picture it should show there) as in its picture; when it does not within 10 s, what
    // it shows then. Right after the dialog opens, or after a change, it may not have
    // drawn yet.
    using Part = std::pair<const Picture *, CRect>;
    std::unique_ptr<Picture> DialogShowing(const wchar_t *shotName, std::vector<Part> parts) const
    {
        return skintest::ScreenshotShowing(shotName, [&](const Picture &shot) {
            return std::all_of(parts.begin(), parts.end(), [&](const Part &p) {
                return skintest::DifferingPixels(shot, kDialogOrigin.x, kDialogOrigin.y, *p.first, p.second) == 0;
            });
        });
    }
    // A screenshot once the main window (at the screen's origin) shows its top in the
    // normal picture, that is once it has drawn (10 s at most).
    std::unique_ptr<Picture> MainWindowDrawn(const wchar_t *shotName) const
    {
        const Picture mainNormal(skintest::SkinsFolder() + L"bk_n.png");
        EXPECT_TRUE(mainNormal.loaded());
        return skintest::ScreenshotShowing(shotName, [&](const Picture &shot) {
            return skintest::DifferingPixels(shot, 0, 0, mainNormal, CRect(0, 30, 736, 100)) == 0;
        });
    }

    // The row a screenshot shows selected (its label in the pressed picture): 0 for none,
    // -1 for more than one.
    int RowShownSelected(const Picture &shot) const
    {
        int selected = 0;
        for (int row = 1; row <= 3; ++row)
            if (skintest::DifferingPixels(shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, kLabelRect[row - 1]) == 0)
                selected = selected ? -1 : row;
        return selected;
    }
    // Whether a screenshot shows every row's label drawn, in its normal or pressed picture.
    bool LabelsDrawn(const Picture &shot) const
    {
        for (const CRect &label : kLabelRect)
            if (skintest::DifferingPixels(shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, label) != 0 &&
                skintest::DifferingPixels(shot, kDialogOrigin.x, kDialogOrigin.y, *sheetNormal, label) != 0)
                return false;
        return true;
    }
    // The row the dialog shows selected, once it shows `expected` selected; when it does
    // not within 10 s, the row it shows then. (Right after the dialog opens, or after a
    // change, it may not have drawn its rows yet.)
    int SelectedRow(const wchar_t *shotName, int expected)
    {
        auto shot = skintest::ScreenshotShowing(shotName, [&](const Picture &s) { return RowShownSelected(s) == expected; });
        return shot->loaded() ? RowShownSelected(*shot) : 0;
    }
    // The row the dialog shows selected, once it shows every row drawn and one of them
    // selected (10 s at most).
    int SelectedRow(const wchar_t *shotName)
    {
        auto shot = skintest::ScreenshotShowing(
            shotName, [&](const Picture &s) { return LabelsDrawn(s) && RowShownSelected(s) > 0; });
        return shot->loaded() ? RowShownSelected(*shot) : 0;
    }
    bool LogHas(std::uint32_t code)
    {
        const auto codes = requestCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    std::unique_ptr<Picture> sheetNormal, sheetDown;
    tagQ9_SETTINGINFO before{};
    HWND dialog = nullptr;
    std::vector<HWND> edits;
};

}  // namespace profiledialog
}  // namespace testsupport
