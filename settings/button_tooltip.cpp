/*
 * Creates a button's tooltip window on the first mouse message relayed for the button, not before.
 * The caller holds the tooltip control, the text and the attached flag, so text attached before
 * the window exists is applied once it is created.
 */
#include "button_tooltip.h"

namespace {

constexpr UINT_PTR kButtonToolId = 1;

void ApplyText(CToolTipCtrl &tooltip, CWnd &button, const CString &text)
{
    // Only the first text adds the tool; later texts only replace its text.
    if (tooltip.GetToolCount() == 0) {
        CRect client;
        button.GetClientRect(&client);
        tooltip.AddTool(&button, text, client, kButtonToolId);
    }
    tooltip.UpdateTipText(text, &button, kButtonToolId);
    tooltip.Activate(TRUE);
}

}  // namespace

void RelayButtonTooltip(CToolTipCtrl &tooltip, const CString &text, bool attached, CWnd &button, MSG *msg)
{
    if (msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) return;
    if (!tooltip.m_hWnd) {
        if (!tooltip.Create(&button)) return;
        tooltip.Activate(FALSE);
        if (attached) ApplyText(tooltip, button, text);
    }
    tooltip.RelayEvent(msg);
}

void AttachButtonTooltip(CToolTipCtrl &tooltip, CString &text, bool &attached, CWnd &button, const wchar_t *newText)
{
    if (!newText) return;
    text = newText;
    attached = true;
    if (tooltip.m_hWnd) ApplyText(tooltip, button, text);
}
