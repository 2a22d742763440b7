// Device-interface broadcasts sent to another process's window, as the system sends
// them on a device's arrival or removal.
#pragma once
#include <windows.h>
#include <cstddef>
#include <optional>
#include <string>

namespace testsupport {

// Sends WM_DEVICECHANGE `event` to `window` with a device-interface broadcast that holds
// all of `name` and its terminating zero, but whose size ends after `sizeChars` of the
// name's characters (the whole name and its zero: name.size() + 1). The answer, or
// nothing when none came within 5 s.
std::optional<LRESULT> SendInterfaceBroadcast(HWND window, UINT event, const std::wstring &name, std::size_t sizeChars);

// The same broadcast with its full size.
inline std::optional<LRESULT> SendInterfaceBroadcast(HWND window, UINT event, const std::wstring &name)
{
    return SendInterfaceBroadcast(window, event, name, name.size() + 1);
}

}  // namespace testsupport
