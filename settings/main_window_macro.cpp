// A click on a macro key (G1..G5): the macro-key dialog on a copy of the key's record,
// and what its OK brings to the key table, the keyboard, the registry and the labels.
#include <cstring>

#include "key_codes.h"
#include "macro_dlg.h"
#include "macro_encoding.h"
#include "main_window.h"

namespace {

// The fields of the record that the user changed in the dialog, from what it opened
// with, laid over `record`; the others keep what `record` holds.
void TakeUserEdits(tagQ9_KEYFUNCINFO &record, const tagQ9_KEYFUNCINFO &opened, const tagQ9_KEYFUNCINFO &edited)
{
    const auto take = [](auto &field, const auto &openedField, const auto &editedField) {
        static_assert(sizeof field == sizeof editedField);
        if (std::memcmp(&editedField, &openedField, sizeof editedField) != 0)
            std::memcpy(&field, &editedField, sizeof field);
    };
    take(record.devMacro, opened.devMacro, edited.devMacro);
    take(record.programFile, opened.programFile, edited.programFile);
    take(record.programPath, opened.programPath, edited.programPath);
    take(record.label, opened.label, edited.label);
    take(record.funcMode, opened.funcMode, edited.funcMode);
    take(record.commandIndex, opened.commandIndex, edited.commandIndex);
    take(record.profileIndex, opened.profileIndex, edited.profileIndex);
}

}  // namespace

void CQ9SettingDlg::OnMacroKey(int slot, int keyIndex)
{
    if (slot < 0 || slot >= MACROKEY_COUNT || keyIndex < 0 || keyIndex >= KEYTABLE_SIZE) return;
    // The key's function is changed on the profile shown when the dialog opens.
    const std::uint8_t number = ProfileForNewDialog();
    if (!number) return;
    const tagQ9_PROFILEINFO &profile = m_settings.profiles[number - 1];

    const tagQ9_KEYFUNCINFO before = profile.keyFuncs[slot];
    CMacroDlg dialog(before, this);
    const std::uint32_t openedKey = KeyCodeToVirtualKey(profile.keyTable[keyIndex]);
    dialog.m_newKey = openedKey;
    dialog.m_defaultKey = KeyCodeToVirtualKey(DefaultKeyTable[keyIndex]);

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK || std::memcmp(&dialog.m_keyFunc, &before, sizeof before) == 0) return;

    // The dialog may have opened on the registry's copy of a keyboard that could not be
    // read: what the user changed in it is laid over that profile's record and entry as
    // the keyboard holds them now, and nothing else of the copy is written.
    const std::uint32_t chosenKey = MacroKeyIdentifier(dialog.m_keyFunc, slot, dialog.m_newKey);
    const bool taken = m_keyboard.Apply([&](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        tagQ9_PROFILEINFO &target = next.profiles[number - 1];
        tagQ9_KEYFUNCINFO &record = target.keyFuncs[slot];
        TakeUserEdits(record, before, dialog.m_keyFunc);
        // The keyboard plays a basic command as a shortcut macro of its own.
        if (record.funcMode == MACROKEY_MODE_COMMAND) record.devMacro = BasicCommandMacro(record.commandIndex);
        // The record and its key-table entry go together.
        if (chosenKey != openedKey && chosenKey != KeyCodeToVirtualKey(target.keyTable[keyIndex]))
            target.keyTable[keyIndex] = VirtualKeyToKeyCode(chosenKey);
        return {number};
    });
    // The record, its label and mode reach the window only with the keyboard's macro.
    ShowKeyboardProfiles(taken);
}
