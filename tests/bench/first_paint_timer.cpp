// Times a program from its start to the moment the screen shows the main window's
// complete normal skin at (0, 0): sampled pixels of the screen must all equal
// "bk_n.png". Stands in for the monitor's window, which the settings program needs.
//
//   first_paint_timer SKINS_FOLDER RUNS PROGRAM [ARGUMENTS]
// prints one line: "runs N median_ms M min_ms m max_ms x" (or "timeout").
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main_window_layout.h"

namespace {

// One point of the picture and its RGB colour, compared with the screen at the same coordinates.
struct Sample {
    int x, y;
    COLORREF colour;
};

// A half-open test: the right and bottom edges are outside, so a point at x == right is still
// sampled.
bool Inside(const SkinRect &r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A grid over the picture, leaving out what the window draws on top of its skin (the
// profile line, the macro-key labels) and the media keys' own pictures.
std::vector<Sample> SamplesOf(const std::wstring &sheetPath, int &width, int &height)
{
    std::vector<Sample> samples;
    Gdiplus::Bitmap sheet(sheetPath.c_str());
    width = static_cast<int>(sheet.GetWidth());
    height = static_cast<int>(sheet.GetHeight());
    // Takes every 7th pixel from (3, 2). A 700 by 400 sheet gives 100 columns (3 to 696) by 57
    // rows (2 to 394), before the skipped ones are removed.
    for (int y = 2; y < height; y += 7) {
        for (int x = 3; x < width; x += 7) {
            bool skip = false;
            // Every fixed entry from FIXED_G1 through FIXED_PROFILE is excluded, along with every
            // media key's rectangle.
            for (int i = FIXED_G1; i <= FIXED_PROFILE; ++i) skip |= Inside(FixedButtonLayout[i].rect, x, y);
            for (const MediaButtonEntry &m : MediaButtonLayout) skip |= Inside(m.rect, x, y);
            if (skip) continue;
            Gdiplus::Color c;
            sheet.GetPixel(x, y, &c);
            // Alpha is dropped, because only the RGB the screen shows can be compared.
            samples.push_back({x, y, RGB(c.GetR(), c.GetG(), c.GetB())});
        }
    }
    return samples;
}

class ScreenReader {
public:
    ScreenReader(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row y starts at bits_[y * width].
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        memory_ = ::CreateCompatibleDC(nullptr);
        dib_ = ::CreateDIBSection(memory_, &info, DIB_RGB_COLORS, reinterpret_cast<void **>(&bits_), nullptr, 0);
        previous_ = ::SelectObject(memory_, dib_);
    }
    ~ScreenReader()
    {
        ::SelectObject(memory_, previous_);
        ::DeleteObject(dib_);
        ::DeleteDC(memory_);
    }
    // How many samples the screen shows as they are in the picture.
    size_t matching(const std::vector<Sample> &samples)
    {
        // Copies the screen's top-left width-by-height area, which is where the window under test
        // is expected at (0, 0).
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(memory_, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        ::GdiFlush();
        size_t count = 0;
        for (const Sample &s : samples) {
            // Each 32-bit pixel is laid out as 0x00RRGGBB. Red comes from bits 16 to 23 and is
            // rebuilt into a COLORREF for the comparison.
            const DWORD px = bits_[s.y * width_ + s.x];
            count += RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF) == s.colour;
        }
        return count;
    }

private:
    int width_, height_;
    HDC memory_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    DWORD *bits_ = nullptr;
};

// Dispatches everything queued for this thread, so the monitor window keeps answering while the
// screen is polled.
void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: first_paint_timer SKINS RUNS PROGRAM [ARGUMENTS]\n");
        return 2;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    int width = 0, height = 0;
    const std::vector<Sample> samples = SamplesOf(std::wstring(argv[1]) + L"\\bk_n.png", width, height);
    // A RUNS value that is not a number, or not positive, becomes one run.
    const int runs = std::max(1, _wtoi(argv[2]));
    // Every argument is quoted so one with spaces arrives whole. argv[3] is also passed separately
    // as the application name.
    std::wstring commandLine = L"\"" + std::wstring(argv[3]) + L"\"";
    for (int i = 4; i < argc; ++i) commandLine += L" \"" + std::wstring(argv[i]) + L"\"";

    WNDCLASSW cls{};
    cls.lpfnWndProc = ::DefWindowProcW;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = L"FirstPaintTimerMonitor";
    ::RegisterClassW(&cls);
    // A zero-sized popup that is never shown and lives across all runs.
    HWND monitor = ::CreateWindowExW(0, cls.lpszClassName, L"TavroQ9GamingKeyboardMon", WS_POPUP, 0, 0, 0, 0,
                                     nullptr, nullptr, cls.hInstance, nullptr);

    ScreenReader screen(width, height);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Start from a screen that does not show the picture.
        for (int i = 0; i < 500 && screen.matching(samples) > samples.size() / 2; ++i) ::Sleep(10);
        // CreateProcessW may write into the command line, so each run gets a writable,
        // null-terminated copy.
        std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
        buffer.push_back(0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // The clock starts just before process creation, so process start-up is part of the time.
        const auto start = std::chrono::steady_clock::now();
        if (!::CreateProcessW(argv[3], buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
            std::printf("cannot start the program (%lu)\n", ::GetLastError());
            return 1;
        }
        bool painted = false;
        // Polled without sleeping for up to 20 seconds per run. Every sample must match, not just
        // most of them.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            Pump();
            if (screen.matching(samples) == samples.size()) {
                painted = true;
                break;
            }
        }
        // Taken before the process is killed, so the kill and the wait are not counted.
        const auto end = std::chrono::steady_clock::now();
        ::TerminateProcess(process.hProcess, 0);
        ::WaitForSingleObject(process.hProcess, 5000);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        // A single timeout ends the whole benchmark with no figures.
        if (!painted) {
            std::printf("timeout: %zu of %zu samples match\n", screen.matching(samples), samples.size());
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // The median is the middle value after sorting, or the upper middle for an even count: with 4
    // runs it is times[2].
    std::sort(times.begin(), times.end());
    std::printf("runs %d median_ms %.1f min_ms %.1f max_ms %.1f\n", runs, times[times.size() / 2], times.front(),
                times.back());
    ::DestroyWindow(monitor);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
