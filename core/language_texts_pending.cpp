// Until the language file reader is in, every text is empty.
#include "language_texts.h"

std::wstring GetLanguageText(std::wstring_view, std::wstring_view) { return {}; }

void LoadLanguageStrings(const std::wstring &) {}
