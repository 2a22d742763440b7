// Key codes of the keyboard's key tables and the programs' key identifiers.
#pragma once
#include <cstdint>
#include "q9_records.h"

constexpr int IDC_KEYBUTTON_BASE = 4000;  // control id of key position i is 4000 + i

extern const tagQ9_KEYCODE DefaultKeyTable[KEYTABLE_SIZE];
