// The settings key's security as a test sets it: a key everyone may read but not change,
// or change but not read, as a locked-down profile or another tool may leave it.
#pragma once
#include <windows.h>
#include <sddl.h>

#include "settings_registry.h"

namespace testsupport {

// Denied to everyone on the key; everything else allowed, its security included.
enum class DeniedOnSettingsKey : DWORD { Nothing = 0, SettingValues = KEY_SET_VALUE, ReadingValues = KEY_QUERY_VALUE };

inline bool SetSettingsKeyDenial(DeniedOnSettingsKey denied)
{
    const wchar_t *sddl = denied == DeniedOnSettingsKey::SettingValues   ? L"D:(D;;0x0002;;;WD)(A;;KA;;;WD)"
                          : denied == DeniedOnSettingsKey::ReadingValues ? L"D:(D;;0x0001;;;WD)(A;;KA;;;WD)"
                                                                         : L"D:(A;;KA;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    HKEY key = nullptr;
    LSTATUS status = ::RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_REGISTRY_KEY, 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
        status = ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        ::RegCloseKey(key);
    }
    ::LocalFree(descriptor);
    return status == ERROR_SUCCESS;
}

// Holds a denial for its lifetime; the key is open to all again afterwards, so that
// later cases and the test's own reads are not refused.
class SettingsKeyDenial {
public:
    explicit SettingsKeyDenial(DeniedOnSettingsKey denied) : set_(SetSettingsKeyDenial(denied)) {}
    ~SettingsKeyDenial() { lift(); }
    SettingsKeyDenial(const SettingsKeyDenial &) = delete;
    SettingsKeyDenial &operator=(const SettingsKeyDenial &) = delete;
    bool set() const { return set_; }
    bool lift()
    {
        if (!set_) return true;
        set_ = !SetSettingsKeyDenial(DeniedOnSettingsKey::Nothing);
        return !set_;
    }

private:
    bool set_;
};

}  // namespace testsupport
