// The monitor's keyboard link against the simulated keyboard: registration, and which
// event values the 10 ms poll hands on to its window.
#include <gtest/gtest.h>
#include <chrono>
#include <vector>
#include "kb_control_codes.h"
#include "keyboard_fixture.h"
#include "monitor_ids.h"
#include "monitor_usb_driver.h"
#include "test_process.h"
#include "test_window.h"

using namespace std::chrono_literals;
using testsupport::PumpMessages;
using testsupport::PumpUntil;

namespace {

// A bare window of the test that collects the values the poll posts.
class EventSink {
public:
    // Messages sent to Proc with no sink stored under GWLP_USERDATA are ignored rather than
    // dereferenced.
    EventSink() : window_(testsupport::CreateTestWindow(L"MonitorLinkTestSink", L"", HWND_MESSAGE, Proc, this)) {}
    ~EventSink() { ::DestroyWindow(window_); }
    HWND window() const { return window_; }
    // The wParam of each WM_MON_DRIVEREVENT posted, in arrival order.
    std::vector<WPARAM> events;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MON_DRIVEREVENT) {
            auto *self = reinterpret_cast<EventSink *>(::GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self) self->events.push_back(wParam);
            return 1;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

class MonitorLinkTest : public testsupport::KeyboardTest {
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        // m_lastEvent is static and outlives each test; resetting it to 0 keeps the previous
        // test's last value from suppressing or causing a post.
        CUSBDriver::m_lastEvent = 0;
        // Polling starts before the device is opened; ticks while it is closed must send no
        // request.
        CUSBDriver::StartPolling(sink.window());
    }
    void TearDown() override
    {
        // Polling stops before the device is closed; closing happens only if the test left it
        // open.
        CUSBDriver::StopPolling();
        if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
        KeyboardTest::TearDown();
    }
    // Pumps until the poll has asked the driver for events `polls` more times.
    void waitForPolls(std::size_t polls)
    {
        // Counted from the requests seen so far; PumpUntil lets the timer fire, and the final
        // zero-length pump delivers the posts of the last tick.
        const std::size_t target = countCodes(IOCTL_KB_GET_EVENT) + polls;
        ASSERT_TRUE(PumpUntil([&] { return countCodes(IOCTL_KB_GET_EVENT) >= target; }, 5s));
        PumpMessages(0ms);
    }
    std::size_t countCodes(std::uint32_t code)
    {
        std::size_t count = 0;
        // requestCodes lists every request the simulated keyboard received, in order.
        for (std::uint32_t c : requestCodes()) count += c == code;
        return count;
    }
    EventSink sink;
};

TEST_F(MonitorLinkTest, RegistersOnOpenAndUnregistersOnClose)
{
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    EXPECT_TRUE(keyboardState().registered);
    const auto first = requestLog();
    ASSERT_FALSE(first.empty());
    // Registration must be the first request, with four zero bytes as input.
    EXPECT_EQ(first.front().code, IOCTL_KB_REGISTER_MONITOR);
    EXPECT_EQ(first.front().input, std::vector<std::uint8_t>(4, 0));

    EXPECT_TRUE(CUSBDriver::UnregisterAndClose());
    EXPECT_FALSE(CUSBDriver::IsOpen());
    EXPECT_FALSE(keyboardState().registered);
    EXPECT_EQ(requestCodes().back(), IOCTL_KB_UNREGISTER_MONITOR);
}

TEST_F(MonitorLinkTest, RefusedRegistrationClosesTheDeviceAndThePollIdles)
{
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_REGISTER_MONITOR));
    EXPECT_FALSE(CUSBDriver::OpenAndRegister());
    EXPECT_FALSE(CUSBDriver::IsOpen());
    ASSERT_TRUE(keyboard.inject(KBEVENT_MACROKEY_FIRST));
    // About 20 ticks at 10 ms; none may ask for the injected event or post anything.
    PumpMessages(200ms);
    EXPECT_EQ(countCodes(IOCTL_KB_GET_EVENT), 0u);
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(MonitorLinkTest, EachChangeOfValueIsPostedOnce)
{
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    waitForPolls(3);
    EXPECT_TRUE(sink.events.empty()) << "the quiet value 0 equals the start value";

    // 0x2001, 0, 0x2001 on three ticks: three messages.
    ASSERT_TRUE(keyboard.inject(0x2001));
    waitForPolls(3);
    ASSERT_TRUE(keyboard.inject(0x2001));
    waitForPolls(3);
    EXPECT_EQ(sink.events, (std::vector<WPARAM>{0x2001, 0, 0x2001, 0}));
}

TEST_F(MonitorLinkTest, AValueHeldOverManyTicksIsPostedOnce)
{
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    // A held event answers the same value on every poll, so twenty polls produce just one post.
    ASSERT_TRUE(keyboard.holdEvent(true));
    ASSERT_TRUE(keyboard.inject(0x2003));
    waitForPolls(20);
    EXPECT_EQ(sink.events, (std::vector<WPARAM>{0x2003}));
}

TEST_F(MonitorLinkTest, AFailedPollLeavesTheLastValueAsItWas)
{
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    // Ticks by hand, so that each one is known.
    CUSBDriver::StopPolling();
    ASSERT_TRUE(keyboard.holdEvent(true));
    ASSERT_TRUE(keyboard.inject(0x2004));
    // Calling PollTimerProc directly runs exactly one tick: the first posts 0x2004, the second
    // fails.
    CUSBDriver::PollTimerProc(nullptr, WM_TIMER, 0, 0);
    ASSERT_TRUE(keyboard.failRequest(IOCTL_KB_GET_EVENT));
    CUSBDriver::PollTimerProc(nullptr, WM_TIMER, 0, 0);
    // This third tick sees 0x2004 again and posts nothing, proving the failed tick did not reset
    // the last value to 0.
    CUSBDriver::PollTimerProc(nullptr, WM_TIMER, 0, 0);
    PumpMessages(0ms);
    EXPECT_EQ(sink.events, (std::vector<WPARAM>{0x2004})) << "the tick after the failed one found the value unchanged";
    const auto log = requestLog();
    ASSERT_EQ(countCodes(IOCTL_KB_GET_EVENT), 3u);
    // The failed request is the middle one of the three.
    EXPECT_TRUE(log[log.size() - 2].failed);
}

TEST_F(MonitorLinkTest, LastValueIsForgottenOnReopening)
{
    // A key held across the reopening is posted once before and once after it, as a
    // press on a keyboard that comes back.
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    ASSERT_TRUE(keyboard.holdEvent(true));
    ASSERT_TRUE(keyboard.inject(0x2005));
    waitForPolls(3);
    // Closing and reopening clears the last value, so the still-held 0x2005 is posted a second
    // time.
    CUSBDriver::UnregisterAndClose();
    ASSERT_TRUE(CUSBDriver::OpenAndRegister());
    waitForPolls(3);
    EXPECT_EQ(sink.events, (std::vector<WPARAM>{0x2005, 0x2005}));
}

}  // namespace
