// The texts of the programs' message boxes. A box is the one place where the program
// speaks to the user about something that went wrong, so it never shows empty: each text
// has our English wording built in, used when the language file lacks it (an older file,
// or one that cannot be read).
#pragma once
#include <string>
#include <string_view>

std::wstring GetMessageText(std::wstring_view section, std::wstring_view key);
