/*
 * Builds the default settings block: zeroed, the required keyboard mode, profile 1, and each
 * profile holding the default key table.
 */
#include "default_settings.h"

#include <cstring>
#include "key_codes.h"

void MakeDefaultSettingsBlock(tagQ9_SETTINGINFO &block)
{
    std::memset(&block, 0, sizeof block);
    block.kbMode = KB_MODE_REQUIRED;
    block.curProfile = 1;
    for (auto &profile : block.profiles) std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
}
