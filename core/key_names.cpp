// Display names of key identifiers: fixed names, then the active keyboard layout.
#include "key_names.h"
#include <windows.h>
#include "key_codes.h"

// Searched before the keyboard layout. The numeric pad's keys keep their parentheses, so the pad's
// "(1)" stays apart from the "1" that the layout gives for the top-row key, which the table does
// not list.
const KeyNameEntry KeyNameTable[] = {
    {0x08, L"Backspace"},
    {0x09, L"Tab"},
    {0x0C, L"Clr"},
    {0x0D, L"Enter"},
    {0x10, L"Shift"},
    {0x11, L"Ctrl"},
    {0x12, L"Alt"},
    {0x13, L"Pause"},
    {0x14, L"CapsLock"},
    {0x1B, L"Esc"},
    {0x20, L"Space"},
    {0x21, L"PageUp"},
    {0x22, L"PageDown"},
    {0x23, L"End"},
    {0x24, L"Home"},
    {0x25, L"Left"},
    {0x26, L"Up"},
    {0x27, L"Right"},
    {0x28, L"Down"},
    {0x29, L"Select"},
    {0x2A, L"Print"},
    {0x2B, L"Enter"},
    {0x2C, L"Prt Scr"},
    {0x2D, L"Insert"},
    {0x2E, L"Delete"},
    {0x2F, L"Help"},
    {0x5B, L"LWin"},
    {0x5C, L"RWin"},
    {0x5D, L"App"},
    {0x60, L"(0)"},
    {0x61, L"(1)"},
    {0x62, L"(2)"},
    {0x63, L"(3)"},
    {0x64, L"(4)"},
    {0x65, L"(5)"},
    {0x66, L"(6)"},
    {0x67, L"(7)"},
    {0x68, L"(8)"},
    {0x69, L"(9)"},
    {0x6A, L"(*)"},
    {0x6B, L"(+)"},
    {0x6C, L"\\"},
    {0x6D, L"(-)"},
    {0x6E, L"(.)"},
    {0x6F, L"(/)"},
    {0x70, L"F1"},
    {0x71, L"F2"},
    {0x72, L"F3"},
    {0x73, L"F4"},
    {0x74, L"F5"},
    {0x75, L"F6"},
    {0x76, L"F7"},
    {0x77, L"F8"},
    {0x78, L"F9"},
    {0x79, L"F10"},
    {0x7A, L"F11"},
    {0x7B, L"F12"},
    {0x90, L"Numlock"},
    {0x91, L"Scroll Lock"},
    {0xA0, L"LShift"},
    {0xA1, L"RShift"},
    {0xA2, L"LCtrl"},
    {0xA3, L"RCtrl"},
    {0xA4, L"LAlt"},
    {0xA5, L"RAlt"},
    {KEYID_MACROKEY_FIRST + 0, L"G1"},
    {KEYID_MACROKEY_FIRST + 1, L"G2"},
    {KEYID_MACROKEY_FIRST + 2, L"G3"},
    {KEYID_MACROKEY_FIRST + 3, L"G4"},
    {KEYID_MACROKEY_FIRST + 4, L"G5"},
    {KEYID_KEYPAD_ENTER, L"Enter"},
    {KEYID_MEDIA_STOP, L"Stop"},
    {KEYID_MEDIA_PLAYPAUSE, L"Play/ Pause"},
    {KEYID_MEDIA_PREVTRACK, L"Scan Previous Track"},
    {KEYID_MEDIA_NEXTTRACK, L"Scan Next Track"},
    {KEYID_MEDIA_MUTE, L"Mute"},
    {KEYID_MEDIA_SELECT, L"Media Select"},
    {KEYID_WWW_HOME, L"WWW Home"},
    {KEYID_MAIL, L"Mail"},
};

// Example: a key missing from the table that types "q" unshifted on the thread's layout comes back
// as "Q"; a key for which the layout has no character comes back empty.
std::wstring GetKeyName(std::uint32_t keyId)
{
    // Identifiers 0 and 0xFF give the empty name before any table or layout lookup.
    if (keyId == 0 || keyId == 0xFF) return {};
    for (const auto &entry : KeyNameTable)
        if (entry.keyId == keyId) return entry.name;

    // No key held and no lock key on, so the key gives its unshifted character.
    const UINT scanCode = MapVirtualKeyW(keyId, MAPVK_VK_TO_VSC);
    BYTE keyState[256] = {};
    // Starts at 0, so a call that writes nothing ends as the empty name below.
    WORD translated = 0;
    ToAscii(keyId, scanCode, keyState, &translated, 0);
    // Only the low byte is kept, widened as it is: a byte from 0x80 to 0xFF becomes the wchar_t of
    // the same value, with no code-page conversion.
    wchar_t character = static_cast<wchar_t>(translated & 0xFF);
    // Only ASCII a-z are raised, by their fixed distance to A-Z; other letters keep their case.
    if (character >= L'a' && character <= L'z') character = static_cast<wchar_t>(character - L'a' + L'A');
    if (character == 0) return {};
    return std::wstring(1, character);
}
