/*
 * Runs each skin decode as a PendingDecode: start stores the decode and tries to run it on a
 * worker with its own multithreaded COM apartment. take joins the worker and returns its result
 * or, when there is none, decodes on the calling thread. leftover gives the destructor whatever
 * was never taken, so its GDI handles are freed. The constructor starts three sheet decodes and
 * one media decode at once.
 */
#include "skin_picture_loader.h"

#include <system_error>
#include <utility>

#include "classlib.h"
#include "skin_images.h"

namespace {

// The picture decoders may use COM objects; each worker has its own apartment.
class WorkerApartment {
public:
    // The result is kept so CoUninitialize runs only after a successful initialisation.
    WorkerApartment() : result_(::CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~WorkerApartment()
    {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    WorkerApartment(const WorkerApartment &) = delete;
    WorkerApartment &operator=(const WorkerApartment &) = delete;

private:
    HRESULT result_;
};

std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring &path)
{
    auto picture = std::make_unique<Gdiplus::Bitmap>(path.c_str());
    if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return picture;
}

}  // namespace

SkinPictureLoader::Sheet SkinPictureLoader::DecodeSheet(const std::wstring &path)
{
    Sheet sheet;
    sheet.picture = LoadPicture(path);
    HBITMAP bitmap = nullptr;
    if (sheet.picture && sheet.picture->GetHBITMAP(Gdiplus::Color(0), &bitmap) == Gdiplus::Ok) sheet.bitmap = bitmap;
    return sheet;
}

SkinPictureLoader::Media SkinPictureLoader::DecodeMedia(const std::wstring &mediaFolder)
{
    Media media;
    // One bitmap object holds the masks one after the other.
    CBitmap mask;
    for (int i = 0; i < MEDIA_BUTTON_COUNT; ++i) {
        const std::wstring base = mediaFolder + MediaButtonLayout[i].imageBase;
        media[i].normal = LoadPicture(base + L"_n.png");
        media[i].down = LoadPicture(base + L"_d.png");
        media[i].over = LoadPicture(base + L"_o.png");
        SIZE maskSize{};
        LoadBitmapFile((base + L"_mask.bmp").c_str(), mask, maskSize);
        media[i].region = BuildNonWhiteRegion(mask.GetSafeHandle());
    }
    return media;
}

namespace {

// Only the GDI handles need freeing; the pictures are owned by unique_ptr.
void Release(SkinPictureLoader::Sheet &sheet)
{
    if (sheet.bitmap) ::DeleteObject(sheet.bitmap);
}

void Release(SkinPictureLoader::Media &media)
{
    for (SkinPictureLoader::MediaPictures &key : media)
        if (key.region) ::DeleteObject(key.region);
}

}  // namespace

template <typename Result>
void SkinPictureLoader::PendingDecode<Result>::start(std::function<Result()> decode, const ThreadStarter &startThread)
{
    decode_ = std::move(decode);
    try {
        // The worker captures this; the PendingDecode joins it in its destructor, so the object
        // outlives the thread.
        worker_ = startThread([this] {
            WorkerApartment apartment;
            try {
                result_ = decode_();
            } catch (...) {
                // Left to the taking thread, where a failure is the window's own.
                result_.reset();
            }
        });
    } catch (const std::system_error &) {
        // No worker: the part is decoded when it is taken.
    }
}

template <typename Result>
Result SkinPictureLoader::PendingDecode<Result>::take()
{
    wait();
    // A second take returns an empty result: null pictures and handles.
    if (taken_) return Result{};
    taken_ = true;
    // With no worker result the decode runs here, and any exception reaches the caller.
    if (!result_) return decode_();
    return std::move(*std::exchange(result_, std::nullopt));
}

template <typename Result>
std::optional<Result> SkinPictureLoader::PendingDecode<Result>::leftover()
{
    wait();
    // A part already taken belongs to its taker, so nothing is handed back for release.
    if (taken_) return std::nullopt;
    taken_ = true;
    return std::exchange(result_, std::nullopt);
}

std::thread SkinPictureLoader::StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

SkinPictureLoader::SkinPictureLoader(const std::wstring &skinFolder, const ThreadStarter &startThread)
    : SkinPictureLoader(skinFolder, startThread, Decoders())
{
}

SkinPictureLoader::SkinPictureLoader(const std::wstring &skinFolder, const ThreadStarter &startThread,
                                     const Decoders &decoders)
{
    const wchar_t *const names[SHEET_COUNT] = {L"bk_n.png", L"bk_o.png", L"bk_d.png"};
    for (int i = 0; i < SHEET_COUNT; ++i) {
        const std::wstring path = skinFolder + names[i];
        // Each lambda captures its own copy of the path and decoder, since it may run after this
        // loop ends.
        sheets_[i].start([decode = decoders.sheet, path] { return decode(path); }, startThread);
    }
    const std::wstring mediaFolder = skinFolder + L"MediaButton\\";
    media_.start([decode = decoders.media, mediaFolder] { return decode(mediaFolder); }, startThread);
}

SkinPictureLoader::~SkinPictureLoader()
{
    for (PendingDecode<Sheet> &pending : sheets_)
        if (std::optional<Sheet> left = pending.leftover()) Release(*left);
    if (std::optional<Media> left = media_.leftover()) Release(*left);
}

SkinPictureLoader::Sheet SkinPictureLoader::TakeSheet(SheetIndex which) { return sheets_[which].take(); }

SkinPictureLoader::Media SkinPictureLoader::TakeMedia() { return media_.take(); }
