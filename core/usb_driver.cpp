/*
 * Carries the settings program's profile transfers to the keyboard as control requests on one
 * process-wide device handle. Each public sequence first takes the lock shared with the monitor
 * and sends nothing without it. Where the sequence needs it, it then ensures the keyboard's mode,
 * selects a profile, and only then transfers macro areas or the key table, which go to whichever
 * profile is selected. Reads gather into a copy of the block and write it back only when every
 * request has succeeded; writes send from the block and change at most its kbMode.
 */
#include "usb_driver.h"

#include <cstring>
#include "kb_control_codes.h"
#include "keyboard_lock.h"
#include "shared_names.h"

HANDLE CUSBDriver::m_hDevice = nullptr;

namespace {

BOOL Request(std::uint32_t code, const void *in, DWORD inBytes, void *out, DWORD outBytes)
{
    DWORD returned = 0;
    return ::DeviceIoControl(CUSBDriver::m_hDevice, code, const_cast<void *>(in), inBytes, out, outBytes, &returned,
                             nullptr);
}

// Reads the mode byte into `mode` and puts the keyboard into the required mode when
// it is in another one. `reached` is set once the keyboard has answered the read.
BOOL EnsureRequiredMode(std::uint8_t &mode, bool &reached)
{
    if (!CUSBDriver::GetMode(&mode)) return FALSE;
    // Set only after the keyboard has answered the mode read; a failed read leaves reached as the
    // caller had it.
    reached = true;
    if (mode == KB_MODE_REQUIRED) return TRUE;
    // From here on the caller's byte holds the required mode, so a successful return always leaves
    // it at KB_MODE_REQUIRED.
    mode = KB_MODE_REQUIRED;
    return Request(IOCTL_KB_SET_MODE, &mode, 1, nullptr, 0);
}

BOOL EnsureRequiredMode(std::uint8_t &mode)
{
    bool reached = false;
    return EnsureRequiredMode(mode, reached);
}

bool IsProfileNumber(std::uint8_t p) { return p >= 1 && p <= PROFILE_COUNT; }

}  // namespace

BOOL CUSBDriver::OpenDevice()
{
    // Closing first keeps at most one handle open; when the open then fails, m_hDevice stays null.
    CloseDevice();
    HANDLE device = ::CreateFileW(KB_DEVICE_PATH, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return FALSE;
    m_hDevice = device;
    return TRUE;
}

void CUSBDriver::CloseDevice()
{
    if (m_hDevice) ::CloseHandle(m_hDevice);
    m_hDevice = nullptr;
}

BOOL CUSBDriver::GetMode(std::uint8_t *mode) { return Request(IOCTL_KB_GET_MODE, nullptr, 0, mode, 1); }

BOOL CUSBDriver::SelectProfile(std::uint8_t *profile)
{
    return Request(IOCTL_KB_SELECT_PROFILE, profile, 1, nullptr, 0);
}

BOOL CUSBDriver::ActivateProfile(std::uint8_t *profile)
{
    return Request(IOCTL_KB_ACTIVATE_PROFILE, profile, 1, nullptr, 0);
}

BOOL ReadActiveProfile(tagQ9_SETTINGINFO &block)
{
    // Taken before the handle is tested or anything is sent and held until return, so the monitor
    // cannot select another profile between this select and the transfers.
    const KeyboardSequenceLock sequence;
    if (!sequence.held()) return FALSE;
    tagQ9_SETTINGINFO copy = block;
    if (!CUSBDriver::m_hDevice) return FALSE;
    if (!EnsureRequiredMode(copy.kbMode)) return FALSE;
    if (!Request(IOCTL_KB_GET_ACTIVE_PROFILE, nullptr, 0, &copy.curProfile, 1)) return FALSE;
    // A number outside 1..3 would index past profiles, so it ends the read with the block
    // unchanged.
    if (!IsProfileNumber(copy.curProfile)) return FALSE;
    if (!CUSBDriver::SelectProfile(&copy.curProfile)) return FALSE;
    if (!CUSBDriver::GetMode(&copy.kbMode)) return FALSE;

    tagQ9_DEVMACRO macros[MACROKEY_COUNT] = {};
    static_assert(sizeof macros == DEVMACRO_AREA_BYTES);
    // One 480-byte transfer brings all five macro areas, which are spread below into the five
    // slots' records.
    if (!Request(IOCTL_KB_GET_MACRO_DATA, nullptr, 0, macros, sizeof macros)) return FALSE;
    tagQ9_PROFILEINFO &profile = copy.profiles[copy.curProfile - 1];
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) profile.keyFuncs[slot].devMacro = macros[slot];
    if (!Request(IOCTL_KB_GET_KEY_TABLE, nullptr, 0, profile.keyTable, sizeof profile.keyTable)) return FALSE;

    block = copy;
    return TRUE;
}

namespace {

// Both transfers land in locals first, so a failed key-table read leaves the profile's macros
// untouched as well.
BOOL ReadProfileData(tagQ9_PROFILEINFO &profile)
{
    tagQ9_DEVMACRO macros[MACROKEY_COUNT] = {};
    if (!Request(IOCTL_KB_GET_MACRO_DATA, nullptr, 0, macros, sizeof macros)) return FALSE;
    tagQ9_KEYCODE table[KEYTABLE_SIZE];
    if (!Request(IOCTL_KB_GET_KEY_TABLE, nullptr, 0, table, sizeof table)) return FALSE;
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) profile.keyFuncs[slot].devMacro = macros[slot];
    std::memcpy(profile.keyTable, table, sizeof table);
    return TRUE;
}

}  // namespace

// Example: with which 0b101 and profile 3 active, the loop reads profile 1 and skips 2 as unlisted
// and 3 as active; 3 is then selected and read. With profile 2 active, profiles 1 and 3 are read,
// 2 is selected again and is not read.
BOOL ReadListedProfiles(tagQ9_SETTINGINFO &block, unsigned which)
{
    const KeyboardSequenceLock sequence;
    if (!sequence.held()) return FALSE;
    tagQ9_SETTINGINFO copy = block;
    if (!CUSBDriver::m_hDevice) return FALSE;
    if (!EnsureRequiredMode(copy.kbMode)) return FALSE;
    std::uint8_t active = 0;
    if (!Request(IOCTL_KB_GET_ACTIVE_PROFILE, nullptr, 0, &active, 1)) return FALSE;
    if (!IsProfileNumber(active)) return FALSE;
    copy.curProfile = active;
    for (std::uint8_t number = 1; number <= PROFILE_COUNT; ++number) {
        if (number == active || !(which & (1u << (number - 1)))) continue;
        if (!CUSBDriver::SelectProfile(&number)) return FALSE;
        if (!ReadProfileData(copy.profiles[number - 1])) return FALSE;
    }
    // Every transfer addresses the selected profile: the keyboard is left with its active
    // one selected, as a read of that profile alone leaves it.
    if (!CUSBDriver::SelectProfile(&active)) return FALSE;
    if (which & (1u << (active - 1))) {
        // As ReadActiveProfile does: the mode once more, kept without a comparison.
        if (!CUSBDriver::GetMode(&copy.kbMode)) return FALSE;
        if (!ReadProfileData(copy.profiles[active - 1])) return FALSE;
    }

    block = copy;
    return TRUE;
}

namespace {

// The five macro areas lie 1668 bytes apart inside the key-function records, so they are gathered
// into one 480-byte buffer. Macros are sent before the key table.
BOOL SendSelectedProfileData(const tagQ9_PROFILEINFO &profile)
{
    tagQ9_DEVMACRO macros[MACROKEY_COUNT];
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) macros[slot] = profile.keyFuncs[slot].devMacro;
    if (!Request(IOCTL_KB_SET_MACRO_DATA, macros, sizeof macros, nullptr, 0)) return FALSE;
    return Request(IOCTL_KB_SET_KEY_TABLE, profile.keyTable, sizeof profile.keyTable, nullptr, 0);
}

}  // namespace

BOOL WriteAndActivateProfile(tagQ9_SETTINGINFO &block, bool &reached)
{
    const KeyboardSequenceLock sequence;
    if (!sequence.held()) return FALSE;
    if (!CUSBDriver::m_hDevice) return FALSE;
    // Works on the caller's block directly: its kbMode changes even when a later request fails.
    if (!EnsureRequiredMode(block.kbMode, reached)) return FALSE;
    if (!IsProfileNumber(block.curProfile)) return FALSE;
    std::uint8_t number = block.curProfile;
    if (!CUSBDriver::SelectProfile(&number)) return FALSE;
    // The profile is made active before its data is sent; both requests address the profile just
    // selected.
    if (!CUSBDriver::ActivateProfile(&number)) return FALSE;

    return SendSelectedProfileData(block.profiles[number - 1]);
}

BOOL SendProfileWithoutActivating(const tagQ9_SETTINGINFO &block, std::uint8_t number)
{
    const KeyboardSequenceLock sequence;
    if (!sequence.held()) return FALSE;
    // No mode check and no reached flag here: only the select and the two transfers are sent.
    if (!CUSBDriver::m_hDevice || !IsProfileNumber(number)) return FALSE;
    if (!CUSBDriver::SelectProfile(&number)) return FALSE;
    return SendSelectedProfileData(block.profiles[number - 1]);
}

BOOL ActivateCurrentProfile(tagQ9_SETTINGINFO &block)
{
    bool reached = false;
    return ActivateCurrentProfile(block, reached);
}

BOOL ActivateCurrentProfile(tagQ9_SETTINGINFO &block, bool &reached)
{
    const KeyboardSequenceLock sequence;
    if (!sequence.held()) return FALSE;
    if (!CUSBDriver::m_hDevice) return FALSE;
    if (!EnsureRequiredMode(block.kbMode, reached)) return FALSE;
    if (!IsProfileNumber(block.curProfile)) return FALSE;
    if (!CUSBDriver::SelectProfile(&block.curProfile)) return FALSE;
    return CUSBDriver::ActivateProfile(&block.curProfile);
}
