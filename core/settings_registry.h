// The settings block's copy in the registry: HKCU\Software\Tavro\Q9, value "q9Setting".
#pragma once
#include "q9_records.h"

constexpr const wchar_t *SETTINGS_REGISTRY_KEY = L"Software\\Tavro\\Q9";
constexpr const wchar_t *SETTINGS_REGISTRY_VALUE = L"q9Setting";

// Writes the whole block; false when the key could not be opened or the value not set.
bool SaveSettingsBlock(const tagQ9_SETTINGINFO &block);

// What a load found in the registry.
enum class StoredSettings {
    Loaded,      // the value was taken into the block
    Missing,     // no key or no value: the block is unchanged
    Damaged,     // not a block (not REG_BINARY, or longer than one): not taken, the block is unchanged
    Unreadable,  // a key or value that exists but cannot be read: the block is unchanged
};
// Opens the key for reading only and replaces the block with a REG_BINARY value not
// longer than the block; a shorter value replaces only the first bytes.
StoredSettings LoadSettingsBlock(tagQ9_SETTINGINFO &block);
