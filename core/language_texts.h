// User-interface texts looked up by section and key in the language file.
#pragma once
#include <string>
#include <string_view>

// Loads the texts of the language file at `path` (a full path); a missing or unreadable
// file leaves every text empty.
void LoadLanguageStrings(const std::wstring &path);

// The text of key `key` in section `section`; empty when not found.
std::wstring GetLanguageText(std::wstring_view section, std::wstring_view key);
