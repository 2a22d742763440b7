/*
 * Saves and loads a profile as one raw record in a file. Both functions first turn a long path
 * into the system's extended form through FileSystemPath. Writing creates or truncates the file,
 * writes and flushes the whole record, and deletes the file on any failure. Reading fills a local
 * record in a loop and copies it to the caller only when it is complete, after ending every text
 * field.
 */
#include "profile_file.h"

#include <cstring>
#include <string>
#include "unique_handle.h"

namespace {

// Writes a terminator into the last element, so a field read from any file ends within its array
// even when the file's bytes fill it.
void TerminateField(wchar_t (&field)[TEXT_FIELD_CHARS]) { field[TEXT_FIELD_CHARS - 1] = L'\0'; }

// The system's file functions take a path of MAX_PATH units or more only in its extended
// form, which names the full path as it stands: the file dialogs give full paths, and
// the file system sets the limit from there.
std::wstring FileSystemPath(const wchar_t *path)
{
    const std::wstring given(path);
    if (given.size() < MAX_PATH || given.compare(0, 4, L"\\\\?\\") == 0) return given;
    // The first call, given no buffer, returns the length needed including the terminator, or 0 on
    // failure. The second call returns the length without the terminator, so the resize drops it.
    std::wstring full(::GetFullPathNameW(path, 0, nullptr, nullptr), L'\0');
    if (full.empty()) return given;
    full.resize(::GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace

ProfileFileResult WriteProfileFile(const wchar_t *path, const tagQ9_PROFILEINFO &profile)
{
    const std::wstring target = FileSystemPath(path);
    bool written = false;
    {
        classlib::UniqueHandle file(::CreateFileW(target.c_str(), FILE_GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return ProfileFileResult::CreateFailed;
        DWORD count = 0;
        // A short write counts as a failure, and so does a failed flush.
        written = ::WriteFile(file.get(), &profile, sizeof profile, &count, nullptr) && count == sizeof profile &&
                  ::FlushFileBuffers(file.get());
    }
    if (written) return ProfileFileResult::Done;
    ::DeleteFileW(target.c_str());
    return ProfileFileResult::WriteFailed;
}

ProfileFileResult ReadProfileFile(const wchar_t *path, tagQ9_PROFILEINFO &profile)
{
    classlib::UniqueHandle file(::CreateFileW(FileSystemPath(path).c_str(), FILE_GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return ProfileFileResult::OpenFailed;
    tagQ9_PROFILEINFO read;
    DWORD total = 0;
    // ReadFile may return fewer bytes than asked for. The loop keeps reading until the record is
    // full or a read returns 0 bytes at the end of the file.
    while (total < sizeof read) {
        DWORD count = 0;
        if (!::ReadFile(file.get(), reinterpret_cast<BYTE *>(&read) + total, sizeof read - total, &count, nullptr))
            return ProfileFileResult::ReadFailed;
        if (count == 0) break;
        total += count;
    }
    if (total != sizeof read) return ProfileFileResult::TooShort;
    TerminateField(read.profileName);
    TerminateField(read.programName);
    for (tagQ9_KEYFUNCINFO &key : read.keyFuncs) {
        TerminateField(key.programFile);
        TerminateField(key.programPath);
        TerminateField(key.label);
    }
    // Only a complete record, with its fields ended, reaches the caller's profile.
    std::memcpy(&profile, &read, sizeof profile);
    return ProfileFileResult::Done;
}
