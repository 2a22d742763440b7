// Device-interface broadcasts sent to another process's window, as the system sends
// them on a device's arrival or removal.
#pragma once
#include <windows.h>
#include <dbt.h>
#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace testsupport {

// An interface name is "\\?\" and then the keyboard's identifier, 21 characters.
constexpr std::size_t kIdentifierStart = 4;
constexpr std::size_t kIdentifierChars = 21;

// A broadcast whose size cuts the interface name: the cases both programs must ignore.
struct CutBroadcastCase {
    const char *what;
    UINT event;
    std::size_t sizeChars;  // the broadcast's size ends after this many characters of the name
};
inline void PrintTo(const CutBroadcastCase &c, std::ostream *os) { *os << c.what; }

inline const CutBroadcastCase kCutBroadcastCases[] = {
    {"arrival without a name", DBT_DEVICEARRIVAL, 0},
    {"arrival cut in the identifier", DBT_DEVICEARRIVAL, kIdentifierStart + 10},
    {"arrival cut before the identifiers last character", DBT_DEVICEARRIVAL, kIdentifierStart + kIdentifierChars - 1},
    {"removal cut in the identifier", DBT_DEVICEREMOVECOMPLETE, kIdentifierStart + 10},
    {"removal cut before the identifiers last character", DBT_DEVICEREMOVECOMPLETE,
     kIdentifierStart + kIdentifierChars - 1},
};

// Sends WM_DEVICECHANGE `event` to `window` with a device-interface broadcast that holds
// all of `name` and its terminating zero, but whose size ends after `sizeChars` of the
// name's characters (the whole name and its zero: name.size() + 1). The answer, or
// nothing when none came within `timeout`.
std::optional<LRESULT> SendInterfaceBroadcast(HWND window, UINT event, const std::wstring &name, std::size_t sizeChars,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The same broadcast with its full size.
inline std::optional<LRESULT> SendInterfaceBroadcast(HWND window, UINT event, const std::wstring &name,
                                                     std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return SendInterfaceBroadcast(window, event, name, name.size() + 1, timeout);
}

}  // namespace testsupport
