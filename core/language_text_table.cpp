// This program's table of language texts; built once per program (see
// language_texts.h), so the monitor's copy lacks the settings-only text.
#include "language_document.h"
#include "language_texts.h"

#define Q9_WIDEN(literal) L##literal
#define Q9_WIDE_NAME(name) Q9_WIDEN(#name)
// Each list entry becomes a pair of wide strings: (MAIN, WARNING) gives {L"MAIN", L"WARNING"},
// stringized first and then given the L prefix by Q9_WIDEN.
#define Q9_LANGUAGE_TEXT_KEY(section, key) {Q9_WIDE_NAME(section), Q9_WIDE_NAME(key)},
#ifdef Q9_MONITOR_LANGUAGE_TEXTS
// In the monitor's build, settings-only entries expand to nothing, as their indices do in
// language_texts.h, so the key table and the enum stay aligned.
#define Q9_LANGUAGE_TEXT_SETTINGS_KEY(section, key)
#else
#define Q9_LANGUAGE_TEXT_SETTINGS_KEY(section, key) Q9_LANGUAGE_TEXT_KEY(section, key)
#endif

const LanguageTextKey LanguageTextKeys[LANGUAGE_TEXT_COUNT] = {
    Q9_LANGUAGE_TEXT_LIST(Q9_LANGUAGE_TEXT_KEY, Q9_LANGUAGE_TEXT_SETTINGS_KEY)};

std::wstring LanguageTexts[LANGUAGE_TEXT_COUNT];

void ConstructLanguageTexts()
{
    for (std::wstring &text : LanguageTexts) text.clear();
}

void DestroyLanguageTexts()
{
    // Swapping with a new empty string frees each buffer, which clear() alone would keep.
    for (std::wstring &text : LanguageTexts) std::wstring().swap(text);
}

void LoadLanguageStrings(const std::wstring &path)
{
    CXmlDocument &document = LanguageDocument();
    // Parsing follows only a successful load; the lookups below run either way.
    if (document.LoadFileText(path, &document.resultText, &document.flags)) document.Parse();
    for (size_t i = 0; i < LANGUAGE_TEXT_COUNT; ++i)
        LanguageTexts[i] = GetLanguageText(LanguageTextKeys[i].section, LanguageTextKeys[i].key);
}
