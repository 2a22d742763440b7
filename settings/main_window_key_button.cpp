// A click on a key of the keyboard picture: the single-key dialog, and the assignment
// written to the keyboard, read back and marked.
#include "main_window.h"

#include "key_codes.h"
#include "single_key_dlg.h"

void CQ9SettingDlg::OnKeyButton(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= KEYTABLE_SIZE) return;
    // The assignment is for the profile shown when the dialog opens, whatever the
    // keyboard switches to meanwhile. Without a current profile there is no key to show.
    const std::uint8_t number = ProfileForNewDialog();
    if (!number) return;
    CSingleKeySettingDlg dialog(this);
    const std::uint32_t shown = KeyCodeToVirtualKey(m_settings.profiles[number - 1].keyTable[keyIndex]);
    dialog.m_newKey = shown;
    dialog.m_defaultKey = KeyCodeToVirtualKey(DefaultKeyTable[keyIndex]);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    // What the dialog showed may be the registry's copy of a keyboard that could not be
    // read: only a key the user chose is written, never the one it opened with.
    if (result != IDOK || dialog.m_newKey == shown) return;

    const tagQ9_KEYCODE chosen = VirtualKeyToKeyCode(dialog.m_newKey);
    m_keyboard.Apply([&](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        // Compared with that profile's own key as the keyboard holds it now.
        tagQ9_KEYCODE &entry = next.profiles[number - 1].keyTable[keyIndex];
        if (KeyCodeToVirtualKey(entry) == dialog.m_newKey) return {};
        entry = chosen;
        return {number};
    });
    // A key assignment has the monitor reload nothing: it plays no key of the keyboard.
    ShowKeyboardProfiles(false);
    // The dialog object goes here, and the key capture with it.
}
