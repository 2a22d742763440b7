// User-mode access to the simulated keyboard's private requests and its service.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "kbsim_protocol.h"
#include "unique_handle.h"

namespace kbsim {

constexpr const wchar_t *kServiceName = L"tvq9kb";
// The keyboard's own device, as the programs open it, and the simulation's device for
// the private requests, which stays while the keyboard is unplugged.
constexpr const wchar_t *kDevicePath = L"\\\\.\\tvq9kb";
constexpr const wchar_t *kControlPath = L"\\\\.\\tvq9kbsim";

struct LoggedRequest {
    std::uint32_t code = 0;
    bool failed = false;
    std::vector<std::uint8_t> input;
};

// One open handle on the simulated keyboard's control device. Every call reports success as bool and
// leaves GetLastError() from the failing system call.
class Client {
public:
    bool open();
    bool isOpen() const { return static_cast<bool>(device_); }

    bool reset();
    bool getState(KBSIM_STATE &state);
    bool setState(const KBSIM_STATE &state);
    bool inject(std::uint32_t event);
    // Fails the nth next request with `code` (0: any request) and the count - 1 matching
    // requests right after it.
    bool failRequest(std::uint32_t code, std::uint32_t nth = 1, std::uint32_t count = 1);
    bool setActive(std::uint8_t profile);
    // While held, the event request reports the pending value on every call.
    bool holdEvent(bool hold);
    // Unplugs the keyboard or plugs it in again (kbsim_protocol.h); tells no window.
    bool plug(bool plugged);
    bool readLog(std::vector<LoggedRequest> &requests);

private:
    bool control(DWORD code, const void *in, DWORD inBytes, void *out, DWORD outBytes, DWORD *returned = nullptr);
    classlib::UniqueHandle device_;
};

// The driver service in the current Wine prefix (or Windows). `sysPath` is the
// absolute path of kbsim.sys as the service should load it. On failure `failure`, when
// given, names the call that failed and holds its error.
struct ServiceFailure {
    const wchar_t *call = L"";
    DWORD error = 0;
};
bool installService(const std::wstring &sysPath, ServiceFailure *failure = nullptr);
bool uninstallService(ServiceFailure *failure = nullptr);
bool startService(ServiceFailure *failure = nullptr);
bool stopService(ServiceFailure *failure = nullptr);

// True for the errors with which a call to the service manager fails when the manager
// (services.exe) cannot be reached at all, as opposed to an answer from it.
bool isServiceManagerUnreachable(DWORD error);

}  // namespace kbsim
