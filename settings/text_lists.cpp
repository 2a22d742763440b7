/*
 * Appends three profile names and fourteen command names, taken from two language sections, to the
 * global lists in key order. Each call appends again, so a second call doubles both lists.
 */
#include "text_lists.h"

#include "language_texts.h"

CStringArray ProfileNames;
CStringArray AidCommandNames;

void FillTextLists()
{
    for (const wchar_t *key : {L"PSDPROFILENAME1", L"PSDPROFILENAME2", L"PSDPROFILENAME3"})
        ProfileNames.Add(GetLanguageText(L"PFROFILESELECTPAGE", key));
    // The language keys as the language file spells them.
    for (const wchar_t *key : {L"New", L"Copy", L"Cut", L"Paste", L"SelectAll", L"Find", L"Print", L"Save",
                               L"SwithWindow", L"DisplayWindow", L"CloseWindow", L"LockComputer", L"OpenExplorer",
                               L"Run"})
        AidCommandNames.Add(GetLanguageText(L"AIDCOMMAND", key));
}
