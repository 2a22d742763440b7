// The library's string: a std::wstring that also answers the class library's names and
// hands itself to the API as a plain const wchar_t *.
#pragma once
#include <string>
#include <string_view>

class CString : public std::wstring {
public:
    CString() = default;
    CString(const wchar_t *text) : std::wstring(text ? text : L"") {}
    CString(const wchar_t *text, int length) : std::wstring(text ? text : L"", text ? length : 0) {}
    CString(const std::wstring &text) : std::wstring(text) {}
    CString(std::wstring &&text) noexcept : std::wstring(std::move(text)) {}
    CString(std::wstring_view text) : std::wstring(text) {}
    CString(wchar_t ch, int count) : std::wstring(static_cast<size_t>(count > 0 ? count : 0), ch) {}

    operator const wchar_t *() const noexcept { return c_str(); }
    const wchar_t *GetString() const noexcept { return c_str(); }

    int GetLength() const noexcept { return static_cast<int>(size()); }
    bool IsEmpty() const noexcept { return empty(); }
    void Empty() noexcept { clear(); }
    wchar_t GetAt(int index) const { return at(static_cast<size_t>(index)); }

    // printf-style formatting with the platform's rules (%s takes a wide string).
    void Format(const wchar_t *format, ...);

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    // Index of the first match at or after `start`, -1 when there is none.
    int Find(const wchar_t *sub, int start = 0) const;
    int Find(wchar_t ch, int start = 0) const;
    CString &MakeLower();
    CString &MakeUpper();
    int CompareNoCase(const wchar_t *other) const;
};
