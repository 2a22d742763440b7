// Conversions between key identifiers and the keyboard's four-byte key codes.
#include "key_codes.h"
#include <array>

namespace {

constexpr std::uint8_t KEYPAD_ENTER_USAGE = 0x58;

struct KeyboardUsage {
    std::uint32_t keyId;
    std::uint8_t usage;  // keyboard/keypad page
};

// Every key the keyboard can send as an ordinary key, by the virtual-key code it
// produces on a US layout. Nothing outside this list has a keyboard usage: the
// side-neutral modifiers in particular do not, because the keyboard sends one side.
constexpr KeyboardUsage KeyboardUsages[] = {
    {'A', 0x04}, {'B', 0x05}, {'C', 0x06}, {'D', 0x07}, {'E', 0x08}, {'F', 0x09},
    {'G', 0x0A}, {'H', 0x0B}, {'I', 0x0C}, {'J', 0x0D}, {'K', 0x0E}, {'L', 0x0F},
    {'M', 0x10}, {'N', 0x11}, {'O', 0x12}, {'P', 0x13}, {'Q', 0x14}, {'R', 0x15},
    {'S', 0x16}, {'T', 0x17}, {'U', 0x18}, {'V', 0x19}, {'W', 0x1A}, {'X', 0x1B},
    {'Y', 0x1C}, {'Z', 0x1D},
    {'1', 0x1E}, {'2', 0x1F}, {'3', 0x20}, {'4', 0x21}, {'5', 0x22}, {'6', 0x23},
    {'7', 0x24}, {'8', 0x25}, {'9', 0x26}, {'0', 0x27},
    {0x0D, 0x28},  // Enter
    {0x1B, 0x29},  // Esc
    {0x08, 0x2A},  // Backspace
    {0x09, 0x2B},  // Tab
    {0x20, 0x2C},  // Space
    {0xBD, 0x2D},  // minus
    {0xBB, 0x2E},  // equals
    {0xDB, 0x2F},  // left bracket
    {0xDD, 0x30},  // right bracket
    {0xDC, 0x31},  // backslash
    {0xBA, 0x33},  // semicolon
    {0xDE, 0x34},  // apostrophe
    {0xC0, 0x35},  // grave accent
    {0xBC, 0x36},  // comma
    {0xBE, 0x37},  // period
    {0xBF, 0x38},  // slash
    {0x14, 0x39},  // Caps Lock
    {0x70, 0x3A}, {0x71, 0x3B}, {0x72, 0x3C}, {0x73, 0x3D}, {0x74, 0x3E}, {0x75, 0x3F},
    {0x76, 0x40}, {0x77, 0x41}, {0x78, 0x42}, {0x79, 0x43}, {0x7A, 0x44}, {0x7B, 0x45},
    {0x2C, 0x46},  // Print Screen
    {0x91, 0x47},  // Scroll Lock
    {0x13, 0x48},  // Pause
    {0x2D, 0x49},  // Insert
    {0x24, 0x4A},  // Home
    {0x21, 0x4B},  // Page Up
    {0x2E, 0x4C},  // Delete
    {0x23, 0x4D},  // End
    {0x22, 0x4E},  // Page Down
    {0x27, 0x4F},  // Right
    {0x25, 0x50},  // Left
    {0x28, 0x51},  // Down
    {0x26, 0x52},  // Up
    {0x90, 0x53},  // Num Lock
    {0x6F, 0x54},  // keypad slash
    {0x6A, 0x55},  // keypad asterisk
    {0x6D, 0x56},  // keypad minus
    {0x6B, 0x57},  // keypad plus
    {KEYID_KEYPAD_ENTER, KEYPAD_ENTER_USAGE},
    {0x61, 0x59}, {0x62, 0x5A}, {0x63, 0x5B}, {0x64, 0x5C}, {0x65, 0x5D}, {0x66, 0x5E},
    {0x67, 0x5F}, {0x68, 0x60}, {0x69, 0x61},
    {0x60, 0x62},  // keypad 0
    {0x6E, 0x63},  // keypad period
    {0x5D, 0x65},  // Application
    {0xA2, 0xE0},  // left Ctrl
    {0xA0, 0xE1},  // left Shift
    {0xA4, 0xE2},  // left Alt
    {0x5B, 0xE3},  // left Windows
    {0xA3, 0xE4},  // right Ctrl
    {0xA1, 0xE5},  // right Shift
    {0xA5, 0xE6},  // right Alt
    {0x5C, 0xE7},  // right Windows
};

struct ConsumerUsage {
    std::uint32_t keyId;
    std::uint8_t high, low;
};

constexpr ConsumerUsage ConsumerUsages[] = {
    {KEYID_MEDIA_STOP, 0x00, 0xB7},      {KEYID_MEDIA_PLAYPAUSE, 0x00, 0xCD},
    {KEYID_MEDIA_PREVTRACK, 0x00, 0xB6}, {KEYID_MEDIA_NEXTTRACK, 0x00, 0xB5},
    {KEYID_MEDIA_MUTE, 0x00, 0xE2},      {KEYID_MEDIA_SELECT, 0x01, 0x83},
    {KEYID_WWW_HOME, 0x02, 0x23},        {KEYID_MAIL, 0x01, 0x8A},
};

// Lookups by virtual-key code and by usage, built from the list at compile time.
constexpr std::array<std::uint8_t, 256> MakeUsageByVirtualKey()
{
    std::array<std::uint8_t, 256> table{};
    for (const auto &entry : KeyboardUsages)
        if (entry.keyId <= 0xFF) table[entry.keyId] = entry.usage;
    return table;
}

constexpr std::array<std::uint32_t, 256> MakeKeyIdByUsage()
{
    std::array<std::uint32_t, 256> table{};
    for (const auto &entry : KeyboardUsages) table[entry.usage] = entry.keyId;
    return table;
}

constexpr auto UsageByVirtualKey = MakeUsageByVirtualKey();
constexpr auto KeyIdByUsage = MakeKeyIdByUsage();

constexpr bool InRange(std::uint32_t keyId, std::uint32_t first, std::uint32_t count)
{
    return keyId >= first && keyId - first < count;
}

constexpr tagQ9_KEYCODE MakeCode(std::uint8_t type, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return tagQ9_KEYCODE{type, {b1, b2, b3}};
}

}  // namespace

tagQ9_KEYCODE VirtualKeyToKeyCode(std::uint32_t keyId)
{
    if (InRange(keyId, KEYID_PROFILE_FIRST, PROFILE_COUNT))
        return MakeCode(KEYCODE_TYPE_PROFILE, static_cast<std::uint8_t>(keyId - KEYID_PROFILE_FIRST + 1), 0, 0);
    if (InRange(keyId, KEYID_RUNPROGRAM_FIRST, MACROKEY_COUNT))
        return MakeCode(KEYCODE_TYPE_RUNPROGRAM, 0, 0, static_cast<std::uint8_t>(keyId - KEYID_RUNPROGRAM_FIRST + 1));
    for (const auto &consumer : ConsumerUsages)
        if (consumer.keyId == keyId) return MakeCode(KEYCODE_TYPE_CONSUMER, 0, consumer.high, consumer.low);
    if (InRange(keyId, KEYID_MACROKEY_FIRST, MACROKEY_COUNT))
        return MakeCode(KEYCODE_TYPE_MACRO, 0, static_cast<std::uint8_t>(keyId - KEYID_MACROKEY_FIRST),
                        KEYCODE_MACRO_MARK);
    if (keyId == KEYID_KEYPAD_ENTER) return MakeCode(KEYCODE_TYPE_KEYBOARD, KEYPAD_ENTER_USAGE, 0, 0);
    if (keyId <= 0xFF) return MakeCode(KEYCODE_TYPE_KEYBOARD, UsageByVirtualKey[keyId], 0, 0);
    return MakeCode(0, 0, 0, 0);
}

std::uint32_t KeyCodeToVirtualKey(const tagQ9_KEYCODE &code)
{
    if (code.type == KEYCODE_TYPE_CONSUMER && code.data[2] != 0) {
        for (const auto &consumer : ConsumerUsages)
            if (consumer.high == code.data[1] && consumer.low == code.data[2]) return consumer.keyId;
        return KEYID_NONE;
    }
    if (code.type == KEYCODE_TYPE_MACRO && code.data[2] == KEYCODE_MACRO_MARK) {
        // Slot 0 is G1; the slots 5..7 that only the default table holds show as G1 too.
        const std::uint8_t slot = code.data[1];
        return slot >= 1 && slot < MACROKEY_COUNT ? KEYID_MACROKEY_FIRST + slot : KEYID_MACROKEY_FIRST;
    }
    return KeyIdByUsage[code.data[0]];
}
