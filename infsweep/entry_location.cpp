#include "entry_location.h"

#include "unique_handle.h"

namespace {

std::wstring FinalPathOfHandle(HANDLE opened)
{
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(opened, path.data(), static_cast<DWORD>(path.size()), kFlags);
    // Too small a buffer: the answer is the size needed, its terminating zero included.
    if (length >= path.size()) {
        path.assign(length, L'\0');
        length = ::GetFinalPathNameByHandleW(opened, path.data(), static_cast<DWORD>(path.size()), kFlags);
        if (length >= path.size()) return {};
    }
    path.resize(length);
    return path;
}

}  // namespace

std::wstring FinalPathOf(const std::wstring &path)
{
    classlib::UniqueHandle entry(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return entry ? FinalPathOfHandle(entry.get()) : std::wstring();
}

bool ResolvesInPlace(const std::wstring &folderFinalPath, const std::wstring &name, HANDLE opened)
{
    if (folderFinalPath.empty()) return false;
    std::wstring expected = folderFinalPath;
    if (expected.back() != L'\\') expected += L'\\';
    expected += name;
    const std::wstring actual = FinalPathOfHandle(opened);
    return !actual.empty() &&
           ::CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), expected.c_str(),
                                  static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}
