/*
 * Supplies message-box texts: the language file's text for a section and key when it has one,
 * otherwise built-in English wording stored under the same pair. A text comes back empty only when
 * neither source has the pair. Placeholders such as %1 and %2 are returned as written, and nothing
 * here fills them in.
 */
#include "message_texts.h"

#include "language_texts.h"

namespace {

// One fallback entry; section and key are matched against the caller's values exactly, letter case
// included.
struct BuiltInText {
    const wchar_t *section;
    const wchar_t *key;
    const wchar_t *text;
};

// The same wording as the language file we ship.
const BuiltInText kBuiltInTexts[] = {
    {L"MAIN", L"WARNING",
     L"The Q9 keyboard monitor (Q9Mon) is not running. Start the monitor program first, then open the settings "
     L"again."},
    {L"PROFILEFILE", L"CREATEFAILED",
     L"The profile file could not be created. It may be read-only or in use by another program. Nothing was "
     L"exported."},
    {L"PROFILEFILE", L"WRITEFAILED", L"The profile could not be written to the file. Nothing was exported."},
    {L"PROFILEFILE", L"OPENFAILED",
     L"The profile file could not be opened. It may have been removed or be in use by another program. Nothing was "
     L"imported."},
    {L"PROFILEFILE", L"READFAILED", L"The profile file could not be read. Nothing was imported."},
    {L"PROFILEFILE", L"TOOSHORT",
     L"The file is shorter than a profile and is not a profile file. Nothing was imported."},
    {L"PROFILEFILE", L"NOROW", L"No profile is selected. Click a profile's row first, then import or export again."},
    {L"PROGRAMFILE", L"PATHTOOLONG",
     L"The program's path is longer than 259 characters, and a macro key cannot hold it. Nothing was changed. Move "
     L"the program to a folder with a shorter path, then choose it again."},
    {L"KEYBOARDWRITE", L"REFUSED",
     L"The keyboard did not take the change. The keyboard and the settings keep what they held before."},
    {L"KEYBOARDWRITE", L"PARTIAL",
     L"The keyboard did not take the change, and it could not be put back as it was: the keyboard may hold part of "
     L"the change. Check the keys of its profiles."},
    {L"KEYBOARDWRITE", L"MIXEDKEY", L"G%1 of profile %2 holds neither its old nor its new function: set it again."},
    {L"KEYBOARDWRITE", L"NOTSTORED",
     L"The settings could not be stored. The keyboard and the settings keep what they held before."},
    {L"KEYBOARDWRITE", L"UNREAD",
     L"The keyboard's profiles could not be read. No change is sent to the keyboard until they can be read."},
    {L"REGISTRY", L"UNREADABLE",
     L"The settings stored in the registry could not be read. They are kept as they are: nothing is stored over them, and no change is kept, until they can be read."},
    {L"REGISTRY", L"NOTSTORED",
     L"The keyboard's profiles were read, but the settings could not be stored: the registry still records what the keyboard held before. Storing is tried again at the next read or change."},
    {L"REGISTRY", L"BEHIND",
     L"The registry still records what the keyboard held before. Storing is tried again at the next read or change."},
    {L"REGISTRY", L"CAUGHTUP",
     L"The settings now record what the keyboard holds."},
    {L"KEYBOARDWRITE", L"NOTSTOREDKEPT",
     L"The settings could not be stored, and the keyboard could not be put back as it was: the keyboard holds the whole change."},
    {L"KEYBOARDWRITE", L"NOTSTOREDPARTIAL",
     L"The settings could not be stored, and the keyboard could not be put back as it was: the keyboard may hold part of the change. Check the keys of its profiles."},
};

}  // namespace

std::wstring GetMessageText(std::wstring_view section, std::wstring_view key)
{
    // The language file is asked first, so it can reword or translate any built-in text.
    std::wstring text = GetLanguageText(section, key);
    // An empty text counts as missing, whether the file lacks the key or holds it blank, so a
    // blank entry cannot leave a box empty.
    if (!text.empty()) return text;
    // Linear search in which both parts of the pair must match, so KEYBOARDWRITE/NOTSTORED and
    // REGISTRY/NOTSTORED give different texts.
    for (const BuiltInText &builtIn : kBuiltInTexts)
        if (section == builtIn.section && key == builtIn.key) return builtIn.text;
    // Still the empty text from the language lookup: the pair is neither in the file nor built in.
    return text;
}
