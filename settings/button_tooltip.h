// The tooltip every skinned button owns: one tooltip control with at most one tool,
// covering the button, fed by the button's own pre-translated messages.
#pragma once
#include "classlib.h"

// Creates the tooltip (inactive) when it has no window yet, then relays `msg` to it.
void RelayButtonTooltip(CToolTipCtrl &tooltip, CWnd &button, MSG *msg);
// Gives the button's tooltip `text` and activates it; a second call only replaces the
// text. A null text does nothing.
void AttachButtonTooltip(CToolTipCtrl &tooltip, CWnd &button, const wchar_t *text);
