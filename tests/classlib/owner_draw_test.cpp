// Owner drawing reaches the control's own DrawItem (and a tracked menu's MeasureItem and
// DrawItem) through the parent window; a real click on an owner-drawn button arrives
// at the parent as BN_CLICKED.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "classlib.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace {

// Counts DrawItem calls and keeps the control type and id from the last one.
class OwnerButton : public CButton {
public:
    bool ownerDrawInPreSubclass = false;
    bool preSubclassRan = false;
    int draws = 0;
    UINT drawnType = 0;
    UINT drawnId = 0;

    // When asked, clears the bits in 0x0F and sets BS_OWNERDRAW, turning a push button owner-drawn
    // before it paints, then hands on to CButton.
    void PreSubclassWindow() override
    {
        preSubclassRan = true;
        if (ownerDrawInPreSubclass) ModifyStyle(0x0F, BS_OWNERDRAW);
        CButton::PreSubclassWindow();
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++draws;
        drawnType = item->CtlType;
        drawnId = item->CtlID;
        // The CDC is built on the device context passed in the item; filling rcItem paints the
        // whole button.
        CDC dc(item->hDC);
        dc.FillSolidRect(item->rcItem, RGB(200, 30, 30));
    }
};

class ParentWnd : public CWnd {
public:
    // The wParam and lParam of every WM_COMMAND, in arrival order, recorded before CWnd's
    // handling.
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(wParam, lParam);
        return CWnd::OnCommand(wParam, lParam);
    }

private:
    // A menu that nobody dismisses is closed instead of hanging the test.
    void OnTimer(UINT_PTR) { ::EndMenu(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class TestMenu : public CMenu {
public:
    int measures = 0;
    int draws = 0;
    UINT drawnItem = 0;
    ULONG_PTR drawnData = 0;
    // Gives every item 90 by 22 pixels; the test expects one call per item, so two items give
    // measures 2.
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        ++measures;
        item->itemWidth = 90;
        item->itemHeight = 22;
    }
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        ++draws;
        // The id and data of the last drawn item; the data is the pointer given to AppendMenu.
        drawnItem = item->itemID;
        drawnData = item->itemData;
        CDC dc(item->hDC);
        dc.FillSolidRect(item->rcItem, RGB(240, 240, 240));
    }
};

class OwnerDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A visible popup at 100,100, pumped for 100 ms so it is on screen before any click is
        // sent.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"owner draw parent", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120,
                                    nullptr, nullptr));
        testsupport::PumpMessages(std::chrono::milliseconds(100));
    }
    ParentWnd parent;
};

TEST_F(OwnerDrawTest, ButtonDrawsItselfAndItsClickReachesTheParent)
{
    OwnerButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &parent, 4001));
    // The first paint comes through the message queue, so the test pumps until DrawItem has run.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return button.draws > 0; }, std::chrono::seconds(3)));
    EXPECT_EQ(button.drawnType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(button.drawnId, 4001u);

    // The point 30,20 lies inside the button's rectangle, 10,10 to 90,40.
    ASSERT_TRUE(testsupport::ClickWindow(parent.m_hWnd, 30, 20));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !parent.commands.empty(); }, std::chrono::seconds(3)));
    // BN_CLICKED arrives in the high word of wParam with the id 4001 in the low word; lParam is
    // the button's handle.
    EXPECT_EQ(parent.commands.front().first, MAKEWPARAM(4001, BN_CLICKED));
    EXPECT_EQ(parent.commands.front().second, reinterpret_cast<LPARAM>(button.m_hWnd));
}

TEST_F(OwnerDrawTest, PreSubclassWindowRunsBeforeTheFirstPaint)
{
    OwnerButton button;
    button.ownerDrawInPreSubclass = true;
    // Created as a plain push button; only PreSubclassWindow makes it owner-drawn, so any DrawItem
    // call shows the hook ran before the first paint.
    ASSERT_TRUE(button.Create(L"plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 50, 90, 80), &parent, 4002));
    EXPECT_TRUE(button.preSubclassRan);
    EXPECT_EQ(button.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return button.draws > 0; }, std::chrono::seconds(3)));
}

TEST_F(OwnerDrawTest, TrackedMenuMeasuresDrawsAndReturnsTheClickedItem)
{
    TestMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Static so its address stays valid for the whole menu; with MF_OWNERDRAW the pointer passed
    // in the text argument becomes the item's data.
    static int itemRecord = 0;
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 0x6000, reinterpret_cast<const wchar_t *>(&itemRecord)));
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 0x6001, reinterpret_cast<const wchar_t *>(&itemRecord)));

    // After 0.6 s the mouse moves to 340,310, which, with the menu at 300,300 and 22-pixel items,
    // falls in the first item.
    testsupport::XdotoolRun clicker(L"sleep 0.6 mousemove --sync 340 310 click 1");
    ASSERT_TRUE(clicker.started());
    // The 6-second timer makes ParentWnd end the menu if the click never lands, so TrackPopupMenu
    // cannot block the test.
    parent.SetTimer(1, 6000);
    // TPM_RETURNCMD makes the call return the chosen item's id instead of sending it as a command.
    const BOOL chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, 300, 300, &parent);
    parent.KillTimer(1);
    EXPECT_EQ(chosen, 0x6000);
    EXPECT_EQ(menu.measures, 2);
    // Items may be drawn more than once, so only a lower bound is checked.
    EXPECT_GE(menu.draws, 2);
    EXPECT_EQ(menu.drawnData, reinterpret_cast<ULONG_PTR>(&itemRecord));
}

}  // namespace
