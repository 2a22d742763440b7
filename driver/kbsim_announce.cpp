#include "kbsim_announce.h"

#include <dbt.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

namespace kbsim {

const wchar_t *const kInterfaceName =
    L"\\\\?\\USB#Vid_04D9&Pid_0508#6&2f1e3a7&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

namespace {

// GUID_DEVINTERFACE_USB_DEVICE
constexpr GUID kUsbDeviceInterfaceClass = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// A window busy with the keyboard itself (a read-back) answers within well under this.
constexpr UINT kAnswerTimeoutMs = 5000;

BOOL CALLBACK CollectWindow(HWND window, LPARAM context)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid != ::GetCurrentProcessId()) reinterpret_cast<std::vector<HWND> *>(context)->push_back(window);
    return TRUE;
}

}  // namespace

int AnnounceInterfaceChange(UINT event)
{
    const std::size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    const std::size_t nameBytes = (std::wcslen(kInterfaceName) + 1) * sizeof(wchar_t);
    std::vector<std::uint64_t> storage((nameOffset + nameBytes + 7) / 8, 0);  // aligned as the system's
    auto *broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W *>(storage.data());
    broadcast->dbcc_size = static_cast<DWORD>(nameOffset + nameBytes);
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast->dbcc_classguid = kUsbDeviceInterfaceClass;
    std::memcpy(broadcast->dbcc_name, kInterfaceName, nameBytes);

    // The list is taken first: windows that a handler opens or closes do not disturb it.
    std::vector<HWND> windows;
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    int answered = 0;
    for (HWND window : windows) {
        DWORD_PTR result = 0;
        if (::SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(broadcast),
                                  SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result))
            ++answered;
    }
    return answered;
}

}  // namespace kbsim
