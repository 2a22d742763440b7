// A click on a macro key (G1..G5): the macro-key dialog on a copy of the key's record,
// and what its OK brings to the key table, the keyboard, the registry and the labels.
#include <cstring>
#include <memory>

#include "key_codes.h"
#include "macro_dlg.h"
#include "macro_encoding.h"
#include "main_window.h"
#include "monitor_link.h"
#include "usb_driver.h"

void CQ9SettingDlg::OnMacroKey(int slot, int keyIndex)
{
    if (slot < 0 || slot >= MACROKEY_COUNT || keyIndex < 0 || keyIndex >= KEYTABLE_SIZE) return;
    const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
    if (!profile) return;

    const tagQ9_KEYFUNCINFO before = profile->keyFuncs[slot];
    CMacroDlg dialog(before, this);
    dialog.m_newKey = KeyCodeToVirtualKey(profile->keyTable[keyIndex]);
    dialog.m_defaultKey = KeyCodeToVirtualKey(DefaultKeyTable[keyIndex]);

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK || std::memcmp(&dialog.m_keyFunc, &before, sizeof before) == 0) return;

    // The profile that is written: a profile switch on the keyboard may have come in
    // while the dialog was open. Its record and its key-table entry go together, so the
    // entry is compared with that profile's own.
    auto next = std::make_unique<tagQ9_SETTINGINFO>(m_settings);
    tagQ9_PROFILEINFO *target = CurrentProfile(*next);
    if (!target) return;
    const std::uint32_t current = KeyCodeToVirtualKey(target->keyTable[keyIndex]);
    tagQ9_KEYFUNCINFO &record = target->keyFuncs[slot];
    record = dialog.m_keyFunc;
    // The keyboard plays a basic command as a shortcut macro of its own.
    if (record.funcMode == MACROKEY_MODE_COMMAND) record.devMacro = BasicCommandMacro(record.commandIndex);

    const std::uint32_t keyId = MacroKeyIdentifier(record, slot, dialog.m_newKey);
    if (keyId != current) target->keyTable[keyIndex] = VirtualKeyToKeyCode(keyId);

    // The record, its label and mode reach the window only with the keyboard's macro.
    if (!WriteToKeyboard(*next, {next->curProfile})) return;
    ReadKeyboardProfile(m_settings);
    PostReloadToMonitor();
    UpdateMacroKeyLabels();
}
