// The settings block and its nested records, byte for byte as the registry value,
// profile files and the keyboard's transfers hold them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string_view>

// Profiles are numbered 1..3 in curProfile and on the keyboard, and indexed 0..2 in profiles.
constexpr int PROFILE_COUNT = 3;
constexpr int MACROKEY_COUNT = 5;
constexpr int KEYTABLE_SIZE = 160;
constexpr std::uint8_t KB_MODE_REQUIRED = 7;
// 46 two-byte steps, a two-byte loop count and a two-byte end mark make the 96-byte
// tagQ9_DEVMACRO.
constexpr int MACRO_MAX_STEPS = 46;
constexpr int MACRO_MAX_LOOP = 200;
constexpr int MACRO_MAX_DELAY = 127;
// A step's pause holds at most 127 units, so a step waits at most 127 × 50 = 6350 ms.
constexpr int MACRO_DELAY_UNIT_MS = 50;
constexpr std::uint8_t MACRO_FLAG_RELEASE = 0x80;

constexpr int TEXT_FIELD_CHARS = 260;  // 259 characters and the terminating zero

// Key-table positions of the macro keys G1..G5 (slot order).
constexpr int MacroKeyTableIndex[MACROKEY_COUNT] = {59, 73, 76, 78, 95};

enum MacroKeyMode : std::int32_t {
    MACROKEY_MODE_KEY = 0,
    MACROKEY_MODE_MACRO = 1,
    MACROKEY_MODE_COMMAND = 2,
    MACROKEY_MODE_RUNPROGRAM = 3,
    MACROKEY_MODE_PROFILE = 4,
};

#pragma pack(push, 1)

// All records are packed to one byte, so no padding enters them: each size and offset matches the
// stored bytes, and the asserts below stop the build if any of them drifts.
struct tagQ9_KEYCODE {
    std::uint8_t type;
    std::uint8_t data[3];
};

struct tagQ9_DEVMACROSTEP {
    std::uint8_t flagDelay;  // bit 7: release; bits 0-6: pause after the step, in 50 ms units
    std::uint8_t usage;      // HID keyboard usage
};

// The loop count is stored high byte first: 200 is {0x00, 0xC8}.
struct tagQ9_DEVMACRO {
    std::uint8_t loopCount[2];  // big-endian
    tagQ9_DEVMACROSTEP steps[MACRO_MAX_STEPS];
    std::uint8_t endMark[2];
};

struct tagQ9_MACROINFO {
    std::uint8_t vk;
    std::uint8_t flags;
    std::uint16_t delay;
};

// Size traced: the 96-byte macro, then three 520-byte text fields (260 two-byte characters each,
// as the asserts require) reaching offset 1656, then three 4-byte fields, for 1668 bytes.
struct tagQ9_KEYFUNCINFO {
    tagQ9_DEVMACRO devMacro;
    wchar_t programFile[TEXT_FIELD_CHARS];
    wchar_t programPath[TEXT_FIELD_CHARS];
    wchar_t label[TEXT_FIELD_CHARS];
    std::int32_t funcMode;
    std::int32_t commandIndex;
    std::int32_t profileIndex;
};

// Size traced: key table 640, reserved 32, five 1668-byte key functions ending at 9012, two text
// fields ending at 10052, and autoSwitch, for 10056 bytes.
struct tagQ9_PROFILEINFO {
    tagQ9_KEYCODE keyTable[KEYTABLE_SIZE];
    std::uint8_t reserved[32];
    tagQ9_KEYFUNCINFO keyFuncs[MACROKEY_COUNT];
    wchar_t profileName[TEXT_FIELD_CHARS];
    wchar_t programName[TEXT_FIELD_CHARS];
    std::int32_t autoSwitch;
};

// Four header bytes and three profiles: 4 + 3 × 10056 = 30172 bytes.
struct tagQ9_SETTINGINFO {
    std::uint8_t kbMode;
    std::uint8_t curProfile;
    std::uint8_t reserved[2];
    tagQ9_PROFILEINFO profiles[PROFILE_COUNT];
};

#pragma pack(pop)

static_assert(sizeof(tagQ9_KEYCODE) == 4);
static_assert(sizeof(tagQ9_DEVMACROSTEP) == 2);
static_assert(sizeof(tagQ9_DEVMACRO) == 96);
static_assert(offsetof(tagQ9_DEVMACRO, steps) == 2);
static_assert(offsetof(tagQ9_DEVMACRO, endMark) == 94);
static_assert(sizeof(tagQ9_MACROINFO) == 4);
static_assert(sizeof(tagQ9_KEYFUNCINFO) == 1668);
static_assert(offsetof(tagQ9_KEYFUNCINFO, programFile) == 96);
static_assert(offsetof(tagQ9_KEYFUNCINFO, programPath) == 616);
static_assert(offsetof(tagQ9_KEYFUNCINFO, label) == 1136);
static_assert(offsetof(tagQ9_KEYFUNCINFO, funcMode) == 1656);
static_assert(offsetof(tagQ9_KEYFUNCINFO, commandIndex) == 1660);
static_assert(offsetof(tagQ9_KEYFUNCINFO, profileIndex) == 1664);
static_assert(sizeof(tagQ9_PROFILEINFO) == 10056);
static_assert(offsetof(tagQ9_PROFILEINFO, reserved) == 640);
static_assert(offsetof(tagQ9_PROFILEINFO, keyFuncs) == 672);
static_assert(offsetof(tagQ9_PROFILEINFO, profileName) == 9012);
static_assert(offsetof(tagQ9_PROFILEINFO, programName) == 9532);
static_assert(offsetof(tagQ9_PROFILEINFO, autoSwitch) == 10052);
static_assert(sizeof(tagQ9_SETTINGINFO) == 30172);
static_assert(offsetof(tagQ9_SETTINGINFO, profiles) == 4);

constexpr std::size_t DEVMACRO_AREA_BYTES = sizeof(tagQ9_DEVMACRO) * MACROKEY_COUNT;  // 480
constexpr std::size_t KEYTABLE_BYTES = sizeof(tagQ9_KEYCODE) * KEYTABLE_SIZE;          // 640
static_assert(DEVMACRO_AREA_BYTES == 480 && KEYTABLE_BYTES == 640);

// The profile a block's curProfile names, or nullptr when it names none (not 1..3).
inline tagQ9_PROFILEINFO *CurrentProfile(tagQ9_SETTINGINFO &block)
{
    // curProfile 2 gives &profiles[1]; 0 or 4 gives nullptr.
    return block.curProfile >= 1 && block.curProfile <= PROFILE_COUNT ? &block.profiles[block.curProfile - 1] : nullptr;
}
inline const tagQ9_PROFILEINFO *CurrentProfile(const tagQ9_SETTINGINFO &block)
{
    // Reuses the non-const overload, which only reads the block; the returned pointer is const
    // again.
    return CurrentProfile(const_cast<tagQ9_SETTINGINFO &>(block));
}

// Copies text into a record's text field: at most 259 characters, always terminated.
inline void CopyTextField(wchar_t (&field)[TEXT_FIELD_CHARS], std::wstring_view text)
{
    // A 300-character text copies 259 characters and zeroes the last slot. A 10-character text
    // copies 10 and zeroes the other 250, so no characters of an earlier, longer text remain.
    const std::size_t count = text.size() < TEXT_FIELD_CHARS - 1 ? text.size() : TEXT_FIELD_CHARS - 1;
    std::wmemcpy(field, text.data(), count);
    std::wmemset(field + count, 0, TEXT_FIELD_CHARS - count);
}
