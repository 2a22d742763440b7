/*
 * Lets tests remove, read and overwrite the settings value of the current user.
 */
#include "test_registry.h"

#include "settings_registry.h"

namespace testsupport {

// Removes the whole key tree, its values and subkeys; the result is not checked.
void DeleteSettingsKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavro"); }

std::optional<std::vector<BYTE>> ReadSettingsValue()
{
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, RRF_RT_ANY, nullptr,
                       nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The first call only asked for the size; the second may report fewer bytes, so the vector is
    // cut to the size read.
    std::vector<BYTE> bytes(size);
    if (::RegGetValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, RRF_RT_ANY, nullptr,
                       bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    bytes.resize(size);
    return bytes;
}

void WriteSettingsValue(const std::vector<BYTE> &bytes)
{
    ::RegSetKeyValueW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, SETTINGS_REGISTRY_VALUE, REG_BINARY, bytes.data(),
                      static_cast<DWORD>(bytes.size()));
}

}  // namespace testsupport
