// Owning wrappers of a GDI font and a GDI brush, deleted with the object.
#pragma once
#include <windows.h>

// Holds at most one font. Each Create deletes the font held before, so a failed Create leaves the
// object empty rather than holding the old font.
class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont &) = delete;
    CFont &operator=(const CFont &) = delete;

    BOOL CreateFontIndirect(const LOGFONTW *font)
    {
        DeleteObject();
        handle_ = ::CreateFontIndirectW(font);
        // Converts to TRUE or FALSE; the caller gets no error code.
        return handle_ != nullptr;
    }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const wchar_t *faceName)
    {
        DeleteObject();
        handle_ = ::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
        return handle_ != nullptr;
    }
    void DeleteObject()
    {
        if (handle_) ::DeleteObject(handle_);
        // Cleared so that the destructor and a later Create never delete the same handle twice.
        handle_ = nullptr;
    }
    HFONT GetSafeHandle() const { return handle_; }
    // Lets the object pass wherever an HFONT is wanted. The handle stays owned here, so the
    // receiver must not delete it.
    operator HFONT() const { return handle_; }

private:
    HFONT handle_ = nullptr;
};

// Same rules as CFont: one brush at most, deleted before a new one is made and when the object
// goes.
class CBrush {
public:
    CBrush() = default;
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush &) = delete;
    CBrush &operator=(const CBrush &) = delete;

    BOOL CreateSolidBrush(COLORREF color)
    {
        DeleteObject();
        handle_ = ::CreateSolidBrush(color);
        return handle_ != nullptr;
    }
    void DeleteObject()
    {
        if (handle_) ::DeleteObject(handle_);
        handle_ = nullptr;
    }
    HBRUSH GetSafeHandle() const { return handle_; }
    // The brush stays owned by this object while it is used through this conversion.
    operator HBRUSH() const { return handle_; }

private:
    HBRUSH handle_ = nullptr;
};
