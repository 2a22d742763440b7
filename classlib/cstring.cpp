/*
 * Adds the class library's string operations to std::wstring. Format grows a buffer until the text
 * fits, the substring helpers clamp negative and oversized positions instead of throwing, Find
 * reports -1 for no match, and case changes use the system's case tables.
 */
#include "cstring.h"

#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <vector>

void CString::Format(const wchar_t *format, ...)
{
    // _vsnwprintf keeps the platform's meaning of %s in wide formats, whatever stdio
    // flavour the compiler selects for the standard names.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        // The count leaves one slot free, and only a result shorter than the count is accepted, so
        // 255 characters in the first 256-slot buffer force a retry at 512.
        const int written = ::_vsnwprintf(buffer.data(), buffer.size() - 1, format, args);
        va_end(args);
        if (written >= 0 && static_cast<size_t>(written) < buffer.size() - 1) {
            assign(buffer.data(), static_cast<size_t>(written));
            return;
        }
        // The text is terminated by hand because a truncating _vsnwprintf writes no terminator.
        if (buffer.size() > (1u << 24)) {  // a format that never fits: keep what fits
            buffer.back() = 0;
            assign(buffer.data());
            return;
        }
        buffer.resize(buffer.size() * 2);
    }
}

CString CString::Left(int count) const
{
    if (count <= 0) return CString();
    // substr clamps a count past the end, so Left(10) on a three-character string gives all three.
    return CString(substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (static_cast<size_t>(count) >= size()) return *this;
    return CString(substr(size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    if (first < 0) first = 0;
    if (static_cast<size_t>(first) >= size()) return CString();
    return CString(substr(static_cast<size_t>(first)));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    if (count <= 0 || static_cast<size_t>(first) >= size()) return CString();
    return CString(substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(const wchar_t *sub, int start) const
{
    // A start equal to the length is allowed; it finds nothing unless sub is empty.
    if (!sub || start < 0 || static_cast<size_t>(start) > size()) return -1;
    const size_t at = find(sub, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<size_t>(start) > size()) return -1;
    const size_t at = find(ch, static_cast<size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

CString &CString::MakeLower()
{
    if (!empty()) ::CharLowerBuffW(data(), static_cast<DWORD>(size()));
    return *this;
}

CString &CString::MakeUpper()
{
    if (!empty()) ::CharUpperBuffW(data(), static_cast<DWORD>(size()));
    return *this;
}

int CString::CompareNoCase(const wchar_t *other) const
{
    const int result = ::CompareStringOrdinal(c_str(), -1, other ? other : L"", -1, TRUE);
    // CompareStringOrdinal returns 1, 2 or 3 for less, equal or greater, so subtracting CSTR_EQUAL
    // gives -1, 0 or 1.
    return result - CSTR_EQUAL;
}
