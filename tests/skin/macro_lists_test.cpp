// The macro-key dialog's step list and its skinned drop-down lists in a real window
// under Xvfb: a frameless window at the screen's corner hosts a CListBoxEx set up as the
// dialog sets it up and a CMyComboBox. Looks are checked on screenshots, input comes
// from xdotool and passes the library's pre-translation as in the programs' loops.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "in_process_input.h"
#include "key_names.h"
#include "list_box_ex.h"
#include "my_combo_box.h"
#include "skin_screen.h"
#include "test_process.h"
#include "xdotool_input.h"

namespace {

using skintest::Picture;

// The host's own background, unlike anything the controls paint.
constexpr COLORREF kHostColor = RGB(90, 0, 90);
// The macro-key dialog's colours for its step list.
constexpr COLORREF kSelBack = 0x282828;
constexpr COLORREF kText = 0x07932A;
constexpr COLORREF kSelText = 0x147EA9;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The skinned drop-down lists' colours.
constexpr COLORREF kComboText = RGB(82, 82, 82);
constexpr COLORREF kComboSelText = RGB(35, 131, 21);
constexpr COLORREF kComboSelBack = RGB(6, 26, 1);

const CRect kListRect(20, 20, 257, 141);  // six entries of 20 pixels
const CRect kComboRect(300, 20, 488, 200);
constexpr UINT kComboId = 1006;

class HostWindow : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> selChanges;

    bool Create()
    {
        return CreateEx(0, nullptr, L"macro lists test", WS_POPUP | WS_VISIBLE, 0, 0, 520, 320, nullptr, nullptr);
    }

protected:
    BOOL OnEraseBkgnd(CDC *dc)
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(client, kHostColor);
        return TRUE;
    }
    LRESULT OnListSelChange(WPARAM wParam, LPARAM lParam)
    {
        selChanges.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_LISTBOXEX_SELCHANGE, OnListSelChange)
END_MESSAGE_MAP()

void Pump(std::chrono::milliseconds duration = std::chrono::milliseconds(200))
{
    skintest::PumpWithPreTranslate(duration);
}
bool Xdo(const std::wstring &arguments) { return skintest::XdotoolPumping(arguments); }
std::wstring At(int x, int y) { return std::to_wstring(x) + L" " + std::to_wstring(y); }

int ChannelDistance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// Pixels of the 16 x 16 icon at screen (x, y) that differ from `icon` drawn over `back`.
int IconDifference(const Picture &screen, int x, int y, const Picture &icon, COLORREF back)
{
    int differing = 0;
    for (int iy = 0; iy < 16; ++iy)
        for (int ix = 0; ix < 16; ++ix) {
            const COLORREF expected = icon.alpha(ix, iy) >= 128 ? icon.pixel(ix, iy) : back;
            differing += ChannelDistance(screen.pixel(x + ix, y + iy), expected) > 8;
        }
    return differing;
}

// The pixels of `rect` on the screen that are not `back`, and the one that is farthest
// from it (the core of the text's strokes).
struct Ink {
    int count = 0;
    COLORREF strongest = 0;
    int left = -1, top = -1;  // first column and row with ink
};
Ink InkIn(const Picture &screen, const CRect &rect, COLORREF back)
{
    Ink ink;
    int best = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = screen.pixel(x, y);
            const int distance = ChannelDistance(c, back);
            if (distance <= 8) continue;
            ++ink.count;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            if (distance > best) best = distance, ink.strongest = c;
        }
    return ink;
}

std::wstring IconPath(const wchar_t *name) { return skintest::SkinsFolder() + L"MACRO\\" + name; }

class MacroStepList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        ASSERT_TRUE(host.Create());
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                                kListRect, &host, IDC_MACRO_STEPLIST));
        // As the macro-key dialog sets it up; the icons come from the shipped skins.
        list.selBackColor = kSelBack;
        list.backBrush.CreateSolidBrush(kBlack);
        list.textColor = kText;
        list.selTextColor = kSelText;
        list.folderPath = testsupport::DistFolder();
        list.Invalidate();
        ASSERT_TRUE(Xdo(L"mousemove 500 300 sleep 0.2"));
        Pump(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        ::OleUninitialize();
    }
    // Entry i's rectangle in host (= screen) coordinates.
    CRect EntryRect(int index)
    {
        RECT r{};
        ::SendMessageW(list.m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        list.ClientToScreen(&r);
        return CRect(r.left, r.top, r.right, r.bottom);
    }
    CRect TextArea(int index)
    {
        const CRect e = EntryRect(index);
        return CRect(e.left + 26, e.top, e.left + 120, e.bottom);
    }
    std::unique_ptr<Picture> Shot(const wchar_t *name)
    {
        Pump();
        auto screen = skintest::TakeScreenshot(name);
        EXPECT_TRUE(screen->loaded());
        return screen;
    }

    skintest::GdiplusSession gdiplus;
    HostWindow host;
    CListBoxEx list;
};

TEST_F(MacroStepList, EntriesAreDrawnWithTheirIconsAndTexts)
{
    list.AddItem(MACRO_ITEM_PRESS, 0x41);
    list.AddItem(MACRO_ITEM_RELEASE, 0x8041);
    list.AddItem(MACRO_ITEM_DELAY, 0x00030000);
    ASSERT_EQ(list.GetCurSel(), 2);
    auto screen = Shot(L"macro_list_entries");
    ASSERT_TRUE(screen->loaded());
    const Picture down1(IconPath(L"down1.png")), up1(IconPath(L"up1.PNG")), delay2(IconPath(L"delay2.png"));
    ASSERT_TRUE(down1.loaded() && up1.loaded() && delay2.loaded());
    EXPECT_EQ(IconDifference(*screen, EntryRect(0).left + 5, EntryRect(0).top, down1, kBlack), 0);
    EXPECT_EQ(IconDifference(*screen, EntryRect(1).left + 5, EntryRect(1).top, up1, kBlack), 0);
    EXPECT_EQ(IconDifference(*screen, EntryRect(2).left + 5, EntryRect(2).top, delay2, kSelBack), 0);
    EXPECT_GT(InkIn(*screen, TextArea(0), kBlack).count, 5);
    EXPECT_GT(InkIn(*screen, TextArea(2), kSelBack).count, 5);
}

// Each step kind's text, and the element the entry's item data leads to.
TEST_F(MacroStepList, EntryTextsComeFromTheStepsKindAndValue)
{
    ASSERT_EQ(GetKeyName(0x41), L"A");
    struct Case {
        int type;
        DWORD data;
        std::wstring text;
    } cases[] = {
        {MACRO_ITEM_DELAY, 0x00030000, L"150 ms"},
        {MACRO_ITEM_DELAY, 0, L"0 ms"},
        {MACRO_ITEM_DELAY, 0x007F0041, L"6350 ms"},  // the key byte of a delay is not shown
        {MACRO_ITEM_PRESS, 0x41, L"A"},
        {MACRO_ITEM_RELEASE, 0x00058041, L"A"},  // flags and delay of a key step are not shown
        {MACRO_ITEM_PRESS, VK_F5, GetKeyName(VK_F5)},
    };
    for (const Case &c : cases) list.AddItem(c.type, c.data);
    ASSERT_EQ(list.GetCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        CString text;
        list.GetText(i, text);
        EXPECT_EQ(std::wstring(text), cases[i].text);
        auto position = reinterpret_cast<POSITION>(list.GetItemData(i));
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(list.items.GetAt(position).data, cases[i].data);
        EXPECT_EQ(list.items.GetAt(position).type, cases[i].type);
        EXPECT_EQ(::SendMessageW(list.m_hWnd, LB_GETITEMHEIGHT, i, 0), 20);
    }
    EXPECT_FALSE(GetKeyName(VK_F5).empty());
    EXPECT_EQ(list.GetCurSel(), static_cast<int>(std::size(cases)) - 1);
}

TEST_F(MacroStepList, KeyItemCountLeavesDelaysOutAndResetEmptiesTheList)
{
    EXPECT_EQ(list.GetKeyItemCount(), 0);
    list.AddItem(MACRO_ITEM_PRESS, 0x41);
    list.AddItem(MACRO_ITEM_DELAY, 0x00020000);
    list.AddItem(MACRO_ITEM_RELEASE, 0x8041);
    list.AddItem(MACRO_ITEM_DELAY, 0x00010000);
    list.AddItem(MACRO_ITEM_PRESS, 0x42);
    EXPECT_EQ(list.GetKeyItemCount(), 3);
    EXPECT_EQ(list.items.GetCount(), 5);

    list.ResetItems();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.items.GetCount(), 0);
    EXPECT_EQ(list.GetKeyItemCount(), 0);
    list.ResetItems();  // an empty list stays empty
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);

    list.AddItem(MACRO_ITEM_DELAY, 0x00030000);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.GetKeyItemCount(), 0);
    auto screen = Shot(L"macro_list_after_reset");
    ASSERT_TRUE(screen->loaded());
    const Picture delay2(IconPath(L"delay2.png"));
    EXPECT_EQ(IconDifference(*screen, EntryRect(0).left + 5, EntryRect(0).top, delay2, kSelBack), 0);
}

// The selected entry: variant-2 icon and selected text colour on the selected
// background; a click moves the selection, redraws the entry it left with its plain icon
// on the list's brush, and tells the parent with the list's id.
TEST_F(MacroStepList, MouseSelectionSwapsTheIconVariantsAndTellsTheParent)
{
    list.AddItem(MACRO_ITEM_PRESS, 0x41);
    list.AddItem(MACRO_ITEM_RELEASE, 0x8041);
    list.AddItem(MACRO_ITEM_DELAY, 0x00030000);
    const Picture down1(IconPath(L"down1.png")), down2(IconPath(L"down2.png"));
    const Picture delay1(IconPath(L"delay1.png")), delay2(IconPath(L"delay2.png"));
    ASSERT_TRUE(down1.loaded() && down2.loaded() && delay1.loaded() && delay2.loaded());
    // The variants differ enough for the checks below to tell them apart.
    ASSERT_GT(IconDifference(down1, 0, 0, down2, kBlack), 40);
    ASSERT_GT(IconDifference(delay1, 0, 0, delay2, kBlack), 40);

    auto before = Shot(L"macro_list_before_click");
    ASSERT_TRUE(before->loaded());
    const CRect e0 = EntryRect(0), e2 = EntryRect(2);
    EXPECT_EQ(IconDifference(*before, e2.left + 5, e2.top, delay2, kSelBack), 0);
    EXPECT_EQ(IconDifference(*before, e0.left + 5, e0.top, down1, kBlack), 0);
    const Ink selectedText = InkIn(*before, TextArea(2), kSelBack);
    EXPECT_LE(ChannelDistance(selectedText.strongest, kSelText), 24);
    EXPECT_EQ(before->pixel(e2.right - 3, e2.top + 10), kSelBack);
    const Ink plainText = InkIn(*before, TextArea(0), kBlack);
    EXPECT_LE(ChannelDistance(plainText.strongest, kText), 24);

    host.selChanges.clear();
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(e0.left + 60, e0.top + 10) + L" click 1"));
    EXPECT_EQ(list.GetCurSel(), 0);
    ASSERT_EQ(host.selChanges.size(), 1u);
    EXPECT_EQ(host.selChanges[0].first, static_cast<WPARAM>(IDC_MACRO_STEPLIST));
    EXPECT_EQ(host.selChanges[0].second, 0);
    ASSERT_TRUE(Xdo(L"mousemove 500 300"));

    auto after = Shot(L"macro_list_after_click");
    ASSERT_TRUE(after->loaded());
    EXPECT_EQ(IconDifference(*after, e0.left + 5, e0.top, down2, kSelBack), 0);
    EXPECT_EQ(IconDifference(*after, e2.left + 5, e2.top, delay1, kBlack), 0);
    EXPECT_EQ(after->pixel(e2.right - 3, e2.top + 10), kBlack);
    EXPECT_EQ(after->pixel(e0.right - 3, e0.top + 10), kSelBack);
    EXPECT_LE(ChannelDistance(InkIn(*after, TextArea(2), kBlack).strongest, kText), 24);
    EXPECT_LE(ChannelDistance(InkIn(*after, TextArea(0), kSelBack).strongest, kSelText), 24);
    // Below the last entry lies the list's own background, its brush.
    EXPECT_EQ(after->pixel(e2.left + 40, e2.bottom + 15), kBlack);
}

TEST_F(MacroStepList, EntryWithoutItsIconFileStillShowsItsText)
{
    list.folderPath = testsupport::TestsFolder();  // no skins there
    list.AddItem(MACRO_ITEM_PRESS, 0x41);
    list.AddItem(MACRO_ITEM_DELAY, 0x00030000);
    auto screen = Shot(L"macro_list_no_icons");
    ASSERT_TRUE(screen->loaded());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const COLORREF back = i == 1 ? kSelBack : kBlack;
        const CRect e = EntryRect(i);
        EXPECT_EQ(InkIn(*screen, CRect(e.left, e.top, e.left + 25, e.bottom), back).count, 0);
        const Ink text = InkIn(*screen, TextArea(i), back);
        EXPECT_GT(text.count, 5);
        EXPECT_GE(text.left, e.left + 26);
        EXPECT_LE(text.left, e.left + 28);
    }
}

// Keys typed while the list has the focus, and a right press, leave the selection
// where it is.
TEST_F(MacroStepList, KeysAndRightPressesLeaveTheSelectionAlone)
{
    for (int i = 0; i < 5; ++i) list.AddItem(i % 2 ? MACRO_ITEM_RELEASE : MACRO_ITEM_PRESS, 0x41 + i);
    const CRect e0 = EntryRect(0);
    struct Case {
        const wchar_t *what;
        std::wstring xdotool;
    } cases[] = {
        {L"arrows", L"key --delay 30 Up Up Down Left"},
        {L"page up, home, end", L"key --delay 30 Prior Home End Next"},
        {L"letters", L"type --delay 30 abc"},
        {L"right press", L"mousemove --sync " + At(e0.left + 60, e0.top + 10) + L" click 3 mousemove 500 300"},
    };
    // Keys reach the window that has the X focus.
    ASSERT_TRUE(Xdo(testsupport::FocusCommand(host.m_hWnd)));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        list.SetCurSel(2);
        list.SetFocus();
        host.selChanges.clear();
        ASSERT_TRUE(Xdo(c.xdotool));
        EXPECT_EQ(::GetFocus(), list.m_hWnd);
        EXPECT_EQ(list.GetCurSel(), 2);
        EXPECT_TRUE(host.selChanges.empty());
    }
}

// The list's original procedure, as the list's default processing: the messages it gets.
std::vector<UINT> g_defaultMessages;
WNDPROC g_listProcedure = nullptr;
LRESULT CALLBACK RecordingListProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_defaultMessages.push_back(message);
    return ::CallWindowProcW(g_listProcedure, hWnd, message, wParam, lParam);
}

bool Got(UINT message)
{
    return std::find(g_defaultMessages.begin(), g_defaultMessages.end(), message) != g_defaultMessages.end();
}

// A right press and the loss of the focus are swallowed whole; the pointer's moves and
// the focus arriving keep the list box's own handling.
TEST_F(MacroStepList, RightPressAndFocusLossGetNoDefaultProcessing)
{
    HWND raw = ::CreateWindowExW(0, L"LISTBOX", nullptr,
                                 WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 20, 160,
                                 237, 100, host.m_hWnd, reinterpret_cast<HMENU>(300), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    g_listProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(raw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingListProcedure)));
    CListBoxEx recorded;
    ASSERT_TRUE(recorded.SubclassWindow(raw));
    recorded.folderPath = testsupport::DistFolder();
    recorded.AddItem(MACRO_ITEM_PRESS, 0x41);
    recorded.AddItem(MACRO_ITEM_RELEASE, 0x8041);
    Pump();

    struct Case {
        const wchar_t *what;
        UINT message;
        bool defaultProcessing;
    } cases[] = {
        {L"right press", WM_RBUTTONDOWN, false},
        {L"focus lost", WM_KILLFOCUS, false},
        {L"key press", WM_KEYDOWN, false},
        {L"pointer moved", WM_MOUSEMOVE, true},
        {L"focus arrived", WM_SETFOCUS, true},
    };
    ASSERT_TRUE(Xdo(testsupport::FocusCommand(host.m_hWnd)));
    host.SetFocus();
    Pump();
    g_defaultMessages.clear();
    recorded.SetFocus();
    ASSERT_TRUE(Xdo(L"mousemove --sync " + At(60, 170) + L" mousemove 70 172 click 3 key --delay 30 Down"));
    EXPECT_EQ(::GetFocus(), recorded.m_hWnd);
    list.SetFocus();
    Pump();
    EXPECT_EQ(recorded.GetCurSel(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        EXPECT_EQ(Got(c.message), c.defaultProcessing);
    }
    recorded.DestroyWindow();
}

// A measuring request names its control only by id; a button that shares the list's id
// (skinned windows give 0 to most of their controls) does not take it.
TEST_F(MacroStepList, ListSharingItsIdWithAButtonStillMeasuresItsEntries)
{
    CButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(300, 250, 320, 270), &host, 0));
    CListBoxEx shared;
    ASSERT_TRUE(shared.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                              CRect(20, 160, 257, 260), &host, 0));
    shared.AddItem(MACRO_ITEM_PRESS, 0x41);
    EXPECT_EQ(::SendMessageW(shared.m_hWnd, LB_GETITEMHEIGHT, 0, 0), 20);
}

// ---- the skinned drop-down list ----

class SkinnedCombo : public MacroStepList {
protected:
    void SetUp() override
    {
        MacroStepList::SetUp();
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                                     CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                                 kComboRect, &host, kComboId));
        for (const wchar_t *text : {L"MM", L"Second", L"i\tMM", L"Fourth"}) combo.AddString(text);
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(::GetComboBoxInfo(combo.m_hWnd, &info));
        dropList = info.hwndList;
        field = CRect(info.rcItem.left, info.rcItem.top, info.rcItem.right, info.rcItem.bottom);
        combo.ClientToScreen(&field);
        // Away from the combo: the pointer over the opened list would move its selection.
        host.SetFocus();
        Pump();
    }
    void TearDown() override
    {
        combo.ShowDropDown(FALSE);
        combo.DestroyWindow();
        MacroStepList::TearDown();
    }
    // Item i of the opened list in screen coordinates.
    CRect DroppedItem(int index)
    {
        RECT r{};
        ::SendMessageW(dropList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        ::MapWindowPoints(dropList, nullptr, reinterpret_cast<POINT *>(&r), 2);
        return CRect(r.left, r.top, r.right, r.bottom);
    }
    std::unique_ptr<Picture> Dropped(const wchar_t *shot)
    {
        combo.ShowDropDown(TRUE);
        Pump(std::chrono::milliseconds(300));
        EXPECT_TRUE(combo.GetDroppedState());
        return Shot(shot);
    }

    CMyComboBox combo;
    HWND dropList = nullptr;
    CRect field;
};

// The height is the combo box's own: it asks for it while it is being created, before
// its object holds it, and an owner-drawn combo box without an object gets the same.
TEST_F(SkinnedCombo, ItemHeightIsTheComboBoxesOwn)
{
    HWND plain = ::CreateWindowExW(0, L"COMBOBOX", nullptr,
                                   WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 300,
                                   250, 188, 100, host.m_hWnd, reinterpret_cast<HMENU>(1007), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    for (WPARAM which : {static_cast<WPARAM>(-1), static_cast<WPARAM>(0)}) {
        const LRESULT height = ::SendMessageW(combo.m_hWnd, CB_GETITEMHEIGHT, which, 0);
        EXPECT_GT(height, 5);
        EXPECT_EQ(height, ::SendMessageW(plain, CB_GETITEMHEIGHT, which, 0));
    }
    ::DestroyWindow(plain);
}

TEST_F(SkinnedCombo, OpenedListShowsTheSelectedItemGreenOnDarkGreenAndTheOthersGreyOnBlack)
{
    combo.SetCurSel(1);
    auto screen = Dropped(L"combo_dropped");
    ASSERT_TRUE(screen->loaded());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool selected = i == 1;
        const CRect item = DroppedItem(i);
        const COLORREF back = selected ? kComboSelBack : kBlack;
        // Inside the focus rectangle, right of the text.
        EXPECT_EQ(screen->pixel(item.right - 8, item.CenterPoint().y), back);
        const Ink text = InkIn(*screen, CRect(item.left + 2, item.top + 1, item.left + 100, item.bottom - 1), back);
        EXPECT_GT(text.count, 5);
        EXPECT_LE(ChannelDistance(text.strongest, selected ? kComboSelText : kComboText), 24);
    }
}

TEST_F(SkinnedCombo, SelectionFieldShowsTheChoiceAndNothingWhenThereIsNone)
{
    struct Case {
        const wchar_t *what;
        int selection;
        bool focused;
        COLORREF back, text;
        bool hasText;
    } cases[] = {
        {L"chosen, not focused", 1, false, kBlack, kComboText, true},
        {L"chosen, focused", 1, true, kComboSelBack, kComboSelText, true},
        {L"none, not focused", -1, false, kBlack, 0, false},
        {L"none, focused", -1, true, kComboSelBack, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.what);
        combo.SetCurSel(c.selection);
        if (c.focused)
            combo.SetFocus();
        else
            host.SetFocus();
        combo.Invalidate();
        auto screen = Shot(L"combo_field");
        ASSERT_TRUE(screen->loaded());
        // Inside the focus rectangle's line.
        const CRect inner(field.left + 2, field.top + 2, field.right - 2, field.bottom - 2);
        EXPECT_EQ(screen->pixel(inner.right - 3, inner.CenterPoint().y), c.back);
        // The dotted focus rectangle runs along the drawn item's edge (inside the field's
        // one-pixel frame), only while focused.
        int dotted = 0;
        for (int x = field.left + 1; x < field.right - 1; ++x) dotted += screen->pixel(x, field.top + 1) != c.back;
        if (c.focused)
            EXPECT_GT(dotted, 10);
        else
            EXPECT_EQ(dotted, 0);
        const Ink text = InkIn(*screen, inner, c.back);
        if (c.hasText) {
            EXPECT_GT(text.count, 5);
            EXPECT_LE(ChannelDistance(text.strongest, c.text), 24);
        } else {
            EXPECT_EQ(text.count, 0);
        }
    }
}

// "i<tab>MM": the MM lands at the tab stop, 50 pixels from the item's left edge, where
// an item "MM" starts 5 pixels in. Tall items show that the text starts at the top.
TEST_F(SkinnedCombo, TabMovesTheRestToFiftyPixelsFromTheItemsEdgeAndTextStartsAtTheTop)
{
    ::SendMessageW(combo.m_hWnd, CB_SETITEMHEIGHT, 0, 30);
    combo.SetCurSel(3);
    auto screen = Dropped(L"combo_tab");
    ASSERT_TRUE(screen->loaded());
    const CRect plain = DroppedItem(0), tabbed = DroppedItem(2);
    ASSERT_EQ(plain.Height(), 30);
    const Ink mm = InkIn(*screen, CRect(plain.left, plain.top, plain.left + 100, plain.bottom), kBlack);
    ASSERT_GT(mm.count, 5);
    // The tabbed item's ink right of its "i".
    const Ink i = InkIn(*screen, CRect(tabbed.left, tabbed.top, tabbed.left + 20, tabbed.bottom), kBlack);
    ASSERT_GT(i.count, 2);
    const Ink rest = InkIn(*screen, CRect(tabbed.left + 20, tabbed.top, tabbed.left + 150, tabbed.bottom), kBlack);
    ASSERT_GT(rest.count, 5);
    // Both texts start 5 pixels into their item; the tab stop is 50 pixels from the
    // item's left edge.
    EXPECT_EQ(rest.left - mm.left, 45);
    EXPECT_LE(mm.top - plain.top, 5);
}

}  // namespace
