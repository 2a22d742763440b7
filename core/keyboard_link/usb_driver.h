// The settings program's link to the keyboard: the process-wide device handle and the
// request sequences that read, write and activate profiles. Only the program's door to
// the keyboard (settings/keyboard_profiles) and the link's own tests can include this.
#pragma once
#include <windows.h>
#include <cstdint>
#include "q9_records.h"
#include "wnd.h"

class CUSBDriver : public CWnd {
public:
    static HANDLE m_hDevice;  // NULL while the device is closed

    // Closes a held handle first; FALSE (and NULL) when the device cannot be opened.
    static BOOL OpenDevice();
    static void CloseDevice();

    // Single requests; callers test the handle before calling.
    static BOOL GetMode(std::uint8_t *mode);
    static BOOL SelectProfile(std::uint8_t *profile);
    static BOOL ActivateProfile(std::uint8_t *profile);
};

// Reads the keyboard's mode, active profile and that profile's macro areas and key table
// into `block`. On failure `block` is unchanged. Nothing is stored: the caller stores
// the block, and sees whether the registry took it.
BOOL ReadActiveProfile(tagQ9_SETTINGINFO &block);

// Reads the key tables and macro areas of the profiles in `which` (bit P-1 for profile P)
// and the keyboard's mode and active profile into `block`, stored by the caller as for
// ReadActiveProfile. The active profile is read last, so that the keyboard ends with it
// selected, as it was; it is neither changed nor, unless named, read. On failure `block`
// is unchanged.
BOOL ReadListedProfiles(tagQ9_SETTINGINFO &block, unsigned which);
constexpr unsigned EVERY_PROFILE = (1u << PROFILE_COUNT) - 1;

// Writes profile curProfile of `block` to the keyboard and makes it active there; the
// block's kbMode is updated. Nothing is said to the monitor: the caller registers with it
// before its first request. `reached` becomes true once a request that may change the
// keyboard has been sent (every request after the first), refused or not.
BOOL WriteAndActivateProfile(tagQ9_SETTINGINFO &block, bool &reached);

// Sends profile `number` of `block` (its macro areas and key table) to the keyboard
// without making it active; the keyboard is left with that profile selected.
BOOL SendProfileWithoutActivating(const tagQ9_SETTINGINFO &block, std::uint8_t number);

// Makes the block's current profile the keyboard's active one; sends no data.
BOOL ActivateCurrentProfile(tagQ9_SETTINGINFO &block);
// The same; `reached` as for WriteAndActivateProfile.
BOOL ActivateCurrentProfile(tagQ9_SETTINGINFO &block, bool &reached);
