// The real monitor beside the real settings program on a keyboard and a registry value
// given by the test: the keyboard's profile keys are relayed as a user's would be, and a
// test can check that the monitor knows which profile the keyboard is on.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kb_control_codes.h"
#include "keyboard_step_fixture.h"
#include "profile_dialog_fixture.h"
#include "shared_names.h"
#include "test_process.h"
#include "test_registry.h"
#include "xdotool_input.h"

namespace testsupport {

// One key-table entry's four bytes.
inline std::vector<std::uint8_t> Entry(const unsigned char *table, int position)
{
    return std::vector<std::uint8_t>(table + position * 4, table + position * 4 + 4);
}
inline std::vector<std::uint8_t> Entry(const tagQ9_PROFILEINFO &profile, int position)
{
    return SettingsProgramTest::CodeBytes(profile.keyTable[position]);
}

// The monitor's exit command, as its notification-area menu sends it.
constexpr UINT kMonitorExitCommand = 0x6001;

class SwitchWhileOpen : public KeyboardStepTest {
protected:
    void TearDown() override
    {
        // The program first: the monitor's going away would close it.
        if (program && !program->wait(std::chrono::milliseconds(0))) {
            if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
            if (!program->wait(std::chrono::seconds(5))) program->terminate();
        }
        if (monitorProcess) {
            if (monitorWindow && ::IsWindow(monitorWindow))
                ::PostMessageW(monitorWindow, WM_COMMAND, kMonitorExitCommand, 0);
            if (!monitorProcess->wait(std::chrono::seconds(10))) monitorProcess->terminate();
            monitorProcess.reset();
        }
        KeyboardStepTest::TearDown();
    }

    // The keyboard and the registry value as given, then the real monitor and the
    // program, settled.
    void StartWith(const KBSIM_STATE &keyboardStart, const tagQ9_SETTINGINFO &stored)
    {
        setKeyboardState(keyboardStart);
        const auto *bytes = reinterpret_cast<const BYTE *>(&stored);
        WriteSettingsValue(std::vector<BYTE>(bytes, bytes + sizeof stored));
        ASSERT_EQ(RunXdotool(L"mousemove 20 60 sleep 0.1"), 0);
        StartMonitor();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(startProgram());
        PumpMessages(std::chrono::milliseconds(500));
        WaitForMainWindow();
        ASSERT_EQ(storedSettings().curProfile, keyboardStart.active) << "the program's start did not read the keyboard";
        clearLog();
    }

    // The real monitor, started and answering.
    void StartMonitor()
    {
        monitorProcess = std::make_unique<ChildProcess>(DistFolder() + L"Q9Mon.exe");
        ASSERT_TRUE(monitorProcess->started()) << "cannot start the monitor, error " << monitorProcess->startError();
        std::string why;
        monitorWindow = WaitForAnsweringWindow(*monitorProcess, MONITOR_WINDOW_NAME, std::chrono::seconds(10), why);
        ASSERT_NE(monitorWindow, nullptr) << "the monitor did not start: " << why;
    }

    // The profile key of `profile` pressed on the keyboard: the monitor tells the
    // settings window, which reads it back.
    void SwitchKeyboardTo(std::uint8_t profile)
    {
        WaitForMonitorQueue();
        const std::size_t logged = requestLog().size();
        ASSERT_TRUE(keyboard.inject(0x20F0u + profile));
        const bool followed = PumpUntil([&] { return storedSettings().curProfile == profile; }, std::chrono::seconds(8));
        if (!followed) {
            const auto log = requestLog();
            std::string since;
            for (std::size_t i = logged; i < log.size(); ++i)
                if (log[i].code != IOCTL_KB_GET_EVENT) since += std::to_string(log[i].code & 0xFFF) + (log[i].failed ? "! " : " ");
            const KBSIM_STATE state = keyboardState();
            ADD_FAILURE() << "the settings window did not follow the keyboard to profile " << int(profile)
                          << "; keyboard active " << int(state.active) << ", event pending " << state.event
                          << ", requests since: " << since;
            return;
        }
        WaitForMainWindow();
    }

    // The monitor has handled every message posted to it so far. Its poll of the keyboard
    // runs only while no posted message waits, so an event that means nothing to it is
    // taken only after them. (A reload still waiting when a profile key is pressed would
    // read the new profile as the one it knows, and the key would be told to nobody.)
    void WaitForMonitorQueue()
    {
        constexpr std::uint32_t kEventOfNoKey = 0x20FF;
        ASSERT_TRUE(keyboard.inject(kEventOfNoKey));
        ASSERT_TRUE(PumpUntil([&] { return keyboardState().event == 0; }, std::chrono::seconds(5))) << "the monitor did not poll";
    }

    // The main window answers once the handler that runs in it has ended.
    void WaitForMainWindow()
    {
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored));
    }

    // The keyboard is on `profile`, as the registry and the monitor have it: that
    // profile's key, pressed first, tells the settings window nothing, and the key of
    // another profile after it is followed by the settings window (one read-back).
    void ExpectOnProfileAsTheMonitorKnows(std::uint8_t profile)
    {
        ASSERT_EQ(keyboardState().active, profile) << "the keyboard does not stay on the profile the user put it on";
        ASSERT_EQ(storedSettings().curProfile, profile);
        WaitForMonitorQueue();
        clearLog();
        ASSERT_TRUE(keyboard.inject(0x20F0u + profile));
        ASSERT_TRUE(PumpUntil([&] { return keyboardState().event == 0; }, std::chrono::seconds(5))) << "the monitor did not poll";
        const std::uint8_t other = profile % PROFILE_COUNT + 1;
        SwitchKeyboardTo(other);
        const auto codes = requestCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), IOCTL_KB_GET_KEY_TABLE), 1)
            << "the monitor did not know the keyboard is on profile " << int(profile);
        SwitchKeyboardTo(profile);
    }

    std::unique_ptr<ChildProcess> monitorProcess;
    HWND monitorWindow = nullptr;
};

}  // namespace testsupport
