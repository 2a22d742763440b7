// A GDI bitmap owned by the object (deleted with it unless detached).
#pragma once
#include <windows.h>

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap &) = delete;
    CBitmap &operator=(const CBitmap &) = delete;

    HBITMAP m_hObject = nullptr;

    HBITMAP GetSafeHandle() const noexcept { return m_hObject; }
    operator HBITMAP() const noexcept { return m_hObject; }

    // Takes ownership of `bitmap`, deleting the one held before.
    BOOL Attach(HBITMAP bitmap);
    HBITMAP Detach();
    BOOL DeleteObject();

    BOOL CreateCompatibleBitmap(CDC *dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits);
    BOOL LoadBitmap(UINT resourceId);
    int GetBitmap(BITMAP *info) const;
};
