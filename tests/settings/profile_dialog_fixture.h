// The profile dialog of the real Q9Setting.exe, opened from the main window's profile
// button and driven with real clicks and typing.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
        ::CreateDirectoryW(kFolder, nullptr);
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
        PumpMessages(std::chrono::milliseconds(400));
    }
    // The row the dialog shows selected (its label in the pressed picture), 0 for none.
    int SelectedRow(const wchar_t *shotName)
    {
        auto shot = skintest::TakeScreenshot(shotName);
        if (!shot->loaded()) return 0;
        int selected = 0;
        for (int row = 1; row <= 3; ++row)
            if (skintest::DifferingPixels(*shot, kDialogOrigin.x, kDialogOrigin.y, *sheetDown, kLabelRect[row - 1]) == 0)
                selected = selected ? -1 : row;
        return selected;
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
