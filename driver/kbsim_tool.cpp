// kbsim: console tool for the simulated keyboard (install, start, inspect, inject).
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>
#include <dbt.h>
#include "kbsim_announce.h"
#include "kbsim_client.h"

namespace {

int usage()
{
    std::fwprintf(stderr,
        L"usage: kbsim install | uninstall | start | stop | reset | state | log | unplug | plug\n"
        L"       kbsim event VALUE | fail CODE [N [COUNT]] | set-active N\n");
    return 2;
}

bool parseNumber(const wchar_t *text, unsigned long &value)
{
    wchar_t *end = nullptr;
    value = std::wcstoul(text, &end, 0);
    return end && end != text && *end == 0;
}

std::wstring folderOfThisProgram()
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// Exit status when the service manager could not be reached at all (scripts/wine-session
// brings it up and tries again); 1 for any other failure.
constexpr int kServiceManagerUnreachable = 3;

int reportService(bool ok, const wchar_t *what, const kbsim::ServiceFailure &failure)
{
    if (ok) return 0;
    std::fwprintf(stderr, L"kbsim: %ls: %ls failed (error %lu)\n", what, failure.call, failure.error);
    return kbsim::isServiceManagerUnreachable(failure.error) ? kServiceManagerUnreachable : 1;
}

int install()
{
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    std::wstring target = std::wstring(system) + L"\\drivers\\tvq9kb.sys";
    std::wstring source = folderOfThisProgram() + L"kbsim.sys";
    if (!::CopyFileW(source.c_str(), target.c_str(), FALSE)) {
        std::fwprintf(stderr, L"kbsim: cannot copy %ls to %ls (error %lu)\n", source.c_str(), target.c_str(), ::GetLastError());
        return 1;
    }
    kbsim::ServiceFailure failure;
    return reportService(kbsim::installService(target, &failure), L"creating the service", failure);
}

int report(bool ok, const wchar_t *what)
{
    if (ok) return 0;
    std::fwprintf(stderr, L"kbsim: %ls failed (error %lu)\n", what, ::GetLastError());
    return 1;
}

void printHex(const unsigned char *bytes, size_t count)
{
    for (size_t row = 0; row < count; row += 16) {
        std::wprintf(L"  %04zx:", row);
        for (size_t i = row; i < row + 16 && i < count; ++i) std::wprintf(L" %02x", bytes[i]);
        std::wprintf(L"\n");
    }
}

int printState(kbsim::Client &client)
{
    KBSIM_STATE state{};
    if (!client.getState(state)) return report(false, L"state");
    std::wprintf(L"mode %u\nselected %u\nactive %u\nregistered %u\nevent 0x%08x\n", state.mode, state.selected,
                 state.active, state.registered, state.event);
    for (int p = 0; p < KBSIM_PROFILE_COUNT; ++p) {
        std::wprintf(L"profile %d key table\n", p + 1);
        printHex(state.profiles[p].keyTable, KBSIM_KEYTABLE_BYTES);
        std::wprintf(L"profile %d macro areas\n", p + 1);
        printHex(state.profiles[p].macroData, KBSIM_MACRODATA_BYTES);
    }
    return 0;
}

// The keyboard goes or comes, and then the windows hear of it, as from the system.
int plug(kbsim::Client &client, bool plugged)
{
    if (!client.plug(plugged)) return report(false, plugged ? L"plug" : L"unplug");
    kbsim::AnnounceInterfaceChange(plugged ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE);
    return 0;
}

int printLog(kbsim::Client &client)
{
    std::vector<kbsim::LoggedRequest> requests;
    if (!client.readLog(requests)) return report(false, L"log");
    for (const auto &request : requests) {
        std::wprintf(L"0x%06x%ls", request.code, request.failed ? L" failed" : L"");
        for (unsigned char b : request.input) std::wprintf(L" %02x", b);
        std::wprintf(L"\n");
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) return usage();
    const std::wstring command = argv[1];
    if (command == L"install") return install();
    kbsim::ServiceFailure failure;
    if (command == L"uninstall") return reportService(kbsim::uninstallService(&failure), L"uninstall", failure);
    if (command == L"start") return reportService(kbsim::startService(&failure), L"starting the service", failure);
    if (command == L"stop") return reportService(kbsim::stopService(&failure), L"stopping the service", failure);

    kbsim::Client client;
    if (!client.open()) return report(false, L"opening the device");
    unsigned long a = 0, b = 1, c = 1;
    if (command == L"reset") return report(client.reset(), L"reset");
    if (command == L"state") return printState(client);
    if (command == L"log") return printLog(client);
    if (command == L"unplug") return plug(client, false);
    if (command == L"plug") return plug(client, true);
    if (command == L"event" && argc == 3 && parseNumber(argv[2], a))
        return report(client.inject(static_cast<std::uint32_t>(a)), L"event");
    if (command == L"fail" && argc >= 3 && argc <= 5 && parseNumber(argv[2], a) && (argc < 4 || parseNumber(argv[3], b)) &&
        (argc < 5 || parseNumber(argv[4], c)))
        return report(client.failRequest(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                         static_cast<std::uint32_t>(c)),
                      L"fail");
    if (command == L"set-active" && argc == 3 && parseNumber(argv[2], a))
        return report(client.setActive(static_cast<std::uint8_t>(a)), L"set-active");
    return usage();
}
