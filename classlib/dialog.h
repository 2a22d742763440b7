// A dialog built from a dialog template in the program's resources and run modally by
// the library's own loop, so that PreTranslateMessage sees every queued message (keys
// included) before the dialog manager does.
#pragma once
#include "wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd *parent = nullptr);
    ~CDialog() override;

    // Creates the dialog, runs it until EndDialog and destroys it (through the virtual
    // DestroyWindow). The EndDialog result, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog();
    // Ends the modal run with `result` once the current message is handled.
    void EndDialog(int result);

    BOOL PreTranslateMessage(MSG *pMsg) override;

    UINT m_nIDTemplate;
    CWnd *m_pParentWnd;

protected:
    // IDOK and IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    HWND ModalOwner() const;
    void RunModalLoop();
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_endModal = false;
    INT_PTR m_modalResult = -1;
};
