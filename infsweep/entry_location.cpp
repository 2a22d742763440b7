#include "entry_location.h"

#include <windows.h>
#include <vector>
#include "unique_handle.h"

namespace {
constexpr DWORD kLongestPathChars = 32768;
}  // namespace

std::wstring FinalPathOf(const std::wstring &path)
{
    // Attribute access only: an entry held open without sharing still answers.
    classlib::UniqueHandle entry(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!entry) return {};
    std::vector<wchar_t> buffer(kLongestPathChars);
    const DWORD length = ::GetFinalPathNameByHandleW(entry.get(), buffer.data(), kLongestPathChars,
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= kLongestPathChars) return {};
    return std::wstring(buffer.data(), length);
}

bool ResolvesInPlace(const std::wstring &folderFinalPath, const std::wstring &name, const std::wstring &entryPath)
{
    if (folderFinalPath.empty()) return false;
    std::wstring expected = folderFinalPath;
    if (expected.back() != L'\\') expected += L'\\';
    expected += name;
    const std::wstring actual = FinalPathOf(entryPath);
    return !actual.empty() &&
           ::CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), expected.c_str(),
                                  static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}
