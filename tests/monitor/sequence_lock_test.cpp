// The settings program and the real monitor at the keyboard at once: this process reads
// every profile over and over through the settings program's keyboard code, while the
// monitor switches profiles automatically as two linked programs take turns in front.
// Each transfer addresses whichever profile was selected last, by either program, so a
// read that lets the monitor's switch in between its select and its transfers stores
// one profile's data under another's number.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include "kb_control_codes.h"
#include "keyboard_profiles.h"
#include "monitor_fixture.h"
#include "shared_names.h"
#include "test_registry.h"
#include "unique_handle.h"

using namespace std::chrono_literals;

namespace monitortest {
namespace {

// Data no two profiles share, in every byte of the key table and the macro areas.
std::uint8_t PatternByte(int profile, std::size_t index)
{
    return static_cast<std::uint8_t>(0x40 * (profile + 1) + index % 61);
}

// The lock as the other program holds it in the middle of a sequence, taken by this
// thread.
class HeldLock {
public:
    HeldLock() : mutex_(::CreateMutexW(nullptr, FALSE, KEYBOARD_MUTEX_NAME))
    {
        held_ = mutex_ && ::WaitForSingleObject(mutex_.get(), 5000) == WAIT_OBJECT_0;
    }
    ~HeldLock() { release(); }
    bool held() const { return held_; }
    void release()
    {
        if (held_) ::ReleaseMutex(mutex_.get());
        held_ = false;
    }

private:
    classlib::UniqueHandle mutex_;
    bool held_ = false;
};

class SequenceLockTest : public MonitorProgramTest {
protected:
    struct ForegroundProgram {
        std::unique_ptr<testsupport::ChildProcess> process;
        HWND window = nullptr;
    };

    ForegroundProgram startForeground(const std::wstring &fileName)
    {
        ForegroundProgram program;
        program.process =
            std::make_unique<testsupport::ChildProcess>(copyTestProgram(L"monitor_foreground_program.exe", fileName));
        EXPECT_TRUE(program.process->started()) << "cannot start " << std::string(fileName.begin(), fileName.end());
        if (program.process->started())
            program.window = testsupport::WaitForProcessWindow(program.process->id(), L"MonitorTestForeground", 10s);
        return program;
    }

    static void stopForeground(ForegroundProgram &program)
    {
        if (program.window) ::PostMessageW(program.window, WM_CLOSE, 0, 0);
        if (program.process && !program.process->wait(5s)) program.process->terminate();
    }

    // The monitor's requests that select or activate a profile.
    std::size_t switchRequests()
    {
        return countRequests(IOCTL_KB_SELECT_PROFILE) + countRequests(IOCTL_KB_ACTIVATE_PROFILE);
    }

    // Starts game.exe and waits until its window is in front.
    ForegroundProgram linkedProgramInFront()
    {
        ForegroundProgram program = startForeground(L"game.exe");
        EXPECT_TRUE(program.window &&
                    testsupport::PumpUntil([&] { return ::GetForegroundWindow() == program.window; }, 5s))
            << "game.exe did not come to the front";
        return program;
    }

    // Which profile's data `profile` of the block holds: its own number, another's, or
    // 0 for data of no profile.
    static int DataOwner(const tagQ9_PROFILEINFO &profile)
    {
        for (int owner = 0; owner < PROFILE_COUNT; ++owner) {
            bool same = true;
            for (std::size_t i = 0; same && i < sizeof profile.keyTable; ++i)
                same = reinterpret_cast<const std::uint8_t *>(profile.keyTable)[i] == PatternByte(owner, i);
            for (int slot = 0; same && slot < MACROKEY_COUNT; ++slot) {
                const auto *macro = reinterpret_cast<const std::uint8_t *>(&profile.keyFuncs[slot].devMacro);
                for (std::size_t i = 0; same && i < sizeof profile.keyFuncs[slot].devMacro; ++i)
                    same = macro[i] == PatternByte(owner, slot * sizeof profile.keyFuncs[slot].devMacro + i);
            }
            if (same) return owner + 1;
        }
        return 0;
    }
};

TEST_F(SequenceLockTest, EveryProfileReadWhileTheMonitorSwitchesHoldsEachProfilesOwnData)
{
    KBSIM_STATE state = keyboardState();
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        for (std::size_t i = 0; i < sizeof state.profiles[p].keyTable; ++i)
            state.profiles[p].keyTable[i] = PatternByte(p, i);
        for (std::size_t i = 0; i < sizeof state.profiles[p].macroData; ++i)
            state.profiles[p].macroData[i] = PatternByte(p, i);
    }
    state.active = 1;
    state.selected = 1;
    setKeyboardState(state);

    auto block = emptySettings();
    block->curProfile = 1;
    CopyTextField(block->profiles[0].programName, L"first.exe");
    CopyTextField(block->profiles[1].programName, L"second.exe");
    block->profiles[0].autoSwitch = block->profiles[1].autoSwitch = 1;
    storeSettings(*block);
    startMonitor();

    ForegroundProgram programs[] = {startForeground(L"first.exe"), startForeground(L"second.exe")};
    for (const ForegroundProgram &program : programs) ASSERT_NE(program.window, nullptr) << "no foreground window";

    KeyboardProfiles profiles(*block);
    int reads = 0, refused = 0, switchesSeen = 0, mixed = 0;
    std::string firstMixed;
    std::uint8_t lastActive = 0;
    std::size_t inFront = 0;
    auto flipped = std::chrono::steady_clock::now() - 1s;
    const auto end = std::chrono::steady_clock::now() + 60s;
    // Each flip makes the monitor switch at its next 750 ms tick; every read runs
    // beside one switch or another.
    constexpr int kSwitches = 24;
    while (switchesSeen < kSwitches && std::chrono::steady_clock::now() < end) {
        if (std::chrono::steady_clock::now() - flipped > 800ms) {
            inFront = 1 - inFront;
            ::SetForegroundWindow(programs[inFront].window);
            flipped = std::chrono::steady_clock::now();
        }
        if (!profiles.Connect()) {
            ++refused;
            continue;
        }
        ++reads;
        if (block->curProfile != lastActive) {
            if (lastActive != 0) ++switchesSeen;
            lastActive = block->curProfile;
        }
        for (int p = 1; p <= PROFILE_COUNT; ++p) {
            const int owner = DataOwner(block->profiles[p - 1]);
            if (owner == p) continue;
            if (++mixed == 1)
                firstMixed = "read " + std::to_string(reads) + ": profile " + std::to_string(p) +
                             " holds the data of profile " + std::to_string(owner);
        }
        testsupport::PumpMessages(0ms);
    }
    profiles.Disconnect();
    for (ForegroundProgram &program : programs) stopForeground(program);

    EXPECT_GE(switchesSeen, kSwitches) << "the monitor did not switch while the profiles were read (" << reads
                                       << " reads)";
    EXPECT_EQ(mixed, 0) << mixed << " profiles of " << reads << " reads held another's data; first: " << firstMixed;
    EXPECT_EQ(refused, 0) << "reads refused";
}

// While the other program is in the middle of a sequence, the monitor's switch waits;
// a holder that never lets go (a hung program) does not hang the monitor with it, and
// the switch is made once the lock is free.
TEST_F(SequenceLockTest, TheMonitorsSwitchWaitsForTheOtherProgramsSequenceWithoutHangingOnIt)
{
    startMonitorWithLinkedProfile();
    HeldLock lock;
    ASSERT_TRUE(lock.held());
    ForegroundProgram program = linkedProgramInFront();
    testsupport::PumpMessages(1000ms);  // a tick has come: the monitor waits for the lock
    DWORD_PTR result = 0;
    EXPECT_TRUE(::SendMessageTimeoutW(monitorWindow, WM_NULL, 0, 0, SMTO_NORMAL, 4000, &result))
        << "the monitor hangs while another program holds the lock";
    EXPECT_EQ(switchRequests(), 0u) << "the monitor switched in the middle of another sequence";
    EXPECT_EQ(keyboardState().active, 1);
    EXPECT_EQ(standIn.profileChanged, 0) << "told of a switch that was not made";

    lock.release();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return keyboardState().active == 2; }, 5s))
        << "the switch was not made once the lock was free";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s));
    stopForeground(program);
}

// A program that ended in the middle of a sequence leaves the lock abandoned: the
// monitor takes it over, switches, and gives it back.
TEST_F(SequenceLockTest, ALockLeftByAProgramThatEndedIsTakenOver)
{
    startMonitorWithLinkedProfile();
    // This handle keeps the lock in existence after its holder has ended.
    classlib::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, KEYBOARD_MUTEX_NAME));
    ASSERT_TRUE(mutex);
    DWORD taken = WAIT_FAILED;
    std::thread([&] { taken = ::WaitForSingleObject(mutex.get(), 5000); }).join();  // ends holding it
    ASSERT_EQ(taken, WAIT_OBJECT_0);

    ForegroundProgram program = linkedProgramInFront();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return keyboardState().active == 2; }, 5s))
        << "the monitor did not switch with the lock abandoned";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return standIn.profileChanged == 1; }, 5s));
    EXPECT_EQ(::WaitForSingleObject(mutex.get(), 3000), WAIT_OBJECT_0) << "the monitor kept the lock";
    ::ReleaseMutex(mutex.get());
    stopForeground(program);
}

// The settings program's read of every profile waits for the other program's sequence
// and is made once the lock is free; a holder that never lets go has the read refused
// in bounded time, with nothing sent. No monitor runs: every request logged is the read's.
TEST_F(SequenceLockTest, TheSettingsReadWaitsForTheOtherProgramsSequenceWithoutHangingOnIt)
{
    auto block = emptySettings();
    KeyboardProfiles profiles(*block);
    for (bool released : {true, false}) {
        SCOPED_TRACE(released ? "lock released" : "lock kept");
        clearLog();
        HeldLock lock;
        ASSERT_TRUE(lock.held());
        std::atomic<bool> done{false};
        bool read = false;
        std::thread reader([&] {
            read = profiles.Connect();
            done = true;
        });
        testsupport::PumpMessages(1000ms);
        EXPECT_FALSE(done) << "the read did not wait for the lock";
        EXPECT_TRUE(requestLog().empty()) << "a request was sent while another program held the lock";
        if (released) lock.release();
        EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load(); }, 10s)) << "the read hangs on the lock";
        lock.release();
        reader.join();
        EXPECT_EQ(read, released);
        if (released) {
            EXPECT_GE(countRequests(IOCTL_KB_GET_KEY_TABLE), 3u) << "not every profile was read";
        } else {
            EXPECT_TRUE(requestLog().empty()) << "a request was sent without the lock";
        }
        profiles.Disconnect();
    }
}

}  // namespace
}  // namespace monitortest
