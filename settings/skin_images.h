// Helpers that turn skin files into GDI objects: a picture file into a bitmap, and a
// mask bitmap into the region of its non-white pixels.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <string>

class CBitmap;

// A skin picture decoded by GDI+, owned by the caller; nullptr when it cannot be loaded.
Gdiplus::Bitmap *LoadSkinPicture(const std::wstring &path);
// `picture` as a GDI bitmap attached to `sheet` (background colour 0); nothing for no
// picture.
void AttachSkinSheet(Gdiplus::Bitmap *picture, CBitmap &sheet);

// Loads the picture file at path (BMP, JPEG, GIF, ICO...) through OLE picture loading.
// Returns a bitmap the caller owns and its size, or nullptr and 0 x 0 when the file
// cannot be opened or read or holds no loadable picture.
HBITMAP LoadBitmapFileHandle(const wchar_t *path, SIZE &size);

// The same into `bitmap` (its previous bitmap deleted); without a picture the object
// is left without a bitmap and size is 0 x 0.
void LoadBitmapFile(const wchar_t *path, CBitmap &bitmap, SIZE &size);

// The region of every pixel of the bitmap whose blue, green and red bytes are not all
// 255, in the bitmap's own coordinates; the caller owns it. nullptr for no bitmap, or
// when a device context, the pixel buffer or the region data cannot be had.
HRGN BuildNonWhiteRegion(HBITMAP bitmap);
