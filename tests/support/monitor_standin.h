// A window named as the monitor's main window, in the test process, that records the
// messages the settings program posts to the monitor.
#pragma once
#include <windows.h>
#include <vector>

namespace testsupport {

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MonitorStandIn {
public:
    explicit MonitorStandIn(const wchar_t *windowName = L"TavroQ9GamingKeyboardMon");
    ~MonitorStandIn();
    MonitorStandIn(const MonitorStandIn &) = delete;
    MonitorStandIn &operator=(const MonitorStandIn &) = delete;

    HWND hwnd() const { return window_; }
    // Messages in the 0x600-0x6FF range received so far (pump the queue first).
    const std::vector<ReceivedMessage> &received() const { return received_; }
    std::vector<ReceivedMessage> receivedOf(UINT message) const;
    void clear() { received_.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    std::vector<ReceivedMessage> received_;
};

}  // namespace testsupport
