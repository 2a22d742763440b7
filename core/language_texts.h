// User-interface texts looked up by section and key in the language file.
//
// The settings program links q9core_language_texts (119 texts); the monitor links
// q9core_monitor_language_texts (118: it has no MAIN/WARNINGDEVICE), which defines
// Q9_MONITOR_LANGUAGE_TEXTS for its users so that the indices below match its table.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "language_text_list.h"

// The text of key `key` in section `section`; empty when not found.
std::wstring GetLanguageText(std::wstring_view section, std::wstring_view key);

// Indices into LanguageTexts, e.g. TEXT_MAIN_WINDOWTEXT, TEXT_AIDCOMMAND_Copy.
#define Q9_LANGUAGE_TEXT_INDEX(section, key) TEXT_##section##_##key,
#ifdef Q9_MONITOR_LANGUAGE_TEXTS
#define Q9_LANGUAGE_TEXT_SETTINGS_INDEX(section, key)
#else
#define Q9_LANGUAGE_TEXT_SETTINGS_INDEX(section, key) TEXT_##section##_##key,
#endif
enum LanguageTextIndex : size_t {
    Q9_LANGUAGE_TEXT_LIST(Q9_LANGUAGE_TEXT_INDEX, Q9_LANGUAGE_TEXT_SETTINGS_INDEX)
    LANGUAGE_TEXT_COUNT
};
#undef Q9_LANGUAGE_TEXT_INDEX
#undef Q9_LANGUAGE_TEXT_SETTINGS_INDEX

struct LanguageTextKey {
    const wchar_t *section;
    const wchar_t *key;
};

// The pairs this program loads, in load order, and their texts.
extern const LanguageTextKey LanguageTextKeys[LANGUAGE_TEXT_COUNT];
extern std::wstring LanguageTexts[LANGUAGE_TEXT_COUNT];

// Loads the language file at `path` (full path) and fills LanguageTexts. A missing
// or unreadable file leaves every text empty.
void LoadLanguageStrings(const std::wstring &path);
// Makes every text empty / releases the texts' memory.
void ConstructLanguageTexts();
void DestroyLanguageTexts();
