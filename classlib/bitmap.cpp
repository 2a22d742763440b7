/*
 * Wraps one GDI bitmap handle. Each creator hands its new handle to Attach, which deletes any
 * bitmap held before, so the object holds at most one bitmap and frees it on destruction unless
 * Detach has given it away.
 */
#include "bitmap.h"

#include "dc.h"
#include "win_app.h"

CBitmap::~CBitmap() { DeleteObject(); }

BOOL CBitmap::Attach(HBITMAP bitmap)
{
    DeleteObject();
    m_hObject = bitmap;
    return bitmap != nullptr;
}

HBITMAP CBitmap::Detach()
{
    HBITMAP bitmap = m_hObject;
    m_hObject = nullptr;
    return bitmap;
}

BOOL CBitmap::DeleteObject()
{
    if (!m_hObject) return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    // The handle is cleared even when deletion fails, so the destructor never deletes it a second
    // time.
    m_hObject = nullptr;
    return deleted;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC *dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::LoadBitmap(UINT resourceId)
{
    return Attach(static_cast<HBITMAP>(
        ::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

int CBitmap::GetBitmap(BITMAP *info) const
{
    if (!m_hObject) return 0;
    return ::GetObjectW(m_hObject, sizeof(BITMAP), info);
}
