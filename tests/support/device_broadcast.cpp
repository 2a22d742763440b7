/*
 * Builds a device-interface broadcast in a zeroed buffer that always holds the whole name and its
 * zero, but whose declared size can cut the name short, and sends it with a timeout.
 */
#include "device_broadcast.h"

#include <dbt.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

std::optional<LRESULT> SendInterfaceBroadcast(HWND window, UINT event, const std::wstring &name, std::size_t sizeChars,
                                              std::chrono::milliseconds timeout)
{
    const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    // For a 25-character name (4 + 21), this is the offset plus 26 * 2 bytes.
    const std::size_t bytes = nameOffset + (name.size() + 1) * sizeof(wchar_t);
    // The count of 8-byte words is rounded up, so the zeroed tail covers every byte.
    std::vector<std::uint64_t> buffer((bytes + 7) / 8, 0);  // aligned as the system's
    auto *broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W *>(buffer.data());
    // For example, sizeChars 14 declares only 28 name bytes, though all of them are present.
    broadcast->dbcc_size = static_cast<DWORD>(nameOffset + sizeChars * sizeof(wchar_t));
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(reinterpret_cast<BYTE *>(buffer.data()) + nameOffset, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    DWORD_PTR result = 0;
    // A failed send or one that times out gives nullopt instead of an answer.
    if (!::SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                               static_cast<UINT>(timeout.count()), &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

}  // namespace testsupport
