// Key codes of the keyboard's key tables and the programs' key identifiers.
#pragma once
#include <cstdint>
#include "q9_records.h"

constexpr int IDC_KEYBUTTON_BASE = 4000;  // control id of key position i is 4000 + i

extern const tagQ9_KEYCODE DefaultKeyTable[KEYTABLE_SIZE];

// Byte 0 of a key code. Bytes 1..3 are tagQ9_KEYCODE::data[0..2].
constexpr std::uint8_t KEYCODE_TYPE_KEYBOARD = 0x00;    // byte 1: keyboard-page usage
constexpr std::uint8_t KEYCODE_TYPE_CONSUMER = 0x04;    // bytes 2-3: consumer usage, big-endian
constexpr std::uint8_t KEYCODE_TYPE_RUNPROGRAM = 0x0E;  // byte 3: macro slot + 1
constexpr std::uint8_t KEYCODE_TYPE_MACRO = 0x53;       // byte 2: macro slot, byte 3: KEYCODE_MACRO_MARK
constexpr std::uint8_t KEYCODE_TYPE_PROFILE = 0x70;     // byte 1: profile number 1..3
constexpr std::uint8_t KEYCODE_MACRO_MARK = 0x60;

// Key identifiers: 0 is no key, 1..255 are virtual-key codes, and these stand for
// keys and functions that have no virtual-key code of their own.
constexpr std::uint32_t KEYID_NONE = 0;
constexpr std::uint32_t KEYID_MACROKEY_FIRST = 0x530001;  // G1..G5: + macro slot 0..4
constexpr std::uint32_t KEYID_KEYPAD_ENTER = 0x530006;
constexpr std::uint32_t KEYID_MEDIA_STOP = 0x530007;
constexpr std::uint32_t KEYID_MEDIA_PLAYPAUSE = 0x530008;
constexpr std::uint32_t KEYID_MEDIA_PREVTRACK = 0x530009;
constexpr std::uint32_t KEYID_MEDIA_NEXTTRACK = 0x53000A;
constexpr std::uint32_t KEYID_MEDIA_MUTE = 0x53000B;
constexpr std::uint32_t KEYID_MEDIA_SELECT = 0x53000C;
constexpr std::uint32_t KEYID_WWW_HOME = 0x53000D;
constexpr std::uint32_t KEYID_MAIL = 0x53000E;
constexpr std::uint32_t KEYID_RUNPROGRAM_FIRST = 0x530011;  // + macro slot 0..4
constexpr std::uint32_t KEYID_PROFILE_FIRST = 0x530021;     // + profile number - 1

// The key code a key identifier stands for; 00 00 00 00 (sends nothing) for an
// identifier the keyboard knows no code for.
tagQ9_KEYCODE VirtualKeyToKeyCode(std::uint32_t keyId);

// The key identifier of a key code; 0 when the code names no key the programs know.
// Run-program and switch-profile codes give 0: the dialogs show them otherwise.
std::uint32_t KeyCodeToVirtualKey(const tagQ9_KEYCODE &code);

// Key positions whose codes only the keyboard understands; they have no button on the
// keyboard picture and are carried unchanged.
constexpr int KEY_POSITIONS_WITHOUT_BUTTON = 43;
constexpr int KEY_BUTTON_COUNT = KEYTABLE_SIZE - KEY_POSITIONS_WITHOUT_BUTTON;  // 117
constexpr int PositionsWithoutButton[KEY_POSITIONS_WITHOUT_BUTTON] = {
    1,   2,   3,   5,   13,  19,  21,  29,  53,  68,  74,  80,  103, 113, 120,
    123, 124, 130, 131, 132, 133, 135, 136, 137, 139, 141, 143, 144, 145, 146,
    147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159};

constexpr bool HasKeyButton(int position)
{
    if (position < 0 || position >= KEYTABLE_SIZE) return false;
    for (int without : PositionsWithoutButton)
        if (without == position) return false;
    return true;
}

// Positions of the eight media-key buttons (their default codes are consumer usages).
constexpr int MEDIA_KEY_COUNT = 8;
constexpr int MediaKeyPositions[MEDIA_KEY_COUNT] = {116, 125, 126, 127, 128, 134, 140, 142};

constexpr bool IsMediaKeyPosition(int position)
{
    for (int media : MediaKeyPositions)
        if (media == position) return true;
    return false;
}

constexpr bool IsMacroKeyPosition(int position)
{
    for (int macro : MacroKeyTableIndex)
        if (macro == position) return true;
    return false;
}
