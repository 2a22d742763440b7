// A click on a key of the keyboard picture: the single-key dialog, and the assignment
// written to the keyboard, read back and marked.
#include "main_window.h"

#include <memory>
#include "key_codes.h"
#include "single_key_dlg.h"
#include "usb_driver.h"

void CQ9SettingDlg::OnKeyButton(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= KEYTABLE_SIZE) return;
    // Without a current profile there is no key to show nor a table to change.
    const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
    if (!profile) return;
    const std::uint32_t current = KeyCodeToVirtualKey(profile->keyTable[keyIndex]);

    CSingleKeySettingDlg dialog(this);
    dialog.m_newKey = current;
    dialog.m_defaultKey = KeyCodeToVirtualKey(DefaultKeyTable[keyIndex]);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;

    if (result == IDOK && dialog.m_newKey != current) {
        // A copy goes to the keyboard; the window's block takes it only once the keyboard has.
        auto next = std::make_unique<tagQ9_SETTINGINFO>(m_settings);
        if (tagQ9_PROFILEINFO *target = CurrentProfile(*next)) {
            target->keyTable[keyIndex] = VirtualKeyToKeyCode(dialog.m_newKey);
            if (WriteToKeyboard(*next, {next->curProfile})) {
                ReadKeyboardProfile(m_settings);
                UpdateKeyMarks();
            }
        }
    }
    // The dialog object goes here, and the key capture with it.
}
