// A static control that acts as a web link: coloured text (normal, visited, under the
// pointer), the hand cursor, a tooltip with the address, and a click that opens it.
#pragma once
#include <windows.h>
#include <cstddef>
#include "classlib.h"

class CHyperLink : public CStatic {
public:
    CHyperLink() = default;
    ~CHyperLink() override;

    void PreSubclassWindow() override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG *pMsg) override;

    // Stores the address; on a live control also fits it to its text and retells the tip.
    void SetLinkUrl(const wchar_t *address);
    // Resizes the control to its text (in the underlined font), keeping the edge or the
    // middle its alignment styles name.
    void FitToText();
    // The system's hand cursor from the help viewer (cursor 106), when there is one.
    void LoadHandCursor();

    COLORREF m_colorNormal = RGB(0, 0, 0xEE);
    COLORREF m_colorVisited = RGB(0x55, 0x1A, 0x8B);
    COLORREF m_colorHover = RGB(0xFF, 0, 0);
    int m_isHovering = 0;
    int m_isVisited = 0;
    int m_underlineMode = -1;  // -1: underlined under the pointer; 2: never
    int m_fitToText = 1;
    CString m_address;
    CFont m_fontUnderlined;
    CFont m_fontPlain;
    HCURSOR m_hHandCursor = nullptr;
    CToolTipCtrl m_tip;
    UINT_PTR m_hoverTimerId = 100;

    static constexpr UINT kHoverPeriodMs = 100;
    static constexpr UINT_PTR kToolId = 1;

protected:
    HBRUSH CtlColor(CDC *dc, UINT ctlColor);
    BOOL OnSetCursor(CWnd *window, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnStnClicked();
    BOOL OnEraseBkgnd(CDC *dc);

    DECLARE_MESSAGE_MAP()

private:
    void SelectFont(const CFont &font, BOOL redraw);
    // Repaints `area` of the control (its whole client area when null) together with
    // the parent's picture under it.
    void RepaintOverParent(const RECT *area);
};

// Opens `address` with the program the system has for it; when that fails, with the
// program registered for web pages (".htm"). The result of the attempt: above 32 is
// success, else the shell's or WinExec's error code.
int OpenLink(const wchar_t *address);

// Reads the default value (a string of at most kRegistryDefaultBytes bytes) of `key`
// into `buffer`, which holds at least kRegistryDefaultBytes / 2 + 1 characters, and
// closes the key. A string stored for expansion is expanded and must still fit.
// False when there is no such string; `buffer` is then empty.
constexpr DWORD kRegistryDefaultBytes = 260;
bool ReadRegistryDefault(HKEY key, wchar_t *buffer);

// The command line that opens `address` with the web-page program whose registered
// command is `handler`: the command cut before its "%1" argument, a space, the
// address. At most kCommandLineChars - 1 characters; a longer one is refused (false,
// `commandLine` empty) rather than cut, since a cut address would open another page.
constexpr std::size_t kCommandLineChars = 520;
bool BuildWebPageCommand(const wchar_t *handler, const wchar_t *address, wchar_t (&commandLine)[kCommandLineChars]);

// The message shown when a link could not be opened with result `code`.
CString HyperLinkErrorMessage(int code);
