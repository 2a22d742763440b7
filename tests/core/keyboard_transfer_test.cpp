// The settings program's read, write and activate sequences against the simulated
// keyboard, checked request by request from the keyboard's log.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "default_settings.h"
#include "kb_control_codes.h"
#include "keyboard_fixture.h"
#include "monitor_standin.h"
#include "shared_names.h"
#include "test_process.h"
#include "test_registry.h"
#include "usb_driver.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// One logged request: its control code and the input bytes it carried.
struct Expected {
    std::uint32_t code;
    Bytes input;
};

class KeyboardTransferTest : public testsupport::KeyboardTest {
protected:
    // Every test starts with a default-filled block and an open device handle; if the open fails,
    // ASSERT ends the test before any sequence runs.
    void SetUp() override
    {
        KeyboardTest::SetUp();
        MakeDefaultSettingsBlock(*block);
        ASSERT_TRUE(CUSBDriver::OpenDevice());
    }
    // The handle is closed before the base fixture's own teardown runs.
    void TearDown() override
    {
        CUSBDriver::CloseDevice();
        KeyboardTest::TearDown();
    }

    // Copies n raw bytes, so whole structures compare byte for byte, padding included.
    static Bytes bytesOf(const void *p, size_t n)
    {
        auto b = static_cast<const std::uint8_t *>(p);
        return {b, b + n};
    }
    static Bytes blockBytes(const tagQ9_SETTINGINFO &b) { return bytesOf(&b, sizeof b); }

    // Runs the write sequence and drops the flag telling whether the keyboard was reached.
    BOOL write()
    {
        bool reached = false;
        return WriteAndActivateProfile(*block, reached);
    }

    // The lengths must match first (ASSERT), then each request's code and input are compared in
    // order, with the index in the message.
    void expectLog(const std::vector<Expected> &expected)
    {
        auto log = requestLog();
        ASSERT_EQ(log.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(log[i].code, expected[i].code) << "request " << i;
            EXPECT_EQ(log[i].input, expected[i].input) << "request " << i;
        }
    }

    // A keyboard whose profiles hold recognisable data.
    KBSIM_STATE distinctKeyboard(std::uint8_t mode, std::uint8_t active)
    {
        KBSIM_STATE state = keyboardState();
        state.mode = mode;
        state.active = active;
        for (int p = 0; p < 3; ++p) {
            // Key table bytes are i + 31p + 1 and macro bytes 3i + p + 2, cut to a byte, so
            // profile 0 starts at 1, profile 1 at 32 and profile 2 at 63, and data read from the
            // wrong profile shows.
            for (int i = 0; i < 640; ++i) state.profiles[p].keyTable[i] = static_cast<std::uint8_t>(i + 31 * p + 1);
            for (int i = 0; i < 480; ++i) state.profiles[p].macroData[i] = static_cast<std::uint8_t>(i * 3 + p + 2);
        }
        // The returned copy is what the tests compare the block against after a read.
        setKeyboardState(state);
        return state;
    }

    std::unique_ptr<tagQ9_SETTINGINFO> block = std::make_unique<tagQ9_SETTINGINFO>();
};

// ---- read -------------------------------------------------------------------------

TEST_F(KeyboardTransferTest, ReadTakesActiveProfileAndStoresNothing)
{
    // Mode 0 with profile 2 active: the read must switch the mode to 7 and fill profiles[1], since
    // profiles are numbered from 1 and stored from index 0.
    KBSIM_STATE keyboardData = distinctKeyboard(0, 2);
    std::wcscpy(block->profiles[1].profileName, L"kept");
    block->profiles[1].keyFuncs[3].funcMode = MACROKEY_MODE_RUNPROGRAM;

    ASSERT_TRUE(ReadActiveProfile(*block));

    // SET_MODE {7} follows because mode 0 is not 7; after selecting the active profile the mode is
    // queried again, and macro data comes before the key table.
    expectLog({{IOCTL_KB_GET_MODE, {}},
               {IOCTL_KB_SET_MODE, {7}},
               {IOCTL_KB_GET_ACTIVE_PROFILE, {}},
               {IOCTL_KB_SELECT_PROFILE, {2}},
               {IOCTL_KB_GET_MODE, {}},
               {IOCTL_KB_GET_MACRO_DATA, {}},
               {IOCTL_KB_GET_KEY_TABLE, {}}});

    EXPECT_EQ(block->kbMode, 7);
    EXPECT_EQ(block->curProfile, 2);
    const tagQ9_PROFILEINFO &p2 = block->profiles[1];
    EXPECT_EQ(bytesOf(p2.keyTable, 640), bytesOf(keyboardData.profiles[1].keyTable, 640));
    // The keyboard's 480-byte macro area is five 96-byte slots in order, so slot 2 takes bytes 192
    // to 287.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(bytesOf(&p2.keyFuncs[slot].devMacro, 96), bytesOf(keyboardData.profiles[1].macroData + 96 * slot, 96));
    // The name and the function mode are not kept on the keyboard, so the read leaves them as they
    // were.
    EXPECT_STREQ(p2.profileName, L"kept");
    EXPECT_EQ(p2.keyFuncs[3].funcMode, MACROKEY_MODE_RUNPROGRAM);
    // The other profiles keep the defaults.
    tagQ9_SETTINGINFO defaults;
    MakeDefaultSettingsBlock(defaults);
    EXPECT_EQ(bytesOf(&block->profiles[0], sizeof defaults.profiles[0]), bytesOf(&defaults.profiles[0], sizeof defaults.profiles[0]));
    EXPECT_EQ(bytesOf(&block->profiles[2], sizeof defaults.profiles[2]), bytesOf(&defaults.profiles[2], sizeof defaults.profiles[2]));

    // The caller stores the block, so that it sees whether the registry took it.
    EXPECT_FALSE(testsupport::ReadSettingsValue());
    ASSERT_TRUE(ReadListedProfiles(*block, EVERY_PROFILE));
    EXPECT_FALSE(testsupport::ReadSettingsValue());
}

// Already in mode 7: neither the read, the activate nor the write sends SET_MODE.
TEST_F(KeyboardTransferTest, KeyboardInRequiredModeGetsNoSetMode)
{
    distinctKeyboard(7, 1);
    ASSERT_TRUE(ReadActiveProfile(*block));
    ASSERT_TRUE(ActivateCurrentProfile(*block));
    ASSERT_TRUE(write());
    for (auto code : requestCodes()) EXPECT_NE(code, IOCTL_KB_SET_MODE);
}

TEST_F(KeyboardTransferTest, ReadRefusesActiveProfileOutsideOneToThree)
{
    struct Case {
        std::uint8_t mode, active;
        size_t requests;
    } cases[] = {{7, 0, 2}, {7, 4, 2}, {0, 0, 3}, {0, 4, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " active " << int(c.active));
        ASSERT_TRUE(keyboard.reset());
        KBSIM_STATE state = keyboardState();
        state.mode = c.mode;
        state.active = c.active;
        setKeyboardState(state);
        const Bytes before = blockBytes(*block);

        EXPECT_FALSE(ReadActiveProfile(*block));
        EXPECT_EQ(requestCodes().size(), c.requests);
        // The block is left byte for byte as it was when the active profile is refused.
        EXPECT_EQ(blockBytes(*block), before);
        EXPECT_FALSE(testsupport::ReadSettingsValue());
    }
}

TEST_F(KeyboardTransferTest, ReadFailingAtAnyStepChangesNothing)
{
    // Seven requests from a keyboard in mode 0; fail each in turn, the last included,
    // so macro areas already received are not taken either.
    for (std::uint32_t step = 1; step <= 7; ++step) {
        SCOPED_TRACE(testing::Message() << "failing request " << step);
        ASSERT_TRUE(keyboard.reset());
        distinctKeyboard(0, 3);
        // Code 0 counts requests of every code, as the log length equal to `step` shows, so
        // exactly the step-th request of the sequence is refused.
        ASSERT_TRUE(keyboard.failRequest(0, step));
        const Bytes before = blockBytes(*block);

        EXPECT_FALSE(ReadActiveProfile(*block));
        auto log = requestLog();
        // The sequence stops at the refused request: nothing is sent after it.
        ASSERT_EQ(log.size(), step);
        EXPECT_TRUE(log.back().failed);
        // Whatever was received before the refusal is discarded: the block matches its earlier
        // bytes exactly.
        EXPECT_EQ(blockBytes(*block), before);
        EXPECT_FALSE(testsupport::ReadSettingsValue());
    }
}

// ---- write ------------------------------------------------------------------------

TEST_F(KeyboardTransferTest, WriteSendsProfileInOrderAndTellsTheMonitorNothing)
{
    testsupport::MonitorStandIn monitor;
    // Profile 2 is written from profiles[1].
    block->curProfile = 2;
    tagQ9_PROFILEINFO &p2 = block->profiles[1];
    // Bytes 255 - i differ from the keyboard's own data, so the logged key table proves it came
    // from the block.
    for (int i = 0; i < 640; ++i) reinterpret_cast<std::uint8_t *>(p2.keyTable)[i] = static_cast<std::uint8_t>(255 - i);
    for (int slot = 0; slot < 5; ++slot) {
        p2.keyFuncs[slot].devMacro.loopCount[1] = static_cast<std::uint8_t>(slot + 1);
        p2.keyFuncs[slot].devMacro.steps[0] = {static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(0x04 + slot)};
    }
    // The name stays in the block; no logged request carries it.
    std::wcscpy(p2.profileName, L"never sent");

    bool reached = false;
    ASSERT_TRUE(WriteAndActivateProfile(*block, reached));
    EXPECT_TRUE(reached);

    Bytes macros;
    for (int slot = 0; slot < 5; ++slot) {
        Bytes area = bytesOf(&p2.keyFuncs[slot].devMacro, 96);
        macros.insert(macros.end(), area.begin(), area.end());
    }
    // The write selects and activates before sending data: the five macro areas joined in slot
    // order, then the 640-byte key table.
    expectLog({{IOCTL_KB_GET_MODE, {}},
               {IOCTL_KB_SET_MODE, {7}},
               {IOCTL_KB_SELECT_PROFILE, {2}},
               {IOCTL_KB_ACTIVATE_PROFILE, {2}},
               {IOCTL_KB_SET_MACRO_DATA, macros},
               {IOCTL_KB_SET_KEY_TABLE, bytesOf(p2.keyTable, 640)}});
    EXPECT_EQ(block->kbMode, 7);

    // The keyboard now holds profile 2 as active, with the sent key table and macro area in its
    // second profile.
    KBSIM_STATE after = keyboardState();
    EXPECT_EQ(after.active, 2);
    EXPECT_EQ(bytesOf(after.profiles[1].keyTable, 640), bytesOf(p2.keyTable, 640));
    EXPECT_EQ(bytesOf(after.profiles[1].macroData, 480), macros);

    // Messages are pumped for 50 ms so that anything posted to the monitor would have arrived.
    testsupport::PumpMessages(50ms);
    EXPECT_TRUE(monitor.received().empty()) << "registering is the caller's";
    EXPECT_FALSE(testsupport::ReadSettingsValue()) << "a write alone stores nothing";
}

TEST_F(KeyboardTransferTest, WriteFailingAtAnyStepStopsThere)
{
    for (std::uint32_t step = 1; step <= 6; ++step) {
        SCOPED_TRACE(testing::Message() << "failing request " << step);
        ASSERT_TRUE(keyboard.reset());
        KBSIM_STATE before = keyboardState();
        ASSERT_TRUE(keyboard.failRequest(0, step));
        block->curProfile = 3;
        // The block differs from the keyboard in profile 3's first key, yet no failing step may
        // leave the keyboard's profiles changed.
        block->profiles[2].keyTable[0] = {0x00, {0x04, 0, 0}};

        bool reached = false;
        EXPECT_FALSE(WriteAndActivateProfile(*block, reached));
        // Only a refused first request (the mode) leaves the keyboard surely untouched.
        EXPECT_EQ(reached, step > 1);
        auto log = requestLog();
        ASSERT_EQ(log.size(), step);
        EXPECT_TRUE(log.back().failed);
        KBSIM_STATE after = keyboardState();
        // For every failing step the keyboard's profile data equals its state before the sequence.
        EXPECT_EQ(bytesOf(&after.profiles, sizeof after.profiles), bytesOf(&before.profiles, sizeof before.profiles));
        EXPECT_FALSE(testsupport::ReadSettingsValue());
    }
}

TEST_F(KeyboardTransferTest, WriteAndActivateRefuseProfileOutsideOneToThree)
{
    // 0 and 4 lie outside 1 to 3.
    for (std::uint8_t profile : {0, 4}) {
        SCOPED_TRACE(int(profile));
        ASSERT_TRUE(keyboard.reset());
        block->curProfile = profile;
        EXPECT_FALSE(write());
        EXPECT_FALSE(ActivateCurrentProfile(*block));
        // Each sequence got as far as the mode only.
        EXPECT_EQ(requestCodes(), (std::vector<std::uint32_t>{IOCTL_KB_GET_MODE, IOCTL_KB_SET_MODE, IOCTL_KB_GET_MODE}));
    }
}

// ---- activate ---------------------------------------------------------------------

TEST_F(KeyboardTransferTest, ActivateSelectsThenActivatesWithoutData)
{
    testsupport::MonitorStandIn monitor;
    // Activation carries only the profile number: no macro data or key table.
    block->curProfile = 3;
    ASSERT_TRUE(ActivateCurrentProfile(*block));
    expectLog({{IOCTL_KB_GET_MODE, {}},
               {IOCTL_KB_SET_MODE, {7}},
               {IOCTL_KB_SELECT_PROFILE, {3}},
               {IOCTL_KB_ACTIVATE_PROFILE, {3}}});
    EXPECT_EQ(keyboardState().active, 3);
    testsupport::PumpMessages(30ms);
    EXPECT_TRUE(monitor.received().empty()) << "activating does not talk to the monitor";
}

TEST_F(KeyboardTransferTest, ActivateFailingAtAnyStepReportsFailure)
{
    for (std::uint32_t step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(keyboard.reset());
        ASSERT_TRUE(keyboard.failRequest(0, step));
        block->curProfile = 2;
        EXPECT_FALSE(ActivateCurrentProfile(*block));
        EXPECT_EQ(requestLog().size(), step);
        // The active profile stays at the reset value 1 even when the refused request is the
        // activate itself.
        EXPECT_EQ(keyboardState().active, 1);
    }
}

// ---- the device handle ------------------------------------------------------------

TEST_F(KeyboardTransferTest, ClosedDeviceFailsEverySequenceWithoutRequests)
{
    testsupport::MonitorStandIn monitor;
    CUSBDriver::CloseDevice();
    const Bytes before = blockBytes(*block);
    // With no handle, every sequence fails before any request, the block stays unchanged and
    // nothing is posted to the monitor.
    EXPECT_FALSE(ReadActiveProfile(*block));
    EXPECT_FALSE(ActivateCurrentProfile(*block));
    EXPECT_FALSE(write());
    EXPECT_FALSE(SendProfileWithoutActivating(*block, 1));
    EXPECT_FALSE(ReadListedProfiles(*block, EVERY_PROFILE));
    EXPECT_TRUE(requestLog().empty());
    EXPECT_EQ(blockBytes(*block), before);
    testsupport::PumpMessages(50ms);
    EXPECT_TRUE(monitor.received().empty());
}

TEST_F(KeyboardTransferTest, OpenDeviceClosesHeldHandleFirst)
{
    // An event stands in for the held handle: once closed, SetEvent fails on its value
    // even when the new device handle reuses that value.
    CUSBDriver::CloseDevice();
    HANDLE held = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The event's handle is put in place of the device handle, so OpenDevice has to close it.
    CUSBDriver::m_hDevice = held;
    ASSERT_TRUE(CUSBDriver::OpenDevice());
    EXPECT_FALSE(::SetEvent(held)) << "the held handle was closed";
    std::uint8_t mode = 0xFF;
    EXPECT_TRUE(CUSBDriver::GetMode(&mode));
    // The reset keyboard reports mode 0 through the new handle.
    EXPECT_EQ(mode, 0);

    // With the keyboard's service stopped the device is gone: the failed open leaves
    // no handle, and still closes the one held.
    CUSBDriver::CloseDevice();
    // The test's client is replaced by an empty one before the service is stopped; it is reopened
    // at the end for the fixture's teardown.
    keyboard = kbsim::Client();
    ASSERT_TRUE(kbsim::stopService());
    held = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    CUSBDriver::m_hDevice = held;
    EXPECT_FALSE(CUSBDriver::OpenDevice());
    // A failed open leaves the handle null, and the event's handle is still closed.
    EXPECT_EQ(CUSBDriver::m_hDevice, nullptr);
    EXPECT_FALSE(::SetEvent(held));
    ASSERT_TRUE(kbsim::startService());
    ASSERT_TRUE(keyboard.open());
}

// ---- no monitor -------------------------------------------------------------------

TEST_F(KeyboardTransferTest, RegisteringWithoutMonitorShowsWarningAndEndsProcessBeforeAWrite)
{
    // Precondition: no monitor window exists, so registering finds no monitor.
    ASSERT_EQ(::FindWindowW(nullptr, MONITOR_WINDOW_NAME), nullptr);
    testsupport::ChildProcess child(testsupport::TestsFolder() + L"write_without_monitor.exe");
    ASSERT_TRUE(child.started());

    // The warning box is captioned with the program's name.
    HWND box = testsupport::WaitForWindow(L"write_without_monitor", L"#32770", 10s);
    ASSERT_NE(box, nullptr);
    // The wait times out while the process is held by the open box.
    EXPECT_FALSE(child.wait(200ms)) << "the process waits for the box to be closed";
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);

    auto exitCode = child.wait(10s);
    ASSERT_TRUE(exitCode);
    // After OK the child exits with code 0 and has sent no request.
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(requestLog().empty()) << "nothing reaches the keyboard";
}

}  // namespace

// ---- the simulated keyboard's refusals -----------------------------------------------

TEST_F(KeyboardTransferTest, ARunOfRefusalsFailsThatManyMatchingRequestsInARow)
{
    // Mode requests 2, 3 and 4 are refused; a select in between is not counted and passes.
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_MODE, 2, 3));
    // Profile 2 is used only for the select that passes between the refused mode requests.
    std::uint8_t mode = 0, profile = 2;
    EXPECT_TRUE(CUSBDriver::GetMode(&mode));
    EXPECT_FALSE(CUSBDriver::GetMode(&mode));
    EXPECT_TRUE(CUSBDriver::SelectProfile(&profile));
    EXPECT_FALSE(CUSBDriver::GetMode(&mode));
    EXPECT_FALSE(CUSBDriver::GetMode(&mode));
    EXPECT_TRUE(CUSBDriver::GetMode(&mode));
    EXPECT_TRUE(CUSBDriver::GetMode(&mode));

    // Entries 1, 3 and 4 are mode requests 2, 3 and 4; entry 2 is the select, which the run skips.
    const std::vector<bool> failed = {false, true, false, true, true, false, false};
    auto log = requestLog();
    ASSERT_EQ(log.size(), failed.size());
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].failed, failed[i]) << "request " << i;
}
