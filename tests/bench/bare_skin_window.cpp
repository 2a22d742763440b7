// The yardstick for the main window's first paint: a bare frameless window that loads
// the same three skin sheets (GDI+, then GDI bitmaps) and paints the normal one, with
// nothing else. Arguments: the Skins folder, and "parallel" to decode the three sheets
// side by side on threads of their own, as the settings program does.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <future>
#include <memory>
#include <string>

namespace {

// The decoded normal sheet, read on every paint. It is set before the window is created.
HBITMAP g_normalSheet = nullptr;

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Reporting the background as erased keeps default erasing out, because the paint covers the
    // whole client area itself.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(window, &paint);
        HDC memory = ::CreateCompatibleDC(dc);
        // The sheet is selected into the memory DC only for the blit. It is deselected before the
        // DC is deleted, so the bitmap stays usable for the next paint.
        HGDIOBJ previous = ::SelectObject(memory, g_normalSheet);
        RECT client;
        ::GetClientRect(window, &client);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, previous);
        ::DeleteDC(memory);
        ::EndPaint(window, &paint);
        return 0;
    }
    // Destroying the window ends the message loop in wWinMain.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t **argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    // With no arguments the sheets are read from the current folder and decoded one after another.
    const std::wstring skins = argc > 1 ? argv[1] : L".";
    const bool parallel = argc > 2 && std::wstring(argv[2]) == L"parallel";
    ::LocalFree(argv);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    HBITMAP sheets[3] = {};
    UINT width = 0, height = 0;
    {
        const wchar_t *names[3] = {L"bk_n.png", L"bk_o.png", L"bk_d.png"};
        // Decodes sheet i into sheets[i], with black behind transparent pixels. Only sheet 0 sets
        // the window size, and each call writes its own slot, so the threads never write the same
        // element.
        auto decode = [&](int i) {
            auto image = std::make_unique<Gdiplus::Bitmap>((skins + L"\\" + names[i]).c_str());
            image->GetHBITMAP(Gdiplus::Color(0, 0, 0), &sheets[i]);
            if (i == 0) {
                width = image->GetWidth();
                height = image->GetHeight();
            }
        };
        if (parallel) {
            // Sheets 1 and 2 are decoded on threads of their own while this thread decodes sheet
            // 0. get() waits for both before any handle is used.
            std::future<void> others[2] = {std::async(std::launch::async, decode, 1),
                                           std::async(std::launch::async, decode, 2)};
            decode(0);
            for (auto &other : others) other.get();
        } else {
            for (int i = 0; i < 3; ++i) decode(i);
        }
    }
    g_normalSheet = sheets[0];

    // No background brush is set, so every pixel shown comes from the sheet.
    WNDCLASSW cls{};
    cls.lpfnWndProc = BareWindowProc;
    cls.hInstance = instance;
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = L"BareSkinWindow";
    ::RegisterClassW(&cls);
    ::CreateWindowExW(0, cls.lpszClassName, L"Bare skin window", WS_POPUP | WS_VISIBLE, 0, 0,
                      static_cast<int>(width), static_cast<int>(height), nullptr, nullptr, instance, nullptr);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // All three bitmaps are freed, including the two that are never painted.
    for (HBITMAP sheet : sheets)
        if (sheet) ::DeleteObject(sheet);
    // Shut down last, after every GDI+ bitmap made in the decode lambda has been destroyed.
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
