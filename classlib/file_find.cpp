/*
 * Wraps the system's find-first and find-next calls with one entry read ahead. next_ holds the
 * entry the system returned last and found_ the one the caller sees. FindFile fills next_, and
 * each FindNextFile moves next_ into found_ and fetches another; its result says whether one more
 * is waiting. root_ comes from the full form of the pattern, so GetFilePath can build full paths.
 */
#include "file_find.h"

#include <vector>

BOOL CFileFind::FindFile(const wchar_t *pattern)
{
    Close();
    const std::wstring wanted = pattern ? pattern : L"*.*";

    // The folder part of the full pattern names every entry the search returns.
    DWORD length = ::GetFullPathNameW(wanted.c_str(), 0, nullptr, nullptr);
    if (length == 0) return FALSE;
    std::vector<wchar_t> full(length + 1);
    wchar_t *namePart = nullptr;
    length = ::GetFullPathNameW(wanted.c_str(), static_cast<DWORD>(full.size()), full.data(), &namePart);
    if (length == 0 || length >= full.size()) return FALSE;
    // With no name part, the whole full path is the root. For "C:\a\*.txt" the root is "C:\a\",
    // and the next line trims it to "C:\a".
    root_.assign(full.data(), namePart ? static_cast<size_t>(namePart - full.data()) : length);
    // "C:\" also becomes "C:", and GetFilePath puts the backslash back: "C:\x".
    if (root_.size() > 1 && (root_.back() == L'\\' || root_.back() == L'/')) root_.pop_back();

    // The search uses the pattern as given, not its full form.
    search_.reset(::FindFirstFileW(wanted.c_str(), &next_));
    if (!search_) {
        root_.clear();
        return FALSE;
    }
    hasNext_ = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!hasNext_) return FALSE;
    found_ = next_;
    hasFound_ = true;
    // When this fails, next_ is left unused and the following call returns FALSE at once.
    hasNext_ = ::FindNextFileW(search_.get(), &next_) != FALSE;
    return hasNext_ ? TRUE : FALSE;
}

void CFileFind::Close()
{
    search_.reset();
    root_.clear();
    hasNext_ = false;
    hasFound_ = false;
}

std::wstring CFileFind::GetFileName() const { return hasFound_ ? std::wstring(found_.cFileName) : std::wstring(); }

std::wstring CFileFind::GetFilePath() const
{
    if (!hasFound_) return {};
    std::wstring path = root_;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + found_.cFileName;
}

BOOL CFileFind::IsDots() const
{
    if (!hasFound_ || !IsDirectory()) return FALSE;
    const std::wstring name = found_.cFileName;
    return (name == L"." || name == L"..") ? TRUE : FALSE;
}

BOOL CFileFind::MatchesMask(DWORD attributes) const
{
    return (hasFound_ && (found_.dwFileAttributes & attributes) != 0) ? TRUE : FALSE;
}
