// Decodes the main window's skin pictures on worker threads from the moment the window
// object exists, so that the window, its driver read-back and its first buttons are
// made while the pictures are still being decoded, and the three large sheets are
// decoded side by side. The window takes the results when it builds its picture; they
// are exactly what loading them there would give.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <future>
#include <memory>
#include <string>

#include "main_window_layout.h"

class SkinPictureLoader {
public:
    // A sheet ("bk_n.png", "bk_o.png" or "bk_d.png"): the decoded picture (null when
    // unreadable) and its GDI bitmap (null when it cannot be converted).
    struct Sheet {
        std::unique_ptr<Gdiplus::Bitmap> picture;
        HBITMAP bitmap = nullptr;
    };
    // One media key's pictures and the region of its mask (null when it has none).
    struct MediaPictures {
        std::unique_ptr<Gdiplus::Bitmap> normal, down, over;
        HRGN region = nullptr;
    };
    using Media = std::array<MediaPictures, MEDIA_BUTTON_COUNT>;

    enum SheetIndex { SHEET_NORMAL, SHEET_OVER, SHEET_DOWN, SHEET_COUNT };

    // skinFolder ends in a backslash.
    explicit SkinPictureLoader(const std::wstring &skinFolder);
    // Waits for the workers; whatever was not taken is released.
    ~SkinPictureLoader();
    SkinPictureLoader(const SkinPictureLoader &) = delete;
    SkinPictureLoader &operator=(const SkinPictureLoader &) = delete;

    // Each waits until its part is decoded; each can be taken once.
    Sheet TakeSheet(SheetIndex which);
    Media TakeMedia();

private:
    std::array<std::future<Sheet>, SHEET_COUNT> sheets_;
    std::future<Media> media_;
};
