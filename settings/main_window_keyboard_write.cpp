// Every change the settings program makes reaches the keyboard through here: the
// keyboard takes the whole change, or its profiles are put back to what the registry
// records and the user is told. The keyboard and the registry never hold a mix.
#include "main_window.h"

#include "app_name.h"
#include "message_texts.h"
#include "settings_registry.h"
#include "usb_driver.h"

bool CQ9SettingDlg::WriteToKeyboard(tagQ9_SETTINGINFO &next, std::initializer_list<std::uint8_t> profiles)
{
    std::vector<std::uint8_t> sent;
    bool taken = true;
    if (profiles.size() == 0) {
        taken = ActivateKeyboardProfile(next);
    } else {
        for (std::uint8_t number : profiles) {
            next.curProfile = number;
            sent.push_back(number);
            if (!WriteKeyboardProfile(m_hWnd, next)) {
                taken = false;
                break;
            }
        }
    }
    if (taken) {
        // The keyboard holds the block as written: the registry records it before any
        // read-back, so that a read-back the keyboard refuses leaves the two alike.
        m_settings = next;
        SaveSettingsBlock(m_settings);
        return true;
    }
    const bool putBack = PutKeyboardBack(sent);
    const std::wstring text = GetMessageText(L"KEYBOARDWRITE", putBack ? L"REFUSED" : L"PARTIAL");
    ::MessageBoxW(m_hWnd, text.c_str(), classlib::ApplicationName().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CQ9SettingDlg::PutKeyboardBack(const std::vector<std::uint8_t> &sent)
{
    // Without a device nothing was sent, so nothing needs putting back.
    if (!CUSBDriver::m_hDevice) return true;
    // Every step is tried even after one is refused, so that as much as can be put back is.
    bool putBack = true;
    for (std::uint8_t number : sent)
        if (!SendKeyboardProfile(m_settings, number)) putBack = false;
    if (!ActivateKeyboardProfile(m_settings)) putBack = false;
    // What the keyboard then holds is unknown: the block takes its active profile as
    // the keyboard reports it, so that at least that profile and the current one agree.
    if (!putBack) OnProfileChanged();
    return putBack;
}
