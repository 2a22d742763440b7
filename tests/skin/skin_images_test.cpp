// The skin image helpers on real GDI objects: mask bitmaps built in memory, and the
// shipped media masks loaded from the Skins folder.
#include <gtest/gtest.h>

#include <ole2.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "skin_images.h"
#include "test_process.h"

namespace {

// A 32-bit bitmap whose pixel (x, y) has the colour pixel(x, y) as 0x00RRGGBB.
HBITMAP MakeMask(int width, int height, const std::function<std::uint32_t(int, int)> &pixel)
{
    // Zero-initialised, so the fields left unset, such as biSizeImage and the palette counts, are
    // 0. With BI_RGB and 32 bits each pixel is one little-endian DWORD with blue in its low byte,
    // so 0x00RRGGBB is stored as it stands.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, so row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    // The bitmap owns the memory written to `bits`, and DeleteObject frees it. At 32 bits a row is
    // width * 4 bytes and already DWORD-aligned, so y * width + x indexes it with no padding: in a
    // 3-wide mask, (1, 1) is element 4.
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto *pixels = static_cast<std::uint32_t *>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = pixel(x, y);
    return bitmap;
}

// Only exact kWhite is left out of a region; any other value, even 0xFFFFFE, is expected inside
// it.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// Builds the expected region by ORing in one rectangle at a time. The caller owns the result and
// deletes it.
HRGN RegionOfRects(const std::vector<RECT> &rects)
{
    // Starts empty, so an empty list yields an empty region.
    HRGN result = ::CreateRectRgn(0, 0, 0, 0);
    for (const RECT &r : rects) {
        // Deleted right after combining, because CombineRgn writes its result into `result` and
        // keeps no reference to `part`.
        HRGN part = ::CreateRectRgnIndirect(&r);
        ::CombineRgn(result, result, part, RGN_OR);
        ::DeleteObject(part);
    }
    return result;
}

// `expected` holds the rectangles in pixel coordinates with exclusive right and bottom, the same
// convention GDI regions use.
struct RegionCase {
    const char *name;
    int width, height;
    std::function<std::uint32_t(int, int)> pixel;
    std::vector<RECT> expected;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RegionCase &c, std::ostream *os) { *os << c.name; }

class NonWhiteRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(NonWhiteRegion, MatchesTheRunsOfNonWhitePixels)
{
    const RegionCase &c = GetParam();
    // The mask is built from the case's pixel function, and the expected region from the case's
    // rectangles.
    HBITMAP mask = MakeMask(c.width, c.height, c.pixel);
    ASSERT_NE(mask, nullptr);
    HRGN region = BuildNonWhiteRegion(mask);
    ASSERT_NE(region, nullptr);
    HRGN expected = RegionOfRects(c.expected);
    // EqualRgn compares the two regions as point sets, so a different split into rectangles still
    // counts as equal.
    EXPECT_TRUE(::EqualRgn(region, expected));
    // Every pixel agrees, not just the outline.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(!!::PtInRegion(region, x, y), (c.pixel(x, y) & 0xFFFFFF) != kWhite) << x << "," << y;
    ::DeleteObject(expected);
    ::DeleteObject(region);
    ::DeleteObject(mask);
}

// Gives one 1-pixel rectangle at every even x of every row: rows 2 and runsPerRow 3 give x 0, 2
// and 4 on y 0 and on y 1, six rectangles in all.
std::vector<RECT> AlternatingRuns(int rows, int runsPerRow)
{
    std::vector<RECT> rects;
    for (LONG y = 0; y < rows; ++y)
        for (LONG k = 0; k < runsPerRow; ++k) rects.push_back(RECT{2 * k, y, 2 * k + 1, y + 1});
    return rects;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, NonWhiteRegion,
    ::testing::Values(
        RegionCase{"ThreeByTwo", 3, 2,
                   [](int x, int y) {
                       // Indexed [y][x]. Row 0 is white, black, black, which is one run {1, 0, 3,
                       // 1}. Row 1 is black, white, black, which is two runs, {0, 1, 1, 2} and {2,
                       // 1, 3, 2}.
                       static const std::uint32_t px[2][3] = {{kWhite, kBlack, kBlack}, {kBlack, kWhite, kBlack}};
                       return px[y][x];
                   },
                   {{1, 0, 3, 1}, {0, 1, 1, 2}, {2, 1, 3, 2}}},
        RegionCase{"NoWhiteIsTheFullRectangle", 7, 5, [](int, int) { return 0x123456u; }, {{0, 0, 7, 5}}},
        RegionCase{"AlmostWhiteBelongs", 4, 1, [](int x, int) { return x == 2 ? 0xFFFFFEu : kWhite; }, {{2, 0, 3, 1}}},
        RegionCase{"RunsToTheRightEdge", 5, 2, [](int x, int) { return x >= 2 ? kBlack : kWhite; },
                   {{2, 0, 5, 1}, {2, 1, 5, 2}}},
        // 20 rows of 100 runs: the 2000th rectangle triggers a merge and the final part is empty.
        RegionCase{"ExactlyTwoThousandRuns", 200, 20, [](int x, int) { return x % 2 ? kWhite : kBlack; },
                   AlternatingRuns(20, 100)},
        // One more row: the last rectangle comes from the final part.
        RegionCase{"TwoThousandAndOneRuns", 200, 21,
                   [](int x, int y) { return (x % 2 == 0 && (y < 20 || x == 0)) ? kBlack : kWhite; },
                   [] {
                       // The first 20 rows have 100 black runs each (2000), as in the case before.
                       auto r = AlternatingRuns(20, 100);
                       // Row 20 is black only at x 0, which adds the 2001st rectangle.
                       r.push_back({0, 20, 1, 21});
                       return r;
                   }()}),
    [](const auto &info) { return std::string(info.param.name); });

// A null bitmap must give a null region rather than an empty one.
TEST(NonWhiteRegionOf, NoBitmapIsNoRegion) { EXPECT_EQ(BuildNonWhiteRegion(nullptr), nullptr); }

class LoadBitmapFile : public ::testing::Test {
protected:
    // OLE is initialised around every test in this fixture, and released again in TearDown.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr))); }
    void TearDown() override { ::OleUninitialize(); }
    // Ends in a backslash so a file name appends directly.
    std::wstring MediaFolder() { return testsupport::DistFolder() + L"Skins\\MediaButton\\"; }
};

TEST_F(LoadBitmapFile, ShippedMasksGiveRoundShapesInsideTheirRectangles)
{
    struct Mask {
        const wchar_t *base;
        int width, height;
    };
    // The pixel size each shipped mask file must report.
    const Mask masks[] = {{L"mediastop", 34, 24},  {L"mediapause", 36, 27}, {L"mediaprev", 38, 30},
                          {L"mediaNext", 40, 32},  {L"mediaMute", 36, 33},  {L"mediamusic", 35, 30},
                          {L"mediahome", 33, 27},  {L"mediaemail", 31, 24}};
    for (const Mask &m : masks) {
        // Starts at -1 so the test can see that the loader wrote the size.
        SIZE size{-1, -1};
        HBITMAP bitmap = LoadBitmapFileHandle((MediaFolder() + m.base + L"_mask.bmp").c_str(), size);
        ASSERT_NE(bitmap, nullptr) << m.base;
        EXPECT_EQ(size.cx, m.width);
        EXPECT_EQ(size.cy, m.height);
        HRGN region = BuildNonWhiteRegion(bitmap);
        ASSERT_NE(region, nullptr);
        RECT box{};
        // COMPLEXREGION means more than one rectangle, so the mask cannot be a plain filled box.
        EXPECT_EQ(::GetRgnBox(region, &box), COMPLEXREGION) << m.base << ": not a plain rectangle";
        // Both opposite corners must be outside, as a round shape leaves them white.
        EXPECT_FALSE(::PtInRegion(region, 0, 0));
        EXPECT_FALSE(::PtInRegion(region, m.width - 1, m.height - 1));
        // The centre of the bounding box must be inside the shape.
        EXPECT_TRUE(::PtInRegion(region, (box.left + box.right) / 2, (box.top + box.bottom) / 2));
        ::DeleteObject(region);
        ::DeleteObject(bitmap);
    }
}

TEST_F(LoadBitmapFile, UnreadableFilesGiveNoBitmapAndNoSize)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring garbage = std::wstring(temp) + L"skin_not_a_picture.bmp";
    // CREATE_ALWAYS overwrites a file left by an earlier run.
    HANDLE file = ::CreateFileW(garbage.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "this is no picture at all", 25, &written, nullptr);
    ::CloseHandle(file);

    // One file that does not exist and one that exists but holds text; both must fail the same
    // way.
    for (const std::wstring &path : {MediaFolder() + L"nosuchkey_mask.bmp", garbage}) {
        // Preset to 5 so the test proves the loader resets the size to 0 on failure.
        SIZE size{5, 5};
        EXPECT_EQ(LoadBitmapFileHandle(path.c_str(), size), nullptr);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, 0);
    }
    ::DeleteFileW(garbage.c_str());
}

}  // namespace
