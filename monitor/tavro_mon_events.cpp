// What the hidden window does with driver events and the automatic-switch timer.
#include <windows.h>
#include <shellapi.h>
#include <string>
#include "auto_switch.h"
#include "kb_control_codes.h"
#include "keyboard_lock.h"
#include "monitor_ids.h"
#include "monitor_usb_driver.h"
#include "record_text.h"
#include "tavro_mon.h"

LRESULT CTavroMon::OnDriverEvent(WPARAM wParam, LPARAM)
{
    const auto event = static_cast<std::uint32_t>(wParam);
    if (event >= KBEVENT_MACROKEY_FIRST && event < KBEVENT_MACROKEY_FIRST + MACROKEY_COUNT) {
        const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
        if (!profile) return 1;
        // Only running a program is ours: the keyboard itself sends keys, plays macros
        // and commands and switches profiles.
        const tagQ9_KEYFUNCINFO &key = profile->keyFuncs[event - KBEVENT_MACROKEY_FIRST];
        const std::wstring path(FieldText(key.programPath));
        if (key.funcMode == MACROKEY_MODE_RUNPROGRAM && !path.empty())
            ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOW);
    } else if (event >= KBEVENT_PROFILE_FIRST && event < KBEVENT_PROFILE_FIRST + PROFILE_COUNT) {
        // The number always comes from the keyboard, not from the event. The settings
        // window answers a switch by reading the keyboard back and asking us to reload:
        // for a profile that stayed as it was, that is work for nothing.
        if (ReadActiveProfile()) TellSettingsWindowProfileChanged();
    }
    return 1;
}

void CTavroMon::ApplyProfile(std::uint8_t profile)
{
    // Believing in a switch the keyboard never got would keep every later tick from
    // making it, and the macro keys acting on a profile the keyboard does not play.
    if (!CUSBDriver::IsOpen()) return;
    const std::uint8_t before = m_settings.curProfile;
    {
        const KeyboardSequenceLock sequence;
        if (!sequence.held()) return;
        // No result is checked but the last: the keyboard's answer is what it plays.
        CUSBDriver::GetMode(&m_settings.kbMode);
        if (m_settings.kbMode != KB_MODE_REQUIRED) {
            m_settings.kbMode = KB_MODE_REQUIRED;
            CUSBDriver::SetMode(&m_settings.kbMode);
        }
        std::uint8_t number = profile;
        CUSBDriver::SelectProfile(&number);
        CUSBDriver::ActivateProfile(&number);
        std::uint8_t active = 0;
        if (CUSBDriver::GetActiveProfile(&active)) m_settings.curProfile = active;
    }
    // Told once the lock is given back: the settings window answers by reading the keyboard.
    if (m_settings.curProfile != before) TellSettingsWindowProfileChanged();
}

void CTavroMon::OnTimer(UINT_PTR id)
{
    if (id == IDT_AUTOSWITCH)
        SwitchProfileForModule(m_settings, ForegroundModuleName(), [this](std::uint8_t p) { ApplyProfile(p); });
    CWnd::OnTimer(id);
}
