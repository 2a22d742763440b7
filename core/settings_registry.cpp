#include "settings_registry.h"

#include <windows.h>
#include "unique_handle.h"

namespace {
constexpr REGSAM kSettingsAccess = KEY_READ | KEY_WRITE;
}

bool SaveSettingsBlock(const tagQ9_SETTINGINFO &block)
{
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          kSettingsAccess, nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return false;
    classlib::UniqueRegKey key(raw);
    return ::RegSetValueExW(key.get(), SETTINGS_REGISTRY_VALUE, 0, REG_BINARY, reinterpret_cast<const BYTE *>(&block),
                     sizeof block) == ERROR_SUCCESS;
}

void LoadSettingsBlock(tagQ9_SETTINGINFO &block)
{
    HKEY raw = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, kSettingsAccess, &raw) != ERROR_SUCCESS) return;
    classlib::UniqueRegKey key(raw);
    // A value longer than the block fails with ERROR_MORE_DATA and is not taken: query
    // into a scratch copy so a refused value leaves the block exactly as it was.
    tagQ9_SETTINGINFO incoming = block;
    DWORD size = sizeof incoming;
    if (::RegQueryValueExW(key.get(), SETTINGS_REGISTRY_VALUE, nullptr, nullptr, reinterpret_cast<BYTE *>(&incoming),
                           &size) == ERROR_SUCCESS)
        block = incoming;
}
