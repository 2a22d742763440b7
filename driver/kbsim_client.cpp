/*
 * Wraps the simulated keyboard's control device and the driver's service. Client::open takes one
 * handle on the control path, and every request method goes through control, which sends a
 * fixed-size input and reports the system's success. readLog pages the driver's log out in chunks
 * and splits it into records. The free functions each open the service manager afresh and act on
 * the service named kServiceName. Through failed, they leave the failing call and its error in the
 * optional ServiceFailure. open must succeed before any request, since control uses device_ as it
 * stands.
 */
#include "kbsim_client.h"

#include <cstring>

namespace kbsim {

bool Client::open()
{
    // device_ takes the new handle whether or not the open worked, and isOpen reports which. No
    // overlapped flag is passed, so every request below blocks until the driver completes it.
    device_.reset(::CreateFileW(kControlPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    return isOpen();
}

bool Client::control(DWORD code, const void *in, DWORD inBytes, void *out, DWORD outBytes, DWORD *returned)
{
    DWORD bytes = 0;
    // bytes receives the output size the driver reported, and returned gets it whatever the
    // outcome.
    BOOL ok = ::DeviceIoControl(device_.get(), code, const_cast<void *>(in), inBytes, out, outBytes, &bytes, nullptr);
    if (returned) *returned = bytes;
    return ok != FALSE;
}

bool Client::reset() { return control(KBSIM_IOCTL_RESET, nullptr, 0, nullptr, 0); }

bool Client::getState(KBSIM_STATE &state)
{
    return control(KBSIM_IOCTL_GET_STATE, nullptr, 0, &state, sizeof state);
}

bool Client::setState(const KBSIM_STATE &state)
{
    return control(KBSIM_IOCTL_SET_STATE, &state, sizeof state, nullptr, 0);
}

// The event goes as exactly 4 bytes, the only input length INJECT accepts.
bool Client::inject(std::uint32_t event) { return control(KBSIM_IOCTL_INJECT, &event, sizeof event, nullptr, 0); }

bool Client::failRequest(std::uint32_t code, std::uint32_t nth, std::uint32_t count)
{
    KBSIM_FAILURE failure{code, nth, count};
    return control(KBSIM_IOCTL_FAIL, &failure, sizeof failure, nullptr, 0);
}

// One byte, as SET_ACTIVE requires; the driver refuses profiles outside 1..3.
bool Client::setActive(std::uint8_t profile) { return control(KBSIM_IOCTL_SET_ACTIVE, &profile, 1, nullptr, 0); }

bool Client::holdEvent(bool hold)
{
    std::uint32_t flag = hold ? 1 : 0;
    return control(KBSIM_IOCTL_HOLD_EVENT, &flag, sizeof flag, nullptr, 0);
}

bool Client::plug(bool plugged)
{
    std::uint32_t flag = plugged ? 1 : 0;
    return control(KBSIM_IOCTL_PLUG, &flag, sizeof flag, nullptr, 0);
}

// Each GET_LOG answer starts with the log's current total, followed by up to 65532 log bytes from
// the offset asked. The loop asks again from what it already holds until it has the total. A
// 150000-byte log, for example, arrives as 65532, 65532 and 18936 bytes.
bool Client::readLog(std::vector<LoggedRequest> &requests)
{
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::uint32_t total = 0;
    do {
        std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
        DWORD returned = 0;
        if (!control(KBSIM_IOCTL_GET_LOG, &offset, sizeof offset, chunk.data(), static_cast<DWORD>(chunk.size()), &returned))
            return false;
        if (returned < sizeof total) return false;
        std::memcpy(&total, chunk.data(), sizeof total);
        bytes.insert(bytes.end(), chunk.begin() + sizeof total, chunk.begin() + returned);
        // An answer carrying only the total and no log bytes ends the loop at once.
        if (returned == sizeof total) break;
    } while (bytes.size() < total);

    requests.clear();
    std::size_t at = 0;
    // Records lie end to end, each a packed KBSIM_LOG_RECORD followed by its input bytes. A tail
    // too short for a header is ignored.
    while (at + sizeof(KBSIM_LOG_RECORD) <= bytes.size()) {
        KBSIM_LOG_RECORD record;
        std::memcpy(&record, bytes.data() + at, sizeof record);
        at += sizeof record;
        // A record whose input runs past the bytes read fails the whole call, with requests
        // already cleared.
        if (at + record.inputBytes > bytes.size()) return false;
        LoggedRequest request;
        request.code = record.code;
        request.failed = record.failed != 0;
        request.input.assign(bytes.begin() + at, bytes.begin() + at + record.inputBytes);
        at += record.inputBytes;
        requests.push_back(std::move(request));
    }
    return true;
}

namespace {

// Records the call that failed and its error (before any clean-up can change it).
bool failed(ServiceFailure *failure, const wchar_t *call)
{
    if (failure) *failure = ServiceFailure{call, ::GetLastError()};
    return false;
}

// Full access to the local manager, which installService needs to create the service.
classlib::UniqueServiceHandle openManager()
{
    return classlib::UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

// Returns an empty handle on failure, with failure naming OpenSCManagerW or OpenServiceW. Callers
// pass only the access their call needs.
classlib::UniqueServiceHandle openService(DWORD access, ServiceFailure *failure)
{
    auto manager = openManager();
    if (!manager) {
        failed(failure, L"OpenSCManagerW");
        return {};
    }
    classlib::UniqueServiceHandle service(::OpenServiceW(manager.get(), kServiceName, access));
    if (!service) failed(failure, L"OpenServiceW");
    return service;
}

}  // namespace

bool isServiceManagerUnreachable(DWORD error)
{
    return error == RPC_S_SERVER_UNAVAILABLE || error == RPC_S_SERVER_TOO_BUSY || error == RPC_S_CALL_FAILED ||
           error == RPC_S_CALL_FAILED_DNE;
}

bool installService(const std::wstring &sysPath, ServiceFailure *failure)
{
    auto manager = openManager();
    if (!manager) return failed(failure, L"OpenSCManagerW");
    classlib::UniqueServiceHandle service(::CreateServiceW(
        manager.get(), kServiceName, L"Simulated keyboard", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
        SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, sysPath.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    // An existing service counts as installed. CreateServiceW changes nothing then, so the service
    // keeps the binary path it was created with, whatever sysPath says.
    if (service || ::GetLastError() == ERROR_SERVICE_EXISTS) return true;
    return failed(failure, L"CreateServiceW");
}

bool uninstallService(ServiceFailure *failure)
{
    auto service = openService(SERVICE_ALL_ACCESS, failure);
    if (!service) return false;
    SERVICE_STATUS status{};
    ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    return ::DeleteService(service.get()) != FALSE || failed(failure, L"DeleteService");
}

bool startService(ServiceFailure *failure)
{
    auto service = openService(SERVICE_START, failure);
    if (!service) return false;
    // A service already running counts as started, so repeated starts succeed.
    if (::StartServiceW(service.get(), 0, nullptr) || ::GetLastError() == ERROR_SERVICE_ALREADY_RUNNING) return true;
    return failed(failure, L"StartServiceW");
}

bool stopService(ServiceFailure *failure)
{
    auto service = openService(SERVICE_STOP | SERVICE_QUERY_STATUS, failure);
    if (!service) return false;
    SERVICE_STATUS status{};
    // A service that is not running counts as stopped, with no failure recorded.
    if (!::ControlService(service.get(), SERVICE_CONTROL_STOP, &status))
        return ::GetLastError() == ERROR_SERVICE_NOT_ACTIVE || failed(failure, L"ControlService");
    // A busy machine can take seconds to end the driver's host process.
    const ULONGLONG giveUp = ::GetTickCount64() + 30000;
    // Polls every 20 ms until the service reports SERVICE_STOPPED or the 30-second deadline
    // passes.
    while (status.dwCurrentState != SERVICE_STOPPED && ::GetTickCount64() < giveUp) {
        ::Sleep(20);
        if (!::QueryServiceStatus(service.get(), &status)) return failed(failure, L"QueryServiceStatus");
    }
    if (status.dwCurrentState == SERVICE_STOPPED) return true;
    ::SetLastError(ERROR_SERVICE_REQUEST_TIMEOUT);
    return failed(failure, L"waiting for the stop");
}

}  // namespace kbsim
