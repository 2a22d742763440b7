#include "button_tooltip.h"

namespace {

constexpr UINT_PTR kButtonToolId = 1;

void EnsureTooltipWindow(CToolTipCtrl &tooltip, CWnd &button)
{
    if (tooltip.m_hWnd) return;
    if (tooltip.Create(&button)) tooltip.Activate(FALSE);
}

}  // namespace

void RelayButtonTooltip(CToolTipCtrl &tooltip, CWnd &button, MSG *msg)
{
    EnsureTooltipWindow(tooltip, button);
    if (tooltip.m_hWnd) tooltip.RelayEvent(msg);
}

void AttachButtonTooltip(CToolTipCtrl &tooltip, CWnd &button, const wchar_t *text)
{
    if (!text) return;
    EnsureTooltipWindow(tooltip, button);
    if (!tooltip.m_hWnd) return;
    if (tooltip.GetToolCount() == 0) {
        CRect client;
        button.GetClientRect(&client);
        tooltip.AddTool(&button, text, client, kButtonToolId);
    }
    tooltip.UpdateTipText(text, &button, kButtonToolId);
    tooltip.Activate(TRUE);
}
