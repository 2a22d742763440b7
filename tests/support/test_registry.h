// Registry access for tests: the settings value exactly as stored.
#pragma once
#include <windows.h>
#include <optional>
#include <vector>

namespace testsupport {
// Deletes HKCU\Software\Tavro and everything below it.
void DeleteSettingsKey();
// The raw bytes of the settings value, or nothing when the value is missing.
std::optional<std::vector<BYTE>> ReadSettingsValue();
// Stores `bytes` as the settings value (creating the key), type REG_BINARY.
void WriteSettingsValue(const std::vector<BYTE> &bytes);
}  // namespace testsupport
