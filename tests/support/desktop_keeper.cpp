// Holds the Wine session's desktop for as long as the session lasts. Wine closes a
// desktop about a second after its last program ends, and the next program to make a
// window has its explorer started again; should that start fail, every window made
// meanwhile fails with it (Wine: "The explorer process failed to start."). Tests of one
// session follow each other with gaps of about that second, and a desktop is always
// there for a real user: this program keeps it. Ends when the session's server ends.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Q9TestsDesktopKeeper";
    if (!::RegisterClassW(&windowClass)) return 1;
    // A message-only window: the program is on the desktop, and no test that lists the
    // desktop's windows ever meets it.
    if (!::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr))
        return 2;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
