/*
 * Drives a common-controls tooltip window by sending it TTM_* messages. ToolInfo builds the
 * TTTOOLINFOW that names a tool from its window's handle and a tool id, and the add, update and
 * get-text requests all use it to find the tool. A null window gives a null handle, and null text
 * is sent as an empty string.
 */
#include "tooltip_ctrl.h"

#include <commctrl.h>

namespace {

// Zeroed first, so every field the caller leaves alone (flags, rect) is sent as zero.
TTTOOLINFOW ToolInfo(CWnd *window, UINT_PTR toolId)
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = window ? window->m_hWnd : nullptr;
    info.uId = toolId;
    return info;
}

}  // namespace

BOOL CToolTipCtrl::Create(CWnd *parent, DWORD style)
{
    // WS_POPUP is always added, and the parent becomes the tooltip's owner. Because the tooltip
    // class is a system class, CreateEx links the object after creation.
    return CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate), 0); }

void CToolTipCtrl::RelayEvent(MSG *msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

BOOL CToolTipCtrl::AddTool(CWnd *window, const wchar_t *text, const RECT &rect, UINT_PTR toolId)
{
    TTTOOLINFOW info = ToolInfo(window, toolId);
    info.rect = rect;
    info.hinst = nullptr;
    info.lpszText = const_cast<wchar_t *>(text ? text : L"");
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::UpdateTipText(const wchar_t *text, CWnd *window, UINT_PTR toolId)
{
    TTTOOLINFOW info = ToolInfo(window, toolId);
    info.lpszText = const_cast<wchar_t *>(text ? text : L"");
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

CString CToolTipCtrl::GetText(CWnd *window, UINT_PTR toolId) const
{
    // The 260 characters of this buffer are also passed as wParam, the size the control may fill,
    // so at most 259 characters plus the terminator come back.
    wchar_t buffer[260] = {};
    TTTOOLINFOW info = ToolInfo(window, toolId);
    info.lpszText = buffer;
    ::SendMessageW(m_hWnd, TTM_GETTEXTW, static_cast<WPARAM>(260), reinterpret_cast<LPARAM>(&info));
    return CString(buffer);
}
