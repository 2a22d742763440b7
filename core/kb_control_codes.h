// The keyboard driver's device and control codes, and the event values it reports.
#pragma once
#include <cstdint>

constexpr const wchar_t *KB_DEVICE_PATH = L"\\\\.\\tvq9kb";

// CTL_CODE(FILE_DEVICE_UNKNOWN, function, METHOD_BUFFERED, FILE_ANY_ACCESS)
constexpr std::uint32_t KbControlCode(std::uint32_t function) { return 0x22u << 16 | function << 2; }

// Each code puts device type 0x22 at bit 16 and the function shifted left by two; for function
// 0x900 that is 0x220000 | 0x2400 = 0x222400.
constexpr std::uint32_t IOCTL_KB_REGISTER_MONITOR   = KbControlCode(0x900);
constexpr std::uint32_t IOCTL_KB_UNREGISTER_MONITOR = KbControlCode(0x901);
constexpr std::uint32_t IOCTL_KB_GET_EVENT          = KbControlCode(0x902);
constexpr std::uint32_t IOCTL_KB_GET_KEY_TABLE      = KbControlCode(0x905);
constexpr std::uint32_t IOCTL_KB_SELECT_PROFILE     = KbControlCode(0x906);
// Function 0x807 packs to 0x22201C, outside the 0x2224xx range the other codes fall in.
constexpr std::uint32_t IOCTL_KB_SET_KEY_TABLE      = KbControlCode(0x807);
constexpr std::uint32_t IOCTL_KB_ACTIVATE_PROFILE   = KbControlCode(0x911);
constexpr std::uint32_t IOCTL_KB_SET_MODE           = KbControlCode(0x923);
constexpr std::uint32_t IOCTL_KB_GET_MODE           = KbControlCode(0x924);
constexpr std::uint32_t IOCTL_KB_GET_ACTIVE_PROFILE = KbControlCode(0x925);
constexpr std::uint32_t IOCTL_KB_SET_MACRO_DATA     = KbControlCode(0x926);
constexpr std::uint32_t IOCTL_KB_GET_MACRO_DATA     = KbControlCode(0x927);

// Pins the packed values, so a change to KbControlCode's packing fails the build.
static_assert(IOCTL_KB_REGISTER_MONITOR == 0x222400 && IOCTL_KB_GET_EVENT == 0x222408);
static_assert(IOCTL_KB_SET_KEY_TABLE == 0x22201C && IOCTL_KB_GET_MACRO_DATA == 0x22249C);

// The reported value is the base plus the index, e.g. macro slot 4 gives 0x2005 and profile index
// 2 gives 0x20F3.
constexpr std::uint32_t KBEVENT_MACROKEY_FIRST = 0x2001;  // + slot 0..4
constexpr std::uint32_t KBEVENT_PROFILE_FIRST = 0x20F1;   // + profile index 0..2
