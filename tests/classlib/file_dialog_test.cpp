// The system's file dialog as the class library opens it: modal to the window that
// opened it, also when the program names no owner.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "classlib.h"

#include <commdlg.h>
#include "long_paths.h"
#include "test_dialog_ids.h"

namespace {

constexpr UINT_PTR kOpenTimer = 1;

// What a look at the thread's windows found while the file dialog was open.
struct FileDialogSighting {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> enabledWhileOpen;  // of the windows watched
    bool openAfterAct = false;           // the dialog was still open after `act`
};

// Watches from a thread timer, which runs inside the file dialog's own modal loop: the
// first visible dialog of this thread that is none of `known` is the file dialog. It is
// looked at, then cancelled.
class FileDialogWatch {
public:
    FileDialogWatch(std::vector<HWND> known, std::vector<HWND> watched)
        : known_(std::move(known)), watched_(std::move(watched))
    {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, 50, &FileDialogWatch::Tick);
    }
    ~FileDialogWatch()
    {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }

    FileDialogSighting sighting;
    // Done to the dialog once it shows; it is cancelled if it is still open after that.
    std::function<void(HWND)> act;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        FileDialogWatch *self = current_;
        if (!self || self->sighting.dialog) return;
        if (++self->ticks_ > 200) return;  // nothing showed: the test fails on what it saw
        ::EnumThreadWindows(::GetCurrentThreadId(), &FileDialogWatch::Look, reinterpret_cast<LPARAM>(self));
        if (!self->sighting.dialog) return;
        self->sighting.owner = ::GetWindow(self->sighting.dialog, GW_OWNER);
        for (HWND w : self->watched_)
            if (::IsWindowEnabled(w)) self->sighting.enabledWhileOpen.push_back(w);
        HWND dialog = self->sighting.dialog;
        if (self->act) {
            self->act(dialog);
            self->sighting.openAfterAct = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            if (!self->sighting.openAfterAct) return;
        }
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    static BOOL CALLBACK Look(HWND window, LPARAM param)
    {
        auto *self = reinterpret_cast<FileDialogWatch *>(param);
        wchar_t cls[16] = {};
        ::GetClassNameW(window, cls, 16);
        if (!::IsWindowVisible(window) || wcscmp(cls, L"#32770") != 0) return TRUE;
        for (HWND k : self->known_)
            if (k == window) return TRUE;
        self->sighting.dialog = window;
        return FALSE;
    }

    static FileDialogWatch *current_;
    std::vector<HWND> known_, watched_;
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
};
FileDialogWatch *FileDialogWatch::current_ = nullptr;

// A dialog that, once on screen, opens a file dialog through `open` and ends.
class OpenerDialog : public CDialog {
public:
    OpenerDialog() : CDialog(IDD_TEST_PLAIN) {}
    std::function<void(OpenerDialog &)> open;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetTimer(kOpenTimer, 100);
        return TRUE;
    }

private:
    void OnTimer(UINT_PTR)
    {
        KillTimer(kOpenTimer);
        open(*this);
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OpenerDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(FileDialog, WithoutAnOwnerItIsModalToTheDialogThatOpensIt)
{
    struct Case {
        const char *name;
        BOOL open;
        bool childAsParent;  // the program names a control of the dialog as the parent
    };
    const Case cases[] = {
        {"open, no owner named", TRUE, false},
        {"save, no owner named", FALSE, false},
        {"open, a control of the dialog named", TRUE, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenerDialog opener;
        HWND openerWindow = nullptr;
        FileDialogSighting seen;
        INT_PTR result = 0;
        BOOL enabledAfter = FALSE;
        opener.open = [&](OpenerDialog &d) {
            openerWindow = d.m_hWnd;
            CWnd control;
            ASSERT_TRUE(control.Create(L"BUTTON", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &d, 100));
            ASSERT_EQ(::GetActiveWindow(), d.m_hWnd);
            FileDialogWatch watch({d.m_hWnd}, {d.m_hWnd});
            CFileDialog chooser(c.open, L"txt", L"*.txt", c.open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT,
                                L"(*.txt)|*.txt||", c.childAsParent ? &control : nullptr);
            result = chooser.DoModal();
            seen = watch.sighting;
            enabledAfter = ::IsWindowEnabled(d.m_hWnd);
        };
        EXPECT_EQ(opener.DoModal(), IDOK);
        ASSERT_NE(seen.dialog, nullptr) << "no file dialog showed";
        EXPECT_EQ(seen.owner, openerWindow);
        EXPECT_TRUE(seen.enabledWhileOpen.empty()) << "the opener took input while the file dialog was open";
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(enabledAfter);
    }
}

// No window of the thread is active: the application's main window owns the dialog and
// is disabled while it is open.
TEST(FileDialog, WithoutAnActiveWindowTheMainWindowOwnsIt)
{
    CWinApp app;
    CWnd mainWindow;
    ASSERT_TRUE(mainWindow.CreateEx(0, L"STATIC", L"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = &mainWindow;
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    {
        FileDialogWatch watch({mainWindow.m_hWnd}, {mainWindow.m_hWnd});
        CFileDialog chooser(TRUE, nullptr, L"*.exe", OFN_FILEMUSTEXIST, L"(*.exe)|*.exe||");
        EXPECT_EQ(chooser.DoModal(), IDCANCEL);
        ASSERT_NE(watch.sighting.dialog, nullptr) << "no file dialog showed";
        EXPECT_EQ(watch.sighting.owner, mainWindow.m_hWnd);
        EXPECT_TRUE(watch.sighting.enabledWhileOpen.empty());
    }
    EXPECT_TRUE(::IsWindowEnabled(mainWindow.m_hWnd));
    app.m_pMainWnd = nullptr;
}

// A main window and a popup it owns (a modeless dialog of the program): the file dialog
// opened from the popup, or from a control of it, is owned by the popup, and the main
// window at the top of the owner chain takes no input either while it is open. With
// no window active, the popup the main window showed last owns it.
TEST(FileDialog, TheTopOfTheOwnerChainIsDisabledWhileItIsOpen)
{
    struct Case {
        const char *name;
        bool popupActive;   // else no window of the thread is active
        bool childAsParent;  // the program names a control of the popup as the parent
    };
    const Case cases[] = {
        {"the popup active, no owner named", true, false},
        {"the popup active, a control of the popup named", true, true},
        {"no window active, no owner named", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CWinApp app;
        CWnd mainWindow, popup, control;
        ASSERT_TRUE(mainWindow.CreateEx(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(popup.CreateEx(0, L"STATIC", L"popup", WS_POPUP | WS_VISIBLE, 40, 40, 100, 100, mainWindow.m_hWnd,
                                   nullptr));
        ASSERT_TRUE(control.Create(L"BUTTON", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &popup, 100));
        app.m_pMainWnd = &mainWindow;
        ::SetActiveWindow(mainWindow.m_hWnd);
        ::SetActiveWindow(popup.m_hWnd);
        ASSERT_EQ(::GetActiveWindow(), popup.m_hWnd);
        if (!c.popupActive) {
            ::SetActiveWindow(nullptr);
            ASSERT_EQ(::GetActiveWindow(), nullptr);
            ASSERT_EQ(::GetLastActivePopup(mainWindow.m_hWnd), popup.m_hWnd);
        }
        {
            FileDialogWatch watch({mainWindow.m_hWnd, popup.m_hWnd}, {mainWindow.m_hWnd, popup.m_hWnd});
            CFileDialog chooser(TRUE, nullptr, L"*.exe", OFN_FILEMUSTEXIST, L"(*.exe)|*.exe||",
                                c.childAsParent ? &control : nullptr);
            EXPECT_EQ(chooser.DoModal(), IDCANCEL);
            ASSERT_NE(watch.sighting.dialog, nullptr) << "no file dialog showed";
            EXPECT_EQ(watch.sighting.owner, popup.m_hWnd);
            EXPECT_TRUE(watch.sighting.enabledWhileOpen.empty())
                << watch.sighting.enabledWhileOpen.size() << " window(s) took input while the file dialog was open";
        }
        EXPECT_TRUE(::IsWindowEnabled(mainWindow.m_hWnd));
        EXPECT_TRUE(::IsWindowEnabled(popup.m_hWnd));
        app.m_pMainWnd = nullptr;
        popup.DestroyWindow();
        mainWindow.DestroyWindow();
    }
}

// A path of MAX_PATH units or more confirmed in the dialog is taken whole when the file
// (to open) or its folder (to save in) is there, with the default extension added to a
// name without one; what the dialog's flags refuse leaves it open.
TEST(FileDialog, APathLongerThanMaxPathIsTakenWholeOrLeavesTheDialogOpen)
{
    const std::wstring existing = testsupport::LongFilePath(297, L".txt");
    HANDLE file = ::CreateFileW(testsupport::Extended(existing).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                                nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    const std::wstring folder = existing.substr(0, existing.rfind(L'\\') + 1);
    const std::wstring fresh = folder + std::wstring(40, L'n');
    struct Case {
        const char *name;
        BOOL open;
        DWORD flags;
        std::wstring typed;
        std::wstring chosen;  // empty: the dialog stays open
    };
    const Case cases[] = {
        {"open, the file is there", TRUE, OFN_FILEMUSTEXIST, existing, existing},
        {"open, no such file", TRUE, OFN_FILEMUSTEXIST, folder + L"missing.txt", L""},
        {"save, a new file without extension", FALSE, OFN_OVERWRITEPROMPT, fresh, fresh + L".txt"},
        {"save, no such folder", FALSE, 0, folder + L"nofolder\\x.txt", L""},
        {"save over a folder", FALSE, 0, folder.substr(0, folder.size() - 1), L""},
    };
    constexpr int kFileNameBox = 0x047C;  // the explorer-style dialog's file name field (cmb13)
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.typed.size(), static_cast<size_t>(MAX_PATH));
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
        ::SetActiveWindow(owner.m_hWnd);
        FileDialogWatch watch({owner.m_hWnd}, {});
        watch.act = [&](HWND dialog) {
            ::SendMessageW(dialog, CDM_SETCONTROLTEXT, kFileNameBox, reinterpret_cast<LPARAM>(c.typed.c_str()));
            ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        };
        CFileDialog chooser(c.open, L"txt", L"*.txt", c.flags, L"(*.txt)|*.txt||");
        const INT_PTR result = chooser.DoModal();
        ASSERT_NE(watch.sighting.dialog, nullptr) << "no file dialog showed";
        EXPECT_EQ(watch.sighting.openAfterAct, c.chosen.empty());
        EXPECT_EQ(result, c.chosen.empty() ? IDCANCEL : IDOK);
        if (!c.chosen.empty()) {
            EXPECT_EQ(std::wstring(chooser.GetPathName()), c.chosen);
            EXPECT_EQ(std::wstring(chooser.GetFileName()), c.chosen.substr(c.chosen.rfind(L'\\') + 1));
        }
        owner.DestroyWindow();
    }
    ::DeleteFileW(testsupport::Extended(existing).c_str());
}

}  // namespace
