// Modal dialogs from resource templates: the run ends with EndDialog's result, the
// virtual DestroyWindow is the way out, and keys typed on the X server pass through
// PreTranslateMessage before the dialog manager sees them.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include "classlib.h"
#include "test_dialog_ids.h"
#include "xdotool_input.h"

namespace {

constexpr UINT_PTR kSafetyTimer = 1;  // ends a run that went wrong instead of hanging
constexpr UINT_PTR kTypeTimer = 2;
constexpr UINT_PTR kWatchTimer = 3;
constexpr UINT_PTR kEndTimer = 4;
// A result no test expects, so a run ended by a timer shows up as a failed expectation rather than
// a hang.
constexpr INT_PTR kTimedOut = -2;

// A template dialog whose behaviour each test sets through its public fields before DoModal. The
// counters and flags record what the framework called and when.
class ScriptedDialog : public CDialog {
public:
    explicit ScriptedDialog(UINT templateId = IDD_TEST_PLAIN) : CDialog(templateId) {}

    std::function<void(ScriptedDialog &)> onInit;
    std::wstring keysToType;      // typed once the dialog is on screen
    bool swallowEscape = false;   // PreTranslateMessage takes Esc away
    // Also the result used by the end timer when a test starts that timer itself.
    INT_PTR resultAfterTyping = 0;  // when non-zero: EndDialog with it once typing is over

    int initCount = 0;
    int destroyCount = 0;
    bool windowAliveAtDestroy = false;
    std::vector<UINT> swallowed;

    BOOL OnInitDialog() override
    {
        // Base initialisation runs first, so the dialog's controls exist before the timers start
        // and onInit runs.
        CDialog::OnInitDialog();
        ++initCount;
        SetTimer(kSafetyTimer, 8000);
        // The 200 ms pause lets the dialog show and take focus before the typing tool targets it.
        if (!keysToType.empty()) SetTimer(kTypeTimer, 200);
        if (onInit) onInit(*this);
        return TRUE;
    }

    BOOL DestroyWindow() override
    {
        ++destroyCount;
        // Records whether the window still existed when this override ran, which shows that
        // DoModal left through it before the handle was gone.
        windowAliveAtDestroy = ::IsWindow(m_hWnd) != FALSE;
        return CDialog::DestroyWindow();
    }

    BOOL PreTranslateMessage(MSG *pMsg) override
    {
        // Both key-down and key-up of Esc are taken. Returning TRUE keeps them from the dialog
        // manager, so Esc never becomes IDCANCEL.
        if (swallowEscape && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
            pMsg->wParam == VK_ESCAPE) {
            swallowed.push_back(pMsg->message);
            return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

private:
    void OnTimer(UINT_PTR id)
    {
        switch (id) {
        case kSafetyTimer:
            EndDialog(static_cast<int>(kTimedOut));
            break;
        case kTypeTimer:
            KillTimer(kTypeTimer);
            // A single external run focuses this window and types the keys 30 ms apart.
            typist_ = std::make_unique<testsupport::XdotoolRun>(testsupport::FocusCommand(m_hWnd) +
                                                                 L" key --delay 30 " + keysToType);
            // If the tool cannot start, the dialog ends as timed out instead of waiting for the
            // safety timer.
            if (!typist_->started()) EndDialog(static_cast<int>(kTimedOut));
            SetTimer(kWatchTimer, 50);
            break;
        case kWatchTimer:
            // Polled every 50 ms. With resultAfterTyping zero, the dialog stays open until the
            // typed keys or the safety timer end it.
            if (typist_->exitCode()) {
                KillTimer(kWatchTimer);
                // Give the typed keys time to arrive before deciding.
                if (resultAfterTyping) SetTimer(kEndTimer, 400);
            }
            break;
        case kEndTimer:
            // Tests also start kEndTimer from onInit, so this case ends both typed and untyped
            // runs.
            EndDialog(static_cast<int>(resultAfterTyping));
            break;
        }
    }
    std::unique_ptr<testsupport::XdotoolRun> typist_;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScriptedDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Dialog, DoModalRunsUntilEndDialogAndLeavesThroughDestroyWindow)
{
    ScriptedDialog dialog;
    HWND seen = nullptr;
    wchar_t caption[64] = {};
    dialog.onInit = [&](ScriptedDialog &d) {
        seen = d.m_hWnd;
        ::GetWindowTextW(d.m_hWnd, caption, 64);
        // No keys are typed; the end timer alone ends the run 50 ms in, with resultAfterTyping as
        // the result.
        d.SetTimer(kEndTimer, 50);
    };
    dialog.resultAfterTyping = 42;  // the end timer's result
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.initCount, 1);
    EXPECT_STREQ(caption, L"Classlib test dialog");  // built from the template
    EXPECT_EQ(dialog.destroyCount, 1);
    EXPECT_TRUE(dialog.windowAliveAtDestroy);
    // After DoModal the object no longer holds a handle, and the handle it had no longer names a
    // window.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(seen));
}

TEST(Dialog, MissingTemplateGivesMinusOne)
{
    ScriptedDialog dialog(IDD_TEST_MISSING);
    // A template that cannot be loaded makes DoModal return -1 before OnInitDialog ever runs.
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.initCount, 0);
}

TEST(Dialog, CloseEndsTheDialogAsCancelled)
{
    ScriptedDialog dialog;
    // Posted rather than sent, so WM_CLOSE arrives once the modal loop is running.
    dialog.onInit = [](ScriptedDialog &d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, CommandsIdOkAndIdCancelEndTheDialog)
{
    for (int id : {IDOK, IDCANCEL}) {
        ScriptedDialog dialog;
        dialog.onInit = [id](ScriptedDialog &d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
        EXPECT_EQ(dialog.DoModal(), id);
    }
}

TEST(Dialog, TypedEscapeCancelsThroughTheDialogManager)
{
    ScriptedDialog dialog;
    dialog.keysToType = L"Escape";
    // With no override, the typed Esc reaches the dialog manager, which turns it into IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(Dialog, PreTranslateMessageSwallowsTypedKeysBeforeTheDialogManager)
{
    ScriptedDialog dialog;
    dialog.keysToType = L"Escape";
    dialog.swallowEscape = true;
    // A result of 7 can only come from the end timer, so 7 shows that Esc never cancelled the
    // dialog.
    dialog.resultAfterTyping = 7;
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_NE(std::find(dialog.swallowed.begin(), dialog.swallowed.end(), static_cast<UINT>(WM_KEYDOWN)),
              dialog.swallowed.end());
}

TEST(Dialog, NestedDialogEndsBeforeItsOwnerAndOwnerIsEnabledAgain)
{
    ScriptedDialog outer;
    INT_PTR innerResult = 0;
    BOOL ownerDisabledDuringInner = TRUE;
    BOOL ownerEnabledAfter = FALSE;
    outer.onInit = [&](ScriptedDialog &o) {
        // The inner dialog runs its own modal loop inside the outer dialog's OnInitDialog, with
        // the outer dialog as its owner.
        ScriptedDialog inner(IDD_TEST_PLAIN);
        inner.m_pParentWnd = &o;
        inner.onInit = [&](ScriptedDialog &i) {
            // Read while the inner dialog is up, when the owner has to be disabled.
            ownerDisabledDuringInner = ::IsWindowEnabled(o.m_hWnd);
            i.SetTimer(kEndTimer, 50);
        };
        inner.resultAfterTyping = 5;
        innerResult = inner.DoModal();
        ownerEnabledAfter = ::IsWindowEnabled(o.m_hWnd);
        // Ends the outer dialog from inside its own OnInitDialog, after the inner loop has
        // returned.
        o.EndDialog(6);
    };
    EXPECT_EQ(outer.DoModal(), 6);
    EXPECT_EQ(innerResult, 5);
    EXPECT_FALSE(ownerDisabledDuringInner);
    EXPECT_TRUE(ownerEnabledAfter);
}

}  // namespace
