// The main window's skin pictures when worker threads cannot be had, or a worker's
// decode throws: every part the window takes is the shipped picture, decoded on the
// taking thread instead, and the loader never lets the failure escape its worker.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <system_error>
#include <thread>

#include "skin_picture_loader.h"
#include "case_name.h"
#include "skin_screen.h"

namespace {

struct StartCase {
    const char *what;
    // Threads past this count throw instead of starting.
    int threadsThatStart;  // the rest fail as a system out of threads does
};
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.what; }

// `started` must reach threadsThatStart, so the loader is expected to ask for at least that many
// workers.
const StartCase kCases[] = {
    {"every worker starts", 4},
    {"no worker starts", 0},
    {"only the first two start", 2},
};

// Points spread over a sheet, including its corners.
void ExpectSameSheet(const SkinPictureLoader::Sheet &sheet, const std::wstring &file)
{
    // The reference is decoded independently through GDI+ from the same shipped file.
    const skintest::Picture reference(skintest::SkinsFolder() + file);
    ASSERT_TRUE(reference.loaded()) << "the shipped skin lacks this sheet";
    ASSERT_NE(sheet.picture, nullptr);
    EXPECT_EQ(static_cast<int>(sheet.picture->GetWidth()), reference.width());
    EXPECT_EQ(static_cast<int>(sheet.picture->GetHeight()), reference.height());
    ASSERT_NE(sheet.bitmap, nullptr);
    BITMAP info{};
    // GetObjectW fills in the HBITMAP's dimensions, and returns 0 if the handle is not a bitmap.
    ASSERT_NE(::GetObjectW(sheet.bitmap, sizeof info, &info), 0);
    ASSERT_EQ(info.bmWidth, reference.width());
    ASSERT_EQ(info.bmHeight, reference.height());
    HDC memory = ::CreateCompatibleDC(nullptr);
    // Selected into a memory DC so GetPixel can read it. The old object is put back before the DC
    // is deleted.
    HGDIOBJ old = ::SelectObject(memory, sheet.bitmap);
    const int w = reference.width(), h = reference.height();
    const POINT points[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}, {w / 3, h / 4}, {200, 300}};
    for (const POINT &p : points)
        EXPECT_EQ(::GetPixel(memory, p.x, p.y), reference.pixel(p.x, p.y)) << "at " << p.x << "," << p.y;
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

// For the normal image of each media button this checks its size. The over and down images and the
// region are only required to be present.
void ExpectShippedMedia(SkinPictureLoader::Media media)
{
    for (int i = 0; i < MEDIA_BUTTON_COUNT; ++i) {
        const std::wstring base = skintest::SkinsFolder() + L"MediaButton\\" + MediaButtonLayout[i].imageBase;
        const skintest::Picture normal(base + L"_n.png");
        ASSERT_TRUE(normal.loaded());
        ASSERT_NE(media[i].normal, nullptr) << i;
        EXPECT_EQ(static_cast<int>(media[i].normal->GetWidth()), normal.width()) << i;
        EXPECT_EQ(static_cast<int>(media[i].normal->GetHeight()), normal.height()) << i;
        EXPECT_NE(media[i].over, nullptr) << i;
        EXPECT_NE(media[i].down, nullptr) << i;
        EXPECT_NE(media[i].region, nullptr) << i;
        // Parts handed out by the loader belong to the taker, so the test deletes the region
        // itself.
        if (media[i].region) ::DeleteObject(media[i].region);
    }
}

// Listed in SheetIndex order, so index i is compared with kSheetFiles[i].
const wchar_t *const kSheetFiles[SkinPictureLoader::SHEET_COUNT] = {L"bk_n.png", L"bk_o.png", L"bk_d.png"};

// Takes every part of `loader` and compares it with the shipped pictures.
void ExpectShippedParts(SkinPictureLoader &loader)
{
    for (int i = 0; i < SkinPictureLoader::SHEET_COUNT; ++i) {
        // Each sheet is taken once. The bitmap then belongs to the test, which deletes it after
        // comparing.
        SkinPictureLoader::Sheet sheet = loader.TakeSheet(static_cast<SkinPictureLoader::SheetIndex>(i));
        ExpectSameSheet(sheet, kSheetFiles[i]);
        if (sheet.bitmap) ::DeleteObject(sheet.bitmap);
    }
    ExpectShippedMedia(loader.TakeMedia());
}

class SkinPictureLoaderStartTest : public ::testing::TestWithParam<StartCase> {
protected:
    // A member, so GDI+ is started before the test body builds the loader and stays running until
    // the test ends.
    skintest::GdiplusSession gdiplus;
};

TEST_P(SkinPictureLoaderStartTest, EveryPartIsTheShippedPicture)
{
    const StartCase &c = GetParam();
    std::atomic<int> started{0};
    // The first threadsThatStart calls start a real thread. Later calls throw the same
    // system_error that std::thread raises when no thread can be created.
    const SkinPictureLoader::ThreadStarter startThread = [&](std::function<void()> work) {
        if (started >= c.threadsThatStart)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(work));
    };
    std::unique_ptr<SkinPictureLoader> loader;
    // The loader must be built without throwing, whatever number of workers fail to start.
    ASSERT_NO_THROW(loader = std::make_unique<SkinPictureLoader>(skintest::SkinsFolder(), startThread));

    ExpectShippedParts(*loader);
    // Exactly the allowed number of threads started, so the loader did not retry past the
    // failures.
    EXPECT_EQ(started, c.threadsThatStart);
}

INSTANTIATE_TEST_SUITE_P(Starts, SkinPictureLoaderStartTest, ::testing::ValuesIn(kCases),
                         testsupport::CaseName<StartCase>);

// ---- a decode that throws on its worker -------------------------------------------------

struct ThrowCase {
    const char *what;
    void (*raise)();
};
void PrintTo(const ThrowCase &c, std::ostream *os) { *os << c.what; }

// One standard exception and one plain int, so the test also checks that an exception which is not
// a std::exception is kept on its worker.
const ThrowCase kThrows[] = {
    {"out of memory", [] { throw std::bad_alloc(); }},
    {"not a standard exception", [] { throw 7; }},
};

class SkinPictureLoaderThrowTest : public ::testing::TestWithParam<ThrowCase> {
protected:
    skintest::GdiplusSession gdiplus;
};

// Every worker's decode throws; the same decode on the taking thread succeeds.
TEST_P(SkinPictureLoaderThrowTest, APartWhoseWorkerThrowsIsDecodedWhenTaken)
{
    // The test's own thread, where the parts are taken; the decoders compare against it.
    const DWORD taker = ::GetCurrentThreadId();
    void (*const raise)() = GetParam().raise;
    std::atomic<int> thrown{0}, onTaker{0};
    // On any other thread this counts a throw and returns true. On the taker it counts a fallback
    // decode and lets that decode succeed.
    auto onWorker = [&] {
        if (::GetCurrentThreadId() == taker) {
            ++onTaker;
            return false;
        }
        ++thrown;
        return true;
    };
    // Each decoder wraps the real DecodeSheet or DecodeMedia, so the taker's fallback still yields
    // the shipped picture.
    SkinPictureLoader::Decoders decoders;
    decoders.sheet = [&](const std::wstring &path) {
        if (onWorker()) raise();
        return SkinPictureLoader::DecodeSheet(path);
    };
    decoders.media = [&](const std::wstring &folder) {
        if (onWorker()) raise();
        return SkinPictureLoader::DecodeMedia(folder);
    };
    std::unique_ptr<SkinPictureLoader> loader;
    // The real thread starter is used here, so workers run and their decodes throw.
    ASSERT_NO_THROW(loader = std::make_unique<SkinPictureLoader>(skintest::SkinsFolder(), SkinPictureLoader::StartThread,
                                                                 decoders));
    ExpectShippedParts(*loader);
    // One decode per sheet plus one for the media set.
    EXPECT_EQ(thrown, SkinPictureLoader::SHEET_COUNT + 1) << "every part was tried on its worker first";
    EXPECT_EQ(onTaker, SkinPictureLoader::SHEET_COUNT + 1);
}

INSTANTIATE_TEST_SUITE_P(Throws, SkinPictureLoaderThrowTest, ::testing::ValuesIn(kThrows),
                         testsupport::CaseName<ThrowCase>);

}  // namespace
