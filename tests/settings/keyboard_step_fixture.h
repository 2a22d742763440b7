// What the keyboard holds against what the registry records of it: the principle every
// change of the settings program keeps, whether the keyboard takes the change or not;
// and the program started on a keyboard and a registry value given by the test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kbsim_protocol.h"
#include "key_entries.h"
#include "profile_dialog_fixture.h"
#include "q9_records.h"
#include "shared_names.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {

// The five macro areas of a record, in slot order, as the keyboard keeps them.
inline std::vector<std::uint8_t> MacroAreas(const tagQ9_PROFILEINFO &profile)
{
    std::vector<std::uint8_t> areas;
    for (const tagQ9_KEYFUNCINFO &f : profile.keyFuncs) {
        const auto *p = reinterpret_cast<const std::uint8_t *>(&f.devMacro);
        areas.insert(areas.end(), p, p + sizeof f.devMacro);
    }
    return areas;
}

// The bytes of any record, to compare as bytes.
inline std::vector<std::uint8_t> Bytes(const void *record, std::size_t size)
{
    const auto *p = static_cast<const std::uint8_t *>(record);
    return std::vector<std::uint8_t>(p, p + size);
}

inline std::vector<std::uint8_t> KeyTableBytes(const tagQ9_PROFILEINFO &profile)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(profile.keyTable);
    return std::vector<std::uint8_t>(p, p + sizeof profile.keyTable);
}

// Every profile's key table and macro areas on the keyboard are the registry's, and the
// keyboard's active profile is the registry's current one.
inline void ExpectKeyboardMatchesRegistry(const KBSIM_STATE &keyboard, const tagQ9_SETTINGINFO &stored)
{
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        const KBSIM_PROFILE &k = keyboard.profiles[p];
        EXPECT_EQ(std::vector<std::uint8_t>(k.keyTable, k.keyTable + sizeof k.keyTable),
                  KeyTableBytes(stored.profiles[p]))
            << "key table of profile " << p + 1;
        EXPECT_EQ(std::vector<std::uint8_t>(k.macroData, k.macroData + sizeof k.macroData),
                  MacroAreas(stored.profiles[p]))
            << "macro areas of profile " << p + 1;
    }
    EXPECT_EQ(keyboard.active, stored.curProfile) << "active profile";
}

class KeyboardStepTest : public profiledialog::ProfileDialog {
protected:
    // The keyboard and the registry value as given, then the program, settled.
    void StartWith(const KBSIM_STATE &keyboardStart, const tagQ9_SETTINGINFO &stored)
    {
        const auto *bytes = reinterpret_cast<const BYTE *>(&stored);
        StartWith(keyboardStart, [&] { WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof stored)); });
    }
    // The same with the registry set up by `writeRegistry`.
    void StartWith(const KBSIM_STATE &keyboardStart, const std::function<void()> &writeRegistry)
    {
        setKeyboardState(keyboardStart);
        writeRegistry();
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        startRunningWithMonitor();
        PumpMessages(std::chrono::milliseconds(500));
    }
    // Opens the dialog that a click at `opener` (main-window pixels) brings, types `key`
    // into it and clicks its button at `ok` (dialog pixels); `dialog` is that dialog.
    void TypeIntoDialogAndConfirm(POINT opener, const std::wstring &key, POINT ok)
    {
        dialog = clickForDialog(opener);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(TypeKeys(dialog, key));
        PumpMessages(std::chrono::milliseconds(300));
        ASSERT_TRUE(ClickWindow(dialog, ok.x, ok.y));
    }
    // Each profile made active on the keyboard in turn, as its profile key would, and read
    // back by the program: nothing it reads differs from what the registry held.
    void ExpectEveryReadBackChangesNothing()
    {
        const tagQ9_SETTINGINFO settled = storedSettings();
        for (std::uint8_t profile = 1; profile <= PROFILE_COUNT; ++profile) {
            SCOPED_TRACE("switched to profile " + std::to_string(profile));
            SwitchKeyboardTo(profile);
            const tagQ9_SETTINGINFO after = storedSettings();
            EXPECT_EQ(std::memcmp(after.profiles, settled.profiles, sizeof after.profiles), 0);
        }
    }
    // The profile key of `profile` pressed on the keyboard, and the monitor's report of it.
    void SwitchKeyboardTo(std::uint8_t profile)
    {
        ASSERT_TRUE(keyboard.inject(0x20F0u + profile));
        DWORD_PTR answer = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(window, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_NORMAL, 5000, &answer));
        ASSERT_EQ(storedSettings().curProfile, profile) << "the switch was not read back";
    }
};

}  // namespace testsupport
