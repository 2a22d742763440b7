// Clicks from the X server reach a Wine window each time, also when the pointer is
// already where the click goes.
#include <gtest/gtest.h>

#include <windows.h>
#include <chrono>

#include "test_process.h"
#include "xdotool_input.h"

namespace {

using namespace std::chrono_literals;

int g_presses = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) ++g_presses;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(XdotoolClick, TheSamePointClickedTwiceGivesTwoPresses)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"XdotoolClickTarget";
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    ASSERT_TRUE(::RegisterClassW(&wc));
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"click target", WS_POPUP | WS_VISIBLE, 200, 150, 300, 200,
                                    nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return testsupport::X11WindowOf(window) != 0; }, 5s));
    testsupport::PumpMessages(300ms);

    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(testing::Message() << "click " << click);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(testsupport::ClickWindow(window, 40, 30));
        // A click takes well under a second, a few on a busy machine; a move that waits for
        // itself takes 15.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the click waited for a move that never came";
        EXPECT_TRUE(testsupport::PumpUntil([&] { return g_presses >= click; }, 5s));
    }
    ::DestroyWindow(window);
}

}  // namespace
