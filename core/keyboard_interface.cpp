/*
 * Decides whether a device broadcast concerns the keyboard's USB interface by searching its
 * interface name for the keyboard's identifier, ignoring letter case. The name is read only within
 * the size the broadcast declares.
 */
#include "keyboard_interface.h"

#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <string_view>

namespace {
constexpr std::wstring_view kKeyboardIdentifier = L"USB#Vid_04D9&Pid_0508";
}  // namespace

bool IsKeyboardInterfaceBroadcast(const DEV_BROADCAST_HDR *header)
{
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
    const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    // A broadcast with no room for even one name character is rejected before its name is touched.
    if (header->dbch_size <= nameOffset) return false;
    const auto *broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
    // Only whole characters after the name's offset count: a size of nameOffset + 40 bytes allows
    // 20, so wcsnlen stops there even when no terminator follows.
    const std::size_t capacity = (header->dbch_size - nameOffset) / sizeof(wchar_t);
    const std::wstring_view name(broadcast->dbcc_name, ::wcsnlen(broadcast->dbcc_name, capacity));
    for (std::size_t at = 0; at + kKeyboardIdentifier.size() <= name.size(); ++at) {
        std::size_t i = 0;
        while (i < kKeyboardIdentifier.size() &&
               std::towupper(name[at + i]) == std::towupper(kKeyboardIdentifier[i]))
            ++i;
        if (i == kKeyboardIdentifier.size()) return true;
    }
    return false;
}
