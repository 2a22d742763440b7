// A click on a macro key (G1..G5): the macro-key dialog on a copy of the key's record,
// and what its OK brings to the key table, the keyboard, the registry and the labels.
#include <cstring>

#include "key_codes.h"
#include "macro_dlg.h"
#include "macro_encoding.h"
#include "main_window.h"

void CQ9SettingDlg::OnMacroKey(int slot, int keyIndex)
{
    if (slot < 0 || slot >= MACROKEY_COUNT || keyIndex < 0 || keyIndex >= KEYTABLE_SIZE) return;
    // The key's function is changed on the profile shown when the dialog opens.
    const std::uint8_t number = ProfileForNewDialog();
    if (!number) return;
    const tagQ9_PROFILEINFO &profile = m_settings.profiles[number - 1];

    const tagQ9_KEYFUNCINFO before = profile.keyFuncs[slot];
    CMacroDlg dialog(before, this);
    dialog.m_newKey = KeyCodeToVirtualKey(profile.keyTable[keyIndex]);
    dialog.m_defaultKey = KeyCodeToVirtualKey(DefaultKeyTable[keyIndex]);

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK || std::memcmp(&dialog.m_keyFunc, &before, sizeof before) == 0) return;

    const bool taken = m_keyboard.Apply([&](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        tagQ9_PROFILEINFO &target = next.profiles[number - 1];
        // The record and its key-table entry go together: the entry is compared with
        // that profile's own, as the keyboard holds it now.
        const std::uint32_t current = KeyCodeToVirtualKey(target.keyTable[keyIndex]);
        tagQ9_KEYFUNCINFO &record = target.keyFuncs[slot];
        record = dialog.m_keyFunc;
        // The keyboard plays a basic command as a shortcut macro of its own.
        if (record.funcMode == MACROKEY_MODE_COMMAND) record.devMacro = BasicCommandMacro(record.commandIndex);
        const std::uint32_t keyId = MacroKeyIdentifier(record, slot, dialog.m_newKey);
        if (keyId != current) target.keyTable[keyIndex] = VirtualKeyToKeyCode(keyId);
        return {number};
    });
    // The record, its label and mode reach the window only with the keyboard's macro.
    ShowKeyboardProfiles(taken);
}
