// Lookups in the language document, shared by both programs' text tables.
#include "language_texts.h"

#include "language_document.h"

namespace {

// Constructed before the programs' start-up code, so it first holds the empty text.
CXmlDocument languageDocument;

std::u16string ToXmlText(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

CXmlDocument &LanguageDocument() { return languageDocument; }

std::wstring GetLanguageText(std::wstring_view section, std::wstring_view key)
{
    CXmlDocument &document = languageDocument;
    const std::u16string sectionName = ToXmlText(section);
    const std::u16string keyName = ToXmlText(key);
    document.RewindPosition();
    // A section may hold a nested element of its own name that holds the key.
    while (document.SeekChildElement(sectionName)) {
        document.EnterChild();
        if (document.SeekChildElement(keyName)) {
            const std::u16string text = document.GetChildText();
            return std::wstring(text.begin(), text.end());
        }
    }
    return {};
}
