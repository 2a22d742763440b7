// The macro-key dialog's drop-down lists (basic commands, profiles), drawn in the
// dialog's dark skin: grey text on black, the selected entry green on dark green.
#pragma once
#include "classlib.h"
#include "combo_box.h"

class CMyComboBox : public CComboBox {
public:
    CMyComboBox() = default;
    ~CMyComboBox() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    DECLARE_MESSAGE_MAP()
};
