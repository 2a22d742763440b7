/*
 * Turns skin files into GDI objects. Picture files are read whole into global memory, wrapped in a
 * stream for OLE picture loading, and copied out as a bitmap the caller owns. GDI+ pictures are
 * decoded directly or attached as GDI bitmaps. BuildNonWhiteRegion copies a mask into a 32-bit DIB
 * and feeds each run of non-white pixels to RegionBuilder, which batches them into regions and ORs
 * those together. Wrappers release every DC, GDI object, global block and COM pointer on each
 * early return.
 */
#include "skin_images.h"

#include <memory>

#include <ole2.h>
#include <olectl.h>

#include <climits>
#include <cstring>
#include <utility>

#include "bitmap.h"
#include "unique_handle.h"

namespace {

// Traits for classlib::UniqueResource: null is the empty handle, and close frees it with the
// matching API.
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle invalid() noexcept { return nullptr; }
    static bool valid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { ::DeleteDC(h); }
};
struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle invalid() noexcept { return nullptr; }
    static bool valid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { ::DeleteObject(h); }
};
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle invalid() noexcept { return nullptr; }
    static bool valid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { ::GlobalFree(h); }
};
using UniqueMemoryDc = classlib::UniqueResource<MemoryDcTraits>;
using UniqueGdiObject = classlib::UniqueResource<GdiObjectTraits>;
using UniqueGlobal = classlib::UniqueResource<GlobalMemoryTraits>;

// Selects an object into a DC for the lifetime of the guard.
class SelectGuard {
public:
    // The object selected before is kept so the destructor can put it back; when selecting failed,
    // nothing is restored.
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectGuard() { if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_); }
    SelectGuard(const SelectGuard &) = delete;
    SelectGuard &operator=(const SelectGuard &) = delete;
    bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Holds one COM pointer filled through &p and releases it at scope end.
template <typename T>
struct ComRelease {
    T *p = nullptr;
    ~ComRelease() { if (p) p->Release(); }
};

// Region data: a header followed by the rectangles, grown in steps of 100 rectangles
// and turned into a region every 2000, so no single region call gets a huge buffer.
class RegionBuilder {
public:
    static constexpr DWORD kGrowStep = 100;
    static constexpr DWORD kMergeAt = 2000;

    // Must succeed before add or flush: allocates room for 100 rectangles and writes an empty
    // header.
    bool init()
    {
        capacity_ = kGrowStep;
        block_.reset(::GlobalAlloc(GMEM_MOVEABLE, sizeof(RGNDATAHEADER) + capacity_ * sizeof(RECT)));
        if (!block_) return false;
        clearData();
        return true;
    }

    bool add(LONG left, LONG top, LONG right, LONG bottom)
    {
        // A full block grows by 100 rectangles, e.g. from 100 to 200 when the 101st arrives; the
        // returned handle replaces the owned one without freeing it.
        if (count_ >= capacity_) {
            const DWORD grown = capacity_ + kGrowStep;
            HGLOBAL bigger = ::GlobalReAlloc(block_.get(), sizeof(RGNDATAHEADER) + grown * sizeof(RECT), GMEM_MOVEABLE);
            if (!bigger) return false;
            block_.release();
            block_.reset(bigger);
            capacity_ = grown;
        }
        auto *data = static_cast<RGNDATA *>(::GlobalLock(block_.get()));
        if (!data) return false;
        RECT *rects = reinterpret_cast<RECT *>(data->Buffer);
        rects[count_] = RECT{left, top, right, bottom};
        RECT &bound = data->rdh.rcBound;
        // The header starts the bound at LONG_MAX for left and top and 0 for right and bottom, so
        // the first rectangle sets it.
        if (left < bound.left) bound.left = left;
        if (top < bound.top) bound.top = top;
        if (right > bound.right) bound.right = right;
        if (bottom > bound.bottom) bound.bottom = bottom;
        data->rdh.nCount = ++count_;
        ::GlobalUnlock(block_.get());
        // At 2000 rectangles the batch becomes a region and the count restarts at zero, so
        // capacity never grows past 2000.
        if (count_ == kMergeAt) flush();
        return true;
    }

    // Turns the collected rectangles into a region and adds it to the result.
    void flush()
    {
        auto *data = static_cast<RGNDATA *>(::GlobalLock(block_.get()));
        if (!data) return;
        // The size covers the whole block; nCount in the header says how many rectangles are read.
        HRGN part = ::ExtCreateRegion(nullptr, sizeof(RGNDATAHEADER) + capacity_ * sizeof(RECT), data);
        ::GlobalUnlock(block_.get());
        if (part) {
            // The first batch becomes the result; later ones are ORed into it and freed.
            if (result_) {
                ::CombineRgn(result_, result_, part, RGN_OR);
                ::DeleteObject(part);
            } else {
                result_ = part;
            }
        }
        clearData();
    }

    // Hands ownership to the caller; a region never taken is freed by the destructor.
    HRGN takeResult() { return std::exchange(result_, nullptr); }
    ~RegionBuilder() { if (result_) ::DeleteObject(result_); }

private:
    void clearData()
    {
        count_ = 0;
        auto *data = static_cast<RGNDATA *>(::GlobalLock(block_.get()));
        if (!data) return;
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = 0;
        data->rdh.nRgnSize = 0;
        data->rdh.rcBound = RECT{LONG_MAX, LONG_MAX, 0, 0};
        ::GlobalUnlock(block_.get());
    }

    UniqueGlobal block_;
    DWORD capacity_ = 0;
    DWORD count_ = 0;
    HRGN result_ = nullptr;
};

}  // namespace

HBITMAP LoadBitmapFileHandle(const wchar_t *path, SIZE &size)
{
    size = SIZE{0, 0};
    // Opened with no sharing, read whole, and closed before decoding.
    classlib::UniqueHandle file(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return nullptr;
    const DWORD fileSize = ::GetFileSize(file.get(), nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize == 0) return nullptr;

    UniqueGlobal block(::GlobalAlloc(GMEM_MOVEABLE, fileSize));
    if (!block) return nullptr;
    void *bytes = ::GlobalLock(block.get());
    if (!bytes) return nullptr;
    DWORD read = 0;
    const BOOL readOk = ::ReadFile(file.get(), bytes, fileSize, &read, nullptr);
    ::GlobalUnlock(block.get());
    file.reset();
    if (!readOk || read != fileSize) return nullptr;

    ComRelease<IStream> stream;
    // TRUE makes the stream free the block on its last release, so the block is released from its
    // owner only after the stream exists.
    if (FAILED(::CreateStreamOnHGlobal(block.get(), TRUE, &stream.p))) return nullptr;
    block.release();  // the stream frees it
    ComRelease<IPicture> picture;
    const HRESULT loaded = ::OleLoadPicture(stream.p, static_cast<LONG>(fileSize), FALSE, IID_IPicture,
                                            reinterpret_cast<void **>(&picture.p));
    if (FAILED(loaded) || !picture.p) return nullptr;

    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_UNINITIALIZED;
    // Only bitmap pictures are accepted.
    if (FAILED(picture.p->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
    if (FAILED(picture.p->get_Handle(&handle)) || !handle) return nullptr;
    // The picture object owns its bitmap and frees it on release: keep a copy.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)),
                                                    IMAGE_BITMAP, 0, 0, 0));
    if (!copy) return nullptr;
    BITMAP info{};
    // When the copy cannot be queried, size stays 0 x 0 but the copy is still returned.
    if (::GetObjectW(copy, sizeof(info), &info)) size = SIZE{info.bmWidth, info.bmHeight};
    return copy;
}

void LoadBitmapFile(const wchar_t *path, CBitmap &bitmap, SIZE &size)
{
    // The old bitmap goes first, so a failed load leaves the object empty rather than holding the
    // previous picture.
    bitmap.DeleteObject();
    if (HBITMAP loaded = LoadBitmapFileHandle(path, size)) bitmap.Attach(loaded);
}

HRGN BuildNonWhiteRegion(HBITMAP bitmap)
{
    if (!bitmap) return nullptr;
    UniqueMemoryDc dibDc(::CreateCompatibleDC(nullptr));
    if (!dibDc) return nullptr;

    BITMAP source{};
    if (!::GetObjectW(bitmap, sizeof(source), &source)) return nullptr;
    const LONG width = source.bmWidth;
    const LONG height = source.bmHeight;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height makes the DIB bottom-up: memory starts with the last row.
    info.bmiHeader.biHeight = height;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    UniqueGdiObject dib(::CreateDIBSection(dibDc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return nullptr;
    // Declared after dib, so this guard deselects the DIB before the DIB and its DC are freed.
    SelectGuard dibSelected(dibDc.get(), dib.get());

    {
        // The inner scope deselects the caller's bitmap and deletes its DC right after the copy.
        UniqueMemoryDc sourceDc(::CreateCompatibleDC(dibDc.get()));
        if (!sourceDc) return nullptr;
        SelectGuard sourceSelected(sourceDc.get(), bitmap);
        ::BitBlt(dibDc.get(), 0, 0, width, height, sourceDc.get(), 0, 0, SRCCOPY);
    }
    ::GdiFlush();

    // The GdiFlush above lets the copy finish before the bits are read directly.
    BITMAP dibInfo{};
    ::GetObjectW(dib.get(), sizeof(dibInfo), &dibInfo);
    // Rows are padded to 4 bytes; at 32 bits a row 3 pixels wide takes 12 bytes.
    const LONG stride = (dibInfo.bmWidthBytes + 3) & ~3;

    RegionBuilder builder;
    if (!builder.init()) return nullptr;
    const auto *pixels = static_cast<const BYTE *>(bits);
    for (LONG y = 0; y < height; ++y) {
        // Image row y is memory row height-1-y: with height 10, y = 0 reads the last stored row.
        const BYTE *row = pixels + static_cast<size_t>(height - 1 - y) * stride;
        auto isWhite = [row](LONG x) {
            const BYTE *p = row + x * 4;  // blue, green, red, unused
            return p[0] == 255 && p[1] == 255 && p[2] == 255;
        };
        // Each pass collects one run of non-white pixels as a one-pixel-high rectangle from start
        // to x. For white, dark, dark, white, dark this adds 1..3 and 4..5; the loop's ++x steps
        // past the white pixel that ended each run.
        for (LONG x = 0; x < width; ++x) {
            const LONG start = x;
            while (x < width && !isWhite(x)) ++x;
            if (x > start && !builder.add(start, y, x, y + 1)) return nullptr;
        }
    }
    // Without this, a last batch of fewer than 2000 rectangles would be left out of the result.
    builder.flush();
    return builder.takeResult();
}

Gdiplus::Bitmap *LoadSkinPicture(const std::wstring &path)
{
    // The GDI+ constructor reports failure through GetLastStatus; the unique_ptr frees the object
    // then.
    auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return picture.release();
}

void AttachSkinSheet(Gdiplus::Bitmap *picture, CBitmap &sheet)
{
    HBITMAP bitmap = nullptr;
    // Colour 0 is transparent black, the background for transparent pixels; on failure the sheet
    // is left as it was.
    if (picture && picture->GetHBITMAP(Gdiplus::Color(0), &bitmap) == Gdiplus::Ok) sheet.Attach(bitmap);
}
