// The settings block's copy in the registry: HKCU\Software\Tavro\Q9, value "q9Setting".
#pragma once
#include "q9_records.h"

constexpr const wchar_t *SETTINGS_REGISTRY_KEY = L"Software\\Tavro\\Q9";
constexpr const wchar_t *SETTINGS_REGISTRY_VALUE = L"q9Setting";

// Writes the whole block; false when the key could not be opened or the value not set.
bool SaveSettingsBlock(const tagQ9_SETTINGINFO &block);
// Replaces the block with the registry value when one is present and not longer than
// the block; a shorter value replaces only the first bytes.
void LoadSettingsBlock(tagQ9_SETTINGINFO &block);
