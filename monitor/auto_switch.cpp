#include "auto_switch.h"

#include <psapi.h>
#include <cwchar>
#include "record_text.h"
#include "unique_handle.h"

namespace {
constexpr std::size_t kMinProgramNameChars = 4;
constexpr DWORD kLongestPathChars = 32768;
}  // namespace

std::wstring GetProcessModuleName(DWORD processId)
{
    wchar_t name[TEXT_FIELD_CHARS] = {};
    std::wcscpy(name, UNKNOWN_MODULE_NAME);
    bool named = false;
    classlib::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (process) {
        HMODULE firstModule = nullptr;
        DWORD needed = 0;
        if (::EnumProcessModules(process.get(), &firstModule, sizeof firstModule, &needed))
            named = ::GetModuleBaseNameW(process.get(), firstModule, name, TEXT_FIELD_CHARS) != 0;
    }
    name[TEXT_FIELD_CHARS - 1] = 0;
    if (named) return name;
    // A 32-bit monitor cannot list the modules of a 64-bit program, and a process may
    // refuse to have its memory read; its image name is still to be had.
    std::wstring imageName = ProcessImageBaseName(processId);
    return imageName.empty() ? std::wstring(UNKNOWN_MODULE_NAME) : imageName;
}

std::wstring ProcessImageBaseName(DWORD processId)
{
    classlib::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    // Image paths are not bound to MAX_PATH.
    std::wstring path(kLongestPathChars, L'\0');
    DWORD length = kLongestPathChars;
    if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
    constexpr std::size_t kMostChars = TEXT_FIELD_CHARS - 1;
    if (base.size() > kMostChars) base.resize(kMostChars);
    return base;
}

std::wstring ForegroundModuleName()
{
    HWND foreground = ::GetForegroundWindow();
    if (!foreground) return UNKNOWN_MODULE_NAME;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(foreground, &processId);
    return GetProcessModuleName(processId);
}

std::wstring LowerCase(std::wstring_view text)
{
    std::wstring lower(text);
    if (!lower.empty()) ::CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return lower;
}

void SwitchProfileForModule(const tagQ9_SETTINGINFO &settings, std::wstring_view moduleName,
                            const std::function<void(std::uint8_t profile)> &applyProfile)
{
    if (!CurrentProfile(settings)) return;
    const std::wstring module = LowerCase(moduleName);
    // The last matching profile is the one the keyboard is to end on: switching to each
    // match in turn would pass through the others on every tick.
    int wanted = 0;
    for (int p = 1; p <= PROFILE_COUNT; ++p) {
        const tagQ9_PROFILEINFO &profile = settings.profiles[p - 1];
        if (profile.autoSwitch == 0) continue;
        const std::wstring program = LowerCase(FieldText(profile.programName));
        if (program.size() >= kMinProgramNameChars && module.find(program) != std::wstring::npos) wanted = p;
    }
    if (wanted == 0 || settings.curProfile == wanted) return;
    applyProfile(static_cast<std::uint8_t>(wanted));
}
