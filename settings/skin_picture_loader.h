// Decodes the main window's skin pictures on worker threads from the moment the window
// object exists, so that the window, its driver read-back and its first buttons are
// made while the pictures are still being decoded, and the three large sheets are
// decoded side by side. The window takes the results when it builds its picture; they
// are exactly what loading them there would give. A part whose worker cannot be
// started, or whose decode failed on the worker, is decoded when it is taken, on the
// taking thread, so the window is built the same either way.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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

    // Runs `work` on a thread of its own; throws std::system_error when no thread can
    // be started, as std::thread does.
    using ThreadStarter = std::function<std::thread(std::function<void()> work)>;
    static std::thread StartThread(std::function<void()> work);

    // Decode the sheet at a full path, and the media keys' pictures of a folder (ending
    // in a backslash). Either may throw (a decoder out of memory).
    static Sheet DecodeSheet(const std::wstring &path);
    static Media DecodeMedia(const std::wstring &mediaFolder);
    struct Decoders {
        std::function<Sheet(const std::wstring &path)> sheet = DecodeSheet;
        std::function<Media(const std::wstring &mediaFolder)> media = DecodeMedia;
    };

    // skinFolder ends in a backslash.
    explicit SkinPictureLoader(const std::wstring &skinFolder, const ThreadStarter &startThread = StartThread);
    SkinPictureLoader(const std::wstring &skinFolder, const ThreadStarter &startThread, const Decoders &decoders);
    // Waits for the workers; whatever was not taken is released.
    ~SkinPictureLoader();
    SkinPictureLoader(const SkinPictureLoader &) = delete;
    SkinPictureLoader &operator=(const SkinPictureLoader &) = delete;

    // Each waits until its part is decoded; each can be taken once.
    Sheet TakeSheet(SheetIndex which);
    Media TakeMedia();

private:
    // One part: decoded by a worker when one could be started and the decode did not
    // throw, else by the thread that takes it.
    template <typename Result>
    class PendingDecode {
    public:
        PendingDecode() = default;
        PendingDecode(const PendingDecode &) = delete;
        PendingDecode &operator=(const PendingDecode &) = delete;
        ~PendingDecode() { wait(); }

        void start(std::function<Result()> decode, const ThreadStarter &startThread);
        // The result, once; afterwards an empty one.
        Result take();
        // The worker's result when it was never taken.
        std::optional<Result> leftover();

    private:
        void wait()
        {
            if (worker_.joinable()) worker_.join();
        }
        std::function<Result()> decode_;
        std::optional<Result> result_;
        std::thread worker_;
        bool taken_ = false;
    };

    std::array<PendingDecode<Sheet>, SHEET_COUNT> sheets_;
    PendingDecode<Media> media_;
};
