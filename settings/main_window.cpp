/*
 * Builds and runs the settings program's main window. The constructor starts from the default
 * settings block and a skin loader for the skin folder. OnInitDialog registers with the monitor,
 * loads the stored settings, reads the keyboard and asks the monitor to reload only when that read
 * succeeds, builds the picture, and asks for USB device-interface notifications, which
 * OnDeviceChange follows. DestroyWindow undoes this in turn: notifications, keyboard link, skin
 * images, then a post to the monitor window. The frameless window paints its background from the
 * normal skin sheet, and a click anywhere on it drags it.
 */
#include "main_window.h"

#include "default_settings.h"
#include "language_texts.h"
#include "monitor_link.h"
#include "shared_names.h"

namespace {
// GUID_DEVINTERFACE_USB_DEVICE
constexpr GUID kUsbDeviceInterfaceClass = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
}  // namespace

BEGIN_MESSAGE_MAP(CQ9SettingDlg, CDialog)
    ON_WM_DEVICECHANGE()
    ON_MESSAGE(WM_SETTING_PROFILECHANGED, OnProfileChanged)
    ON_MESSAGE(WM_SETTING_RESERVED, OnReservedMessage)
    ON_MESSAGE(WM_SETTING_KEYBOARDUNREAD, OnKeyboardUnread)
    ON_MESSAGE(WM_SETTING_MONITORMISSING, OnMonitorMissing)
    ON_WM_CLOSE()
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_COMMAND(ID_OPEN_HELPFILE, OnOpenHelpFile)
    ON_COMMAND(ID_OPEN_WEBSITE, OnOpenWebSite)
    ON_COMMAND(ID_OPEN_FORUM, OnOpenForum)
    ON_COMMAND(ID_EMPTY_COMMAND, OnEmptyCommand)
END_MESSAGE_MAP()

CQ9SettingDlg::CQ9SettingDlg(CWnd *parent) : CDialog(IDD_Q9SETTING_DIALOG, parent)
{
    // The one icon serves as the large and small icon, the minimized picture and the drag cursor.
    m_hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    // The block must hold defaults before OnInitDialog has m_keyboard load the stored settings
    // into it.
    MakeDefaultSettingsBlock(m_settings);
    m_skinLoader = std::make_unique<SkinPictureLoader>(SkinFolder());
}

CQ9SettingDlg::~CQ9SettingDlg() = default;

LRESULT CQ9SettingDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message has no fixed value for the message map.
    if (message != 0 && message == MonitorStartedMessage()) OnMonitorStarted();
    return CDialog::DefWindowProc(message, wParam, lParam);
}

BOOL CQ9SettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyle(WS_CLIPCHILDREN, 0);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(GetLanguageText(L"MAIN", L"WINDOWTEXT").c_str());

    RegisterWithMonitor(m_hWnd);
    m_keyboard.SetOwner(m_hWnd);

    m_keyboard.LoadStoredSettings();
    // The registry may not record what the keyboard holds (it was set up elsewhere, or
    // the value is missing or damaged): every profile is read from the keyboard.
    if (m_keyboard.Connect()) PostReloadToMonitor();

    // The picture is built only after the settings are loaded, so the marks and macro-key labels
    // show them.
    CreateSkinControls();
    UpdateMacroKeyLabels();

    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kUsbDeviceInterfaceClass;
    // The handle stays null if registration fails, and DestroyWindow then skips unregistering.
    m_hDevNotify = ::RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return TRUE;
}

BOOL CQ9SettingDlg::PreTranslateMessage(MSG *pMsg)
{
    // Enter and Esc would end the window through the dialog manager.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CQ9SettingDlg::OnReservedMessage(WPARAM, LPARAM) { return 1; }

LRESULT CQ9SettingDlg::OnKeyboardUnread(WPARAM, LPARAM)
{
    // Posted after a read; the keyboard may have gone or been read since.
    m_keyboard.TellUnreadIfStillTrue();
    return 0;
}

LRESULT CQ9SettingDlg::OnMonitorMissing(WPARAM, LPARAM)
{
    RegisterWithMonitor(m_hWnd);
    return 0;
}

void CQ9SettingDlg::OnClose()
{
    // Ending a running sub-dialog with 0 makes its DoModal return something other than IDOK, so
    // its caller writes nothing before this window closes.
    if (m_pActiveDialog) m_pActiveDialog->EndDialog(0);  // its handler treats 0 as cancelled
    CDialog::OnClose();
}

BOOL CQ9SettingDlg::DestroyWindow()
{
    if (m_hDevNotify) {
        ::UnregisterDeviceNotification(m_hDevNotify);
        // Cleared so that a second DestroyWindow does not unregister the same handle again.
        m_hDevNotify = nullptr;
    }
    m_keyboard.Disconnect();
    delete m_imgNormal;
    delete m_imgOver;
    delete m_imgDown;
    // Nulled so that a repeated call deletes nothing twice.
    m_imgNormal = m_imgOver = m_imgDown = nullptr;
    // Posted rather than sent, so closing does not wait on the monitor.
    if (HWND monitor = FindMonitorWindow()) ::PostMessageW(monitor, WM_MON_REGISTERSETTING, 0, 0);
    return CDialog::DestroyWindow();
}

void CQ9SettingDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The window has no frame: any point of it drags it.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

BOOL CQ9SettingDlg::OnEraseBkgnd(CDC *dc)
{
    CDC memory;
    memory.CreateCompatibleDC(dc);
    HGDIOBJ previous = memory.SelectObject(&m_bmpNormal);
    CRect client;
    GetClientRect(&client);
    // The sheet's top-left is the client's top-left, so the source and destination coordinates are
    // the same.
    dc->BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, client.left, client.top, SRCCOPY);
    // The old bitmap goes back so that m_bmpNormal is not left selected in a DC that is about to
    // be destroyed.
    if (previous) memory.SelectObject(previous);
    return TRUE;
}

void CQ9SettingDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();  // validates
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    // With a client 40 pixels wide and a 32-pixel icon, x is (40 - 32 + 1) / 2 = 4.
    const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CQ9SettingDlg::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(m_hIcon); }
