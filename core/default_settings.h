#pragma once
#include "q9_records.h"

// The settings program's starting block: all zero, mode 7, profile 1, and every
// profile holding the default key table.
void MakeDefaultSettingsBlock(tagQ9_SETTINGINFO &block);
