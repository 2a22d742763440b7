/*
 * Implements a static control that behaves as a web link, plus the functions that open an address.
 * PreSubclassWindow makes the plain and underlined fonts, fits the control to its text, loads the
 * hand cursor and adds the tooltip. CtlColor picks the text colour from m_isHovering and
 * m_isVisited. A mouse move starts hovering and a timer that ends it once the pointer is outside.
 * A click calls OpenLink, which tries the shell and then the registered web-page command, read
 * through ReadRegistryDefault and BuildWebPageCommand. Failures are shown through
 * HyperLinkErrorMessage.
 */
#include "hyper_link.h"

#include <shellapi.h>
#include <commctrl.h>
#include <cwchar>
#include <string>
#include <vector>
#include "app_name.h"

// STN_CLICKED arrives only because PreSubclassWindow adds SS_NOTIFY.
BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    CLASSLIB_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSTATIC)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnStnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHyperLink::~CHyperLink()
{
    if (m_tip.m_hWnd) m_tip.DestroyWindow();
    // The cursor is a CopyIcon copy owned by the control.
    if (m_hHandCursor) ::DestroyCursor(m_hHandCursor);
}

void CHyperLink::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY);
    // Address and caption fill each other when one of them is empty.
    if (m_address.IsEmpty()) m_address = GetWindowText();
    if (GetWindowText().IsEmpty()) SetWindowText(m_address);

    // Both fonts copy the control's current font, or a stock font when it has none, and differ
    // only in lfUnderline.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    LOGFONTW logFont{};
    ::GetObjectW(font, sizeof logFont, &logFont);
    m_fontPlain.CreateFontIndirect(&logFont);
    logFont.lfUnderline = TRUE;
    m_fontUnderlined.CreateFontIndirect(&logFont);

    // Needs m_fontUnderlined, so it must follow the font creation.
    FitToText();
    LoadHandCursor();

    CRect client;
    GetClientRect(&client);
    m_tip.Create(this);
    // The tool covers the client area as it is after the fit.
    m_tip.AddTool(this, m_address, client, kToolId);
    CStatic::PreSubclassWindow();
}

BOOL CHyperLink::DestroyWindow()
{
    // The hover timer may still be running.
    KillTimer(m_hoverTimerId);
    return CStatic::DestroyWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG *pMsg)
{
    // The tooltip sees only the mouse messages relayed to it.
    if (m_tip.m_hWnd) m_tip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

void CHyperLink::SetLinkUrl(const wchar_t *address)
{
    m_address = address;
    // Before the window exists only the address is kept; PreSubclassWindow later keeps it because
    // it is no longer empty.
    if (!IsWindow()) return;
    FitToText();
    if (m_tip.m_hWnd) m_tip.UpdateTipText(m_address, this, kToolId);
}

void CHyperLink::FitToText()
{
    // m_fitToText set to 0 leaves the size alone.
    if (!IsWindow() || !m_fitToText) return;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The window rectangle is in screen coordinates and SetWindowPos needs parent coordinates.
    if (HWND parent = ::GetParent(m_hWnd)) {
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&window), 2);
        ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT *>(&client), 2);
    }

    const CString text = GetWindowText();
    SIZE extent{};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ previous = ::SelectObject(dc, m_fontUnderlined.GetSafeHandle());
    ::GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
    if (previous) ::SelectObject(dc, previous);
    ::ReleaseDC(m_hWnd, dc);

    // The border is added back. Example: a 120 x 16 text in a control with a 1-pixel border on
    // each side gives 122 x 18.
    const int width = extent.cx + (window.Width() - client.Width());
    const int height = extent.cy + (window.Height() - client.Height());
    const DWORD style = GetStyle();
    CRect fitted = window;
    // SS_CENTERIMAGE keeps the vertical middle; otherwise the top stays. Example: a 20-pixel
    // window holding 16-pixel text moves its top down 2.
    if (style & SS_CENTERIMAGE) {
        fitted.top = window.top + (window.Height() - height) / 2;
    }
    fitted.bottom = fitted.top + height;
    // SS_CENTER and SS_RIGHT are values of the type field, not separate bits.
    const DWORD type = style & SS_TYPEMASK;
    // For a 240-wide window at left 85 and a 120-wide text, centred gives left 145 and
    // right-aligned gives 205; left-aligned keeps 85.
    if (type == SS_CENTER) {
        fitted.left = window.left + (window.Width() - width) / 2;
    } else if (type == SS_RIGHT) {
        fitted.left = window.right - width;
    }
    fitted.right = fitted.left + width;
    SetWindowPos(nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperLink::LoadHandCursor()
{
    if (m_hHandCursor) return;
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more is the size the folder needs, so it did not fit.
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring viewer = std::wstring(folder, length) + L"\\winhlp32.exe";
    // Loaded as data: only its resources are read.
    HMODULE module = ::LoadLibraryExW(viewer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return;
    // The copy survives the FreeLibrary below.
    if (HCURSOR hand = ::LoadCursorW(module, MAKEINTRESOURCEW(106)))
        m_hHandCursor = static_cast<HCURSOR>(::CopyIcon(hand));
    ::FreeLibrary(module);
}

void CHyperLink::SelectFont(const CFont &font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), redraw);
}

HBRUSH CHyperLink::CtlColor(CDC *dc, UINT)
{
    // Hovering beats visited, and visited beats normal.
    dc->SetTextColor(m_isHovering ? m_colorHover : m_isVisited ? m_colorVisited : m_colorNormal);
    dc->SetBkMode(TRANSPARENT);
    // With no background drawn, erasing is suppressed and RepaintOverParent paints the parent's
    // picture under the text.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd *, UINT, UINT)
{
    // FALSE leaves the cursor to the default handling when no hand cursor was found.
    if (!m_hHandCursor) return FALSE;
    ::SetCursor(m_hHandCursor);
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT flags, CPoint point)
{
    // Only the first move starts hovering; leaving is found by the timer, not by a mouse message.
    if (!m_isHovering) {
        m_isHovering = 1;
        // With m_underlineMode 2, as the about box sets it, the font stays plain.
        if (m_underlineMode == -1) SelectFont(m_fontUnderlined, TRUE);
        RepaintOverParent(nullptr);
        SetTimer(m_hoverTimerId, kHoverPeriodMs);
    }
    CStatic::OnMouseMove(flags, point);
}

void CHyperLink::OnTimer(UINT_PTR id)
{
    const DWORD position = ::GetMessagePos();
    // Coordinates are sign-extended, so screens left of or above the primary one give negative
    // values.
    POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ScreenToClient(&at);
    CRect client;
    GetClientRect(&client);
    // Hovering ends only once a tick finds the pointer outside; the font swap skips its own redraw
    // because the repaint below covers it.
    if (!::PtInRect(&client, at)) {
        m_isHovering = 0;
        KillTimer(m_hoverTimerId);
        SelectFont(m_fontPlain, FALSE);
        // The repaint reaches 10 pixels below the control as well.
        client.bottom += 10;
        RepaintOverParent(&client);
    }
    CStatic::OnTimer(id);
}

BOOL CHyperLink::OnEraseBkgnd(CDC *) { return TRUE; }

void CHyperLink::RepaintOverParent(const RECT *area)
{
    CRect client;
    GetClientRect(&client);
    if (area) client = *area;
    // The text is drawn without a background, so on its own it would land on what the
    // previous colour left there (the antialiased edges of the hover colour stay as a
    // fringe). The parent's picture is painted under it first, then the text on top.
    const HWND parent = ::GetParent(m_hWnd);
    // Without a parent only the control itself is invalidated.
    if (!parent) {
        InvalidateRect(&client);
        return;
    }
    ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT *>(&client), 2);
    ::RedrawWindow(parent, &client, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CHyperLink::OnStnClicked()
{
    // Cleared first so that, after opening, the visited colour shows instead of the hover colour.
    m_isHovering = 0;
    const int result = OpenLink(m_address);
    // Both ShellExecute and WinExec results mean success above 32.
    m_isVisited = result > 32;
    if (m_isVisited) {
        RepaintOverParent(nullptr);
        return;
    }
    ::MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(HyperLinkErrorMessage(result), classlib::ApplicationName().c_str(), MB_ICONEXCLAMATION | MB_OK);
}

CString HyperLinkErrorMessage(int code)
{
    CString text;
    switch (code) {
    // 0 is the out-of-memory result.
    case 0: text = L"The operating system is out\nof memory or resources."; break;
    case SE_ERR_FNF: text = L"The specified file was not found."; break;
    case SE_ERR_PNF: text = L"The specified path was not found."; break;
    case SE_ERR_ACCESSDENIED: text = L"The operating system denied\naccess to the specified file."; break;
    case SE_ERR_OOM: text = L"There was not enough memory to complete the operation."; break;
    case ERROR_BAD_FORMAT: text = L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case SE_ERR_SHARE: text = L"A sharing violation occurred. "; break;
    case SE_ERR_ASSOCINCOMPLETE: text = L"The filename association is\nincomplete or invalid."; break;
    case SE_ERR_DDETIMEOUT:
        text = L"The DDE transaction could not\nbe completed because the request timed out.";
        break;
    case SE_ERR_DDEFAIL: text = L"The DDE transaction failed."; break;
    case SE_ERR_DDEBUSY:
        text = L"The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
        break;
    case SE_ERR_NOASSOC: text = L"There is no application associated\nwith the given filename extension."; break;
    case SE_ERR_DLLNOTFOUND: text = L"The specified dynamic-link library was not found."; break;
    // Any other code is shown by its number.
    default: text.Format(L"Unknown Error (%d) occurred.", code); break;
    }
    return CString(L"Unable to open hyperlink:\n\n") + text;
}

bool ReadRegistryDefault(HKEY key, wchar_t *buffer)
{
    // The buffer is left empty on every failure path.
    buffer[0] = L'\0';
    DWORD type = 0;
    DWORD size = kRegistryDefaultBytes;
    const LONG status = ::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        buffer[0] = L'\0';
        return false;
    }
    // The stored string need not end in a zero.
    buffer[size / sizeof(wchar_t)] = L'\0';
    if (type == REG_SZ) return true;
    // Commands are often stored with their folders as environment variables. One
    // that does not fit once expanded is refused rather than cut.
    constexpr DWORD kBufferChars = kRegistryDefaultBytes / sizeof(wchar_t) + 1;
    wchar_t expanded[kBufferChars];
    const DWORD needed = ::ExpandEnvironmentStringsW(buffer, expanded, kBufferChars);
    // The count includes the terminating zero, so anything above 131 did not fit.
    if (needed == 0 || needed > kBufferChars) {
        buffer[0] = L'\0';
        return false;
    }
    std::wcscpy(buffer, expanded);
    return true;
}

bool BuildWebPageCommand(const wchar_t *handler, const wchar_t *address, wchar_t (&commandLine)[kCommandLineChars])
{
    commandLine[0] = L'\0';
    std::wstring command(handler);
    // The quoted form is looked for first so its quotes go too; everything from the match on is
    // dropped. Example: viewer.exe "%1" becomes viewer.exe followed by two spaces and the address.
    std::size_t cut = command.find(L"\"%1\"");
    if (cut == std::wstring::npos) cut = command.find(L"%1");
    if (cut != std::wstring::npos) command.erase(cut);
    command += L' ';
    command += address;
    // Leaves room for the zero: at most 519 characters.
    if (command.size() >= kCommandLineChars) return false;
    command.copy(commandLine, command.size());
    commandLine[command.size()] = L'\0';
    return true;
}

int OpenLink(const wchar_t *address)
{
    const int shell = static_cast<int>(reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOW)));
    // The shell's result is kept as the answer whenever the fallback cannot be built.
    if (shell > 32) return shell;

    wchar_t commandLine[kCommandLineChars] = {};
    HKEY key = nullptr;
    // The default value of .htm is the class name whose command is read next.
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, L".htm", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return shell;
    if (!ReadRegistryDefault(key, commandLine)) return shell;
    // The class name is at most 129 characters; the suffix fits the buffer after it.
    std::wcscat(commandLine, L"\\shell\\open\\command");
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, commandLine, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return shell;
    wchar_t handler[kRegistryDefaultBytes / sizeof(wchar_t) + 1] = {};
    if (!ReadRegistryDefault(key, handler)) return shell;
    if (!BuildWebPageCommand(handler, address, commandLine)) return shell;

    // With -1 the length counts the terminating zero.
    const int bytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, commandLine, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return shell;
    std::vector<char> ansi(static_cast<std::size_t>(bytes));
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, commandLine, -1, ansi.data(), bytes, nullptr, nullptr);
    // WinExec takes an ANSI command line, hence the conversion with the thread's code page.
    return static_cast<int>(::WinExec(ansi.data(), SW_SHOW));
}
