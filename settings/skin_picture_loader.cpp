#include "skin_picture_loader.h"

#include <utility>

#include "classlib.h"
#include "skin_images.h"

namespace {

// The picture decoders may use COM objects; each worker has its own apartment.
class WorkerApartment {
public:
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

SkinPictureLoader::Sheet DecodeSheet(const std::wstring &path)
{
    WorkerApartment apartment;
    SkinPictureLoader::Sheet sheet;
    sheet.picture = LoadPicture(path);
    HBITMAP bitmap = nullptr;
    if (sheet.picture && sheet.picture->GetHBITMAP(Gdiplus::Color(0, 0, 0), &bitmap) == Gdiplus::Ok)
        sheet.bitmap = bitmap;
    return sheet;
}

SkinPictureLoader::Media DecodeMedia(const std::wstring &mediaFolder)
{
    WorkerApartment apartment;
    SkinPictureLoader::Media media;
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

}  // namespace

SkinPictureLoader::SkinPictureLoader(const std::wstring &skinFolder)
{
    const wchar_t *const names[SHEET_COUNT] = {L"bk_n.png", L"bk_o.png", L"bk_d.png"};
    for (int i = 0; i < SHEET_COUNT; ++i) sheets_[i] = std::async(std::launch::async, DecodeSheet, skinFolder + names[i]);
    media_ = std::async(std::launch::async, DecodeMedia, skinFolder + L"MediaButton\\");
}

SkinPictureLoader::~SkinPictureLoader()
{
    for (std::future<Sheet> &pending : sheets_) {
        if (!pending.valid()) continue;
        Sheet left = pending.get();
        if (left.bitmap) ::DeleteObject(left.bitmap);
    }
    if (media_.valid()) {
        for (MediaPictures &key : media_.get())
            if (key.region) ::DeleteObject(key.region);
    }
}

SkinPictureLoader::Sheet SkinPictureLoader::TakeSheet(SheetIndex which)
{
    return sheets_[which].valid() ? sheets_[which].get() : Sheet{};
}

SkinPictureLoader::Media SkinPictureLoader::TakeMedia() { return media_.valid() ? media_.get() : Media{}; }
