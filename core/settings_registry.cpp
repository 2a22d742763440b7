#include "settings_registry.h"

#include <windows.h>
#include "unique_handle.h"

bool SaveSettingsBlock(const tagQ9_SETTINGINFO &block)
{
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return false;
    classlib::UniqueRegKey key(raw);
    return ::RegSetValueExW(key.get(), SETTINGS_REGISTRY_VALUE, 0, REG_BINARY, reinterpret_cast<const BYTE *>(&block),
                            sizeof block) == ERROR_SUCCESS;
}

StoredSettings LoadSettingsBlock(tagQ9_SETTINGINFO &block)
{
    // Loading needs no more than reading: a key the user may read but not change is
    // still loaded.
    HKEY raw = nullptr;
    const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, KEY_QUERY_VALUE, &raw);
    if (opened == ERROR_FILE_NOT_FOUND) return StoredSettings::Missing;
    if (opened != ERROR_SUCCESS) return StoredSettings::Unreadable;
    classlib::UniqueRegKey key(raw);
    // Query into a scratch copy, so that a value not taken leaves the block exactly as it was.
    tagQ9_SETTINGINFO incoming = block;
    DWORD type = REG_NONE;
    DWORD size = sizeof incoming;
    const LSTATUS queried = ::RegQueryValueExW(key.get(), SETTINGS_REGISTRY_VALUE, nullptr, &type,
                                               reinterpret_cast<BYTE *>(&incoming), &size);
    if (queried == ERROR_FILE_NOT_FOUND) return StoredSettings::Missing;
    if (queried == ERROR_MORE_DATA) return StoredSettings::Damaged;
    if (queried != ERROR_SUCCESS) return StoredSettings::Unreadable;
    // Only the program's own binary record is a block: a text of the block's size would
    // fill names and labels with its characters.
    if (type != REG_BINARY) return StoredSettings::Damaged;
    block = incoming;
    return StoredSettings::Loaded;
}
