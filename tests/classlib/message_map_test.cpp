// Messages reach the handlers of the most derived class's map first, then its bases';
// what no map takes gets the window's default processing.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "classlib.h"
#include "test_process.h"

namespace {

// Private message numbers above WM_APP; WM_UNMAPPED is in neither map, so it falls through to the
// default window procedure, which answers 0.
constexpr UINT WM_SHARED = WM_APP + 1;
constexpr UINT WM_BASE_ONLY = WM_APP + 2;
constexpr UINT WM_DERIVED_ONLY = WM_APP + 3;
constexpr UINT WM_UNMAPPED = WM_APP + 9;

// Appends a tag to calls for each handler that runs, so a test can see which map entry took a
// message.
class BaseWnd : public CWnd {
public:
    // Shared with DerivedWnd, whose handlers append here too; tests clear it before sending the
    // message under check.
    std::vector<std::string> calls;

protected:
    // Hands on to CWnd::OnCreate and returns its result, so creation goes on as it would without
    // this entry.
    int OnCreate(LPCREATESTRUCT cs)
    {
        calls.push_back("base:create");
        return CWnd::OnCreate(cs);
    }
    // For a DerivedWnd this is never reached, because the derived map's entry for WM_SHARED is
    // found first; the result 1 tells the two handlers apart.
    LRESULT OnShared(WPARAM, LPARAM)
    {
        calls.push_back("base:shared");
        return 1;
    }
    // The result carries wParam so a test can see the arguments arrive: wParam 5 gives 10 + 5 =
    // 15.
    LRESULT OnBaseOnly(WPARAM wParam, LPARAM)
    {
        calls.push_back("base:only");
        return 10 + static_cast<LRESULT>(wParam);
    }
    void OnDestroy()
    {
        calls.push_back("base:destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Chained to CWnd's map, where messages go that no entry here takes.
BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SHARED, OnShared)
    ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    std::vector<UINT_PTR> timers;
    std::vector<UINT> commands;
    // Set only by PostNcDestroy, which the destroy test expects to have run by the time
    // DestroyWindow returns.
    bool postNcDestroyRan = false;

protected:
    void PostNcDestroy() override { postNcDestroyRan = true; }

private:
    // A private handler can still be named in the map; this entry shadows BaseWnd's for the same
    // message.
    LRESULT OnShared(WPARAM, LPARAM)
    {
        calls.push_back("derived:shared");
        return 2;
    }
    // lParam 7 gives 21, showing that lParam and not wParam reaches this handler.
    LRESULT OnDerivedOnly(WPARAM, LPARAM lParam)
    {
        calls.push_back("derived:only");
        return lParam * 3;
    }
    // Killing the timer on the first tick keeps timers at exactly one entry, however long the test
    // pumps.
    void OnTimer(UINT_PTR id)
    {
        timers.push_back(id);
        KillTimer(id);
    }
    // ON_COMMAND handlers get no id, so this one records its entry's id, 100, itself.
    void OnSave() { commands.push_back(100); }
    // The range entry passes the command id, so commands shows which id in 200..210 arrived.
    void OnPick(UINT id) { commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

// Chaining to BaseWnd is what lets WM_BASE_ONLY, WM_CREATE and WM_DESTROY reach BaseWnd's
// handlers.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(WM_SHARED, OnShared)
    ON_MESSAGE(WM_DERIVED_ONLY, OnDerivedOnly)
    ON_WM_TIMER()
    ON_COMMAND(100, OnSave)
    ON_COMMAND_RANGE(200, 210, OnPick)
END_MESSAGE_MAP()

// A handler that takes WM_SETTEXT, notes it, and lets the default processing store it.
class TextWnd : public CWnd {
public:
    std::wstring seen;

private:
    // For WM_SETTEXT lParam points at the new text; it is copied into seen before Default() runs
    // the default processing that stores it, and without that call GetWindowText would not return
    // the text.
    LRESULT OnSetText(WPARAM, LPARAM lParam)
    {
        seen = reinterpret_cast<const wchar_t *>(lParam);
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TextWnd, CWnd)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    // Every test in the fixture starts with a freshly created popup; a failed CreateEx stops the
    // test at once.
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"map window", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr));
    }
    DerivedWnd window;
};

TEST_F(MessageMapTest, CreationIsRoutedFromTheFirstMessageAndDefaultProcessingRuns)
{
    // OnCreate ran once inside CreateEx, so the object was already bound to the window when
    // WM_CREATE arrived.
    EXPECT_EQ(window.calls, std::vector<std::string>{"base:create"});
    EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
    // The window's name is stored by the default processing of WM_NCCREATE.
    EXPECT_EQ(window.GetWindowText(), L"map window");
}

// The derived entry beats the base one (2, not 1), base-only and derived-only entries are still
// found, and an unmapped message runs no handler.
TEST_F(MessageMapTest, MostDerivedEntryWinsAndBaseEntriesAreReached)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        std::vector<std::string> calls;
    } cases[] = {
        {WM_SHARED, 0, 0, 2, {"derived:shared"}},
        {WM_BASE_ONLY, 5, 0, 15, {"base:only"}},
        {WM_DERIVED_ONLY, 0, 7, 21, {"derived:only"}},
        {WM_UNMAPPED, 1, 1, 0, {}},  // default window procedure
    };
    for (const Case &c : cases) {
        window.calls.clear();
        // The hex message number is printed with any failure to show which case broke.
        EXPECT_EQ(window.SendMessage(c.message, c.wParam, c.lParam), c.result) << std::hex << c.message;
        EXPECT_EQ(window.calls, c.calls) << std::hex << c.message;
    }
}

TEST_F(MessageMapTest, CommandsReachTheirEntriesByIdAndRange)
{
    // The low word of wParam is the command id and the high word the notification code: 1 for an
    // accelerator, 0 for a menu.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(205, 1), 0);  // accelerator: same as a menu command
    window.SendMessage(WM_COMMAND, MAKEWPARAM(300, 0), 0);  // no entry
    // 210 is recorded, so the range's upper bound is inclusive; 300 has no entry and is dropped.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(210, 0), 0);
    EXPECT_EQ(window.commands, (std::vector<UINT>{100, 205, 210}));
    // OnCommand reports FALSE when no entry took the id.
    EXPECT_FALSE(window.OnCommand(MAKEWPARAM(300, 0), 0));
}

TEST_F(MessageMapTest, QueuedTimerMessagesReachTheHandler)
{
    // WM_TIMER is posted, so the handler runs only while PumpUntil pumps messages, for up to 3
    // seconds.
    ASSERT_NE(window.SetTimer(7, 10), 0u);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !window.timers.empty(); }, std::chrono::seconds(3)));
    EXPECT_EQ(window.timers, std::vector<UINT_PTR>{7});
}

TEST_F(MessageMapTest, DestroyingDetachesTheObject)
{
    HWND handle = window.m_hWnd;
    window.calls.clear();
    // WM_DESTROY reaches BaseWnd::OnDestroy once through the derived map; afterwards the handle is
    // gone and no object is found from it.
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(window.calls, std::vector<std::string>{"base:destroy"});
    EXPECT_TRUE(window.postNcDestroyRan);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
}

TEST(MessageMap, HandlerCanHandOnToDefaultProcessing)
{
    TextWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    window.SetWindowText(L"stored");
    EXPECT_EQ(window.seen, L"stored");
    EXPECT_EQ(window.GetWindowText(), L"stored");
}

TEST(MessageMap, WindowsNotMadeByTheLibraryHaveNoObject)
{
    // A window made straight through CreateWindowExW with a system class has no object, nor does
    // the desktop window.
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CWnd::FromHandle(plain), nullptr);
    EXPECT_EQ(CWnd::FromHandle(::GetDesktopWindow()), nullptr);
    ::DestroyWindow(plain);
}

TEST(MessageMap, DestroyingTheObjectDestroysItsWindow)
{
    // Leaving the block runs DerivedWnd's destructor, which must take the window with it.
    HWND handle = nullptr;
    {
        DerivedWnd window;
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        handle = window.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(handle));
}

}  // namespace
