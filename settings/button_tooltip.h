// The tooltip every skinned button owns: one tooltip control with at most one tool,
// covering the button, fed by the button's own pre-translated messages.
//
// The tooltip window is made when the first mouse message for the button is relayed
// (only mouse messages matter to a tooltip): a window full of buttons then starts
// without a hundred top-level tooltip windows, which are slow to create.
#pragma once
#include "classlib.h"

// Relays a mouse message to the tooltip, creating it (with the attached text, if any)
// first; other messages are left alone.
void RelayButtonTooltip(CToolTipCtrl &tooltip, const CString &text, bool attached, CWnd &button, MSG *msg);
// Gives the button's tooltip `newText` and activates it; a second call only replaces
// the text. A null text does nothing.
void AttachButtonTooltip(CToolTipCtrl &tooltip, CString &text, bool &attached, CWnd &button, const wchar_t *newText);
