// A hidden window named as the monitor's main window, in the test process, that records
// the messages the programs post to the monitor.
#pragma once
#include <windows.h>
#include <ostream>
#include <vector>
#include "shared_names.h"

namespace testsupport {

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const ReceivedMessage &o) const
    {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

inline void PrintTo(const ReceivedMessage &m, std::ostream *out)
{
    *out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

class MonitorStandIn {
public:
    explicit MonitorStandIn(const wchar_t *windowName = MONITOR_WINDOW_NAME);
    ~MonitorStandIn();
    MonitorStandIn(const MonitorStandIn &) = delete;
    MonitorStandIn &operator=(const MonitorStandIn &) = delete;

    // nullptr when the window could not be created.
    HWND hwnd() const { return window_; }
    // Messages in the 0x600-0x6FF range received so far, in order (pump the queue first).
    const std::vector<ReceivedMessage> &received() const { return received_; }
    std::vector<ReceivedMessage> receivedOf(UINT message) const;
    void clear() { received_.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND window_ = nullptr;
    std::vector<ReceivedMessage> received_;
};

}  // namespace testsupport
