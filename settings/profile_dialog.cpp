/*
 * Builds and runs the skinned profile dialog. OnInitDialog sizes the window to the normal picture,
 * creates five command buttons and, for each profile, a row of four menu buttons and a name edit.
 * UpdateRows then draws each row from profiles and selectedProfile. Every control is created with
 * id 0, so OnCommand tells clicks apart by window handle. Choosing a row sets rowChosen_, which
 * stops FollowKeyboard from moving the selection. Typed names reach profiles only through
 * TakeNames on OK or through an export. SetSkinImages must run before the window is created,
 * because creation and painting use its pictures.
 */
#include "profile_dialog.h"

#include <cstring>

#include "profile_dialog_ids.h"
#include "profile_file.h"

namespace {

constexpr COLORREF kProgramTextColor = 0x086413;
// Row geometry in client pixels: row 0 spans 71..96, row 1 97..122 and row 2 123..149. Columns are
// label 27..163, name 163..332, program 332..522, switch 522..544 and end 544..573.
constexpr int kRowTop[PROFILE_COUNT] = {71, 97, 123};
constexpr int kRowBottom[PROFILE_COUNT] = {96, 122, 149};
// Each rectangle is left, top, right, bottom in the dialog's client coordinates.
constexpr RECT kImportRect = {34, 203, 135, 235};
constexpr RECT kExportRect = {141, 203, 243, 235};
constexpr RECT kOkRect = {430, 247, 513, 273};
constexpr RECT kCancelRect = {516, 247, 599, 273};
constexpr RECT kCloseRect = {565, 1, 599, 25};
constexpr int kLabelLeft = 27, kNameLeft = 163, kProgramLeft = 332, kSwitchLeft = 522, kEndLeft = 544,
              kRowRight = 573;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
// Horizontal scrolling keeps a name wider than its field whole: without it the
// one-line multi-line edit wraps, finds no room for a second line and drops letters.
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL;

}  // namespace

// Reads only up to TEXT_FIELD_CHARS, so an unterminated field yields every character without
// running past the record.
CString ProfileFieldText(const wchar_t (&field)[TEXT_FIELD_CHARS])
{
    size_t length = 0;
    while (length < TEXT_FIELD_CHARS && field[length]) ++length;
    return CString(field, static_cast<int>(length));
}

namespace {

// Only invalidates, with erase; the repaint happens on the next WM_PAINT.
void Repaint(CWnd &window) { window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE); }

// Repaints only when the flag really changes, so unchanged rows cause no redraw.
void SetFlag(CProfileMenuBtn &button, int &flag, int value)
{
    if (flag == value) return;
    flag = value;
    Repaint(button);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBmpProfileDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SKINEDIT_NOTIFY, OnSkinEditNotify)
END_MESSAGE_MAP()

CBmpProfileDlg::CBmpProfileDlg(CWnd *parent) : CDialog(IDD_PROFILE_DIALOG, parent)
{
    // All three records start zeroed; the rows show whatever is written into profiles before
    // OnInitDialog runs.
    std::memset(profiles, 0, sizeof profiles);
}

CBmpProfileDlg::~CBmpProfileDlg()
{
    // editFont_ is created lazily in OnCtlColor, so it may never have been made.
    if (editFont_) ::DeleteObject(editFont_);
}

// A picture that fails to load is reset to null, so every later use checks for null. Only the
// first three pictures become HBITMAP sheets, with transparent black as background. A second call
// deletes the old sheets first.
void CBmpProfileDlg::SetSkinImages(const wchar_t *normal, const wchar_t *over, const wchar_t *down,
                                   const wchar_t *selected)
{
    const wchar_t *paths[IMAGE_COUNT] = {normal, over, down, selected};
    for (int i = 0; i < IMAGE_COUNT; ++i) {
        images_[i].reset(new Gdiplus::Bitmap(paths[i]));
        if (images_[i]->GetLastStatus() != Gdiplus::Ok) images_[i].reset();
    }
    for (int i = 0; i < 3; ++i) {
        sheets_[i].DeleteObject();
        HBITMAP bitmap = nullptr;
        if (images_[i] && images_[i]->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &bitmap) == Gdiplus::Ok)
            sheets_[i].Attach(bitmap);
    }
}

// selectedProfile starts at 0, so until a row is chosen or followed this returns null and import
// and export refuse to run.
tagQ9_PROFILEINFO *CBmpProfileDlg::SelectedRecord()
{
    return selectedProfile >= 1 && selectedProfile <= PROFILE_COUNT ? &profiles[selectedProfile - 1] : nullptr;
}

BOOL CBmpProfileDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The point (100, 93) is taken in the parent's client coordinates and converted to screen
    // coordinates. Without a parent window it is used as screen coordinates directly.
    POINT origin = {100, 93};
    if (m_pParentWnd && m_pParentWnd->m_hWnd) m_pParentWnd->ClientToScreen(&origin);
    const int width = images_[IMAGE_NORMAL] ? static_cast<int>(images_[IMAGE_NORMAL]->GetWidth()) : 0;
    const int height = images_[IMAGE_NORMAL] ? static_cast<int>(images_[IMAGE_NORMAL]->GetHeight()) : 0;
    MoveWindow(origin.x, origin.y, width, height);

    // All five command buttons share sheets_; their handles, not their ids, identify them in
    // OnCommand.
    const std::pair<CBitmapBtn *, RECT> buttons[] = {{&importButton_, kImportRect},
                                                      {&exportButton_, kExportRect},
                                                      {&okButton_, kOkRect},
                                                      {&cancelButton_, kCancelRect},
                                                      {&closeButton_, kCloseRect}};
    for (const auto &[button, rect] : buttons) {
        button->CreateOnSheets(this, rect, 0, &sheets_[0], &sheets_[1], &sheets_[2]);
    }
    // Rows must exist before UpdateRow touches their windows.
    for (int row = 0; row < PROFILE_COUNT; ++row) CreateRow(row);
    UpdateRow1();
    UpdateRow2();
    UpdateRow3();
    return TRUE;
}

void CBmpProfileDlg::CreateRow(int row)
{
    Row &r = rows_[row];
    const int top = kRowTop[row], bottom = kRowBottom[row], height = bottom - top;
    Gdiplus::Bitmap *normal = images_[IMAGE_NORMAL].get(), *over = images_[IMAGE_OVER].get(),
                    *down = images_[IMAGE_DOWN].get(), *selected = images_[IMAGE_SELECTED].get();
    // The label, program and end buttons pass the normal picture as their over picture, so
    // hovering does not change them. End uses the over picture as its down look. Only autoSwitch
    // gets a real over picture.
    auto make = [&](CProfileMenuBtn &button, int left, int right, Gdiplus::Bitmap *n, Gdiplus::Bitmap *h,
                    Gdiplus::Bitmap *d, Gdiplus::Bitmap *s) {
        button.Create(L"", kButtonStyle, CRect(left, top, right, bottom), this, 0);
        button.SetImages(left, top, right - left, height, n, h, d, s);
    };
    make(r.label, kLabelLeft, kNameLeft, normal, normal, down, selected);

    const CRect nameRect(kNameLeft, top, kProgramLeft, bottom);
    r.name.Create(kEditStyle, nameRect, this, 0);
    r.name.SetImages(normal, over, nameRect.left, nameRect.top, nameRect.Width(), nameRect.Height());
    CRect format;
    r.name.GetClientRect(&format);
    {
        CClientDC dc(&r.name);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc.GetSafeHdc(), &metrics);
        // Centres one text line vertically. For example, a 25-pixel client, tmHeight 16 and
        // leading 1 give an inset of (25 - 17) / 2 = 4, leaving a 17-pixel format rectangle.
        const int inset = (format.Height() - (metrics.tmHeight + metrics.tmExternalLeading)) / 2;
        format.top += inset;
        format.bottom -= inset;
    }
    r.name.SetRectNP(format);
    // What the edit holds is what the record can keep.
    r.name.SendMessage(EM_SETLIMITTEXT, TEXT_FIELD_CHARS - 1, 0);
    r.name.SetWindowText(ProfileFieldText(profiles[row].profileName));

    make(r.program, kProgramLeft, kSwitchLeft, normal, normal, down, selected);
    // The program text keeps the same colour whether or not its button is shown down.
    r.program.textColor = kProgramTextColor;
    r.program.downTextColor = kProgramTextColor;
    Repaint(r.program);
    make(r.autoSwitch, kSwitchLeft, kEndLeft, normal, over, down, selected);
    make(r.end, kEndLeft, kRowRight, normal, normal, over, selected);
}

void CBmpProfileDlg::UpdateRows()
{
    UpdateRow1();
    UpdateRow2();
    UpdateRow3();
}
void CBmpProfileDlg::UpdateRow1() { UpdateRow(0); }
void CBmpProfileDlg::UpdateRow2() { UpdateRow(1); }
void CBmpProfileDlg::UpdateRow3() { UpdateRow(2); }

// The selected row shows its label, program and end down, and the switch is shown down when on. On
// an unselected row an on switch also gets showSelected; on the selected row an off switch gets
// showHover. The switch and the name are repainted every time because their other flags are set
// directly, not through SetFlag.
void CBmpProfileDlg::UpdateRow(int row)
{
    Row &r = rows_[row];
    const int isSelected = selectedProfile == row + 1 ? 1 : 0;
    const int isOn = profiles[row].autoSwitch != 0 ? 1 : 0;
    SetFlag(r.label, r.label.showDown, isSelected);
    SetFlag(r.program, r.program.showDown, isSelected);
    SetFlag(r.end, r.end.showDown, isSelected);
    r.name.selected = isSelected;
    r.autoSwitch.showSelected = !isSelected && isOn;
    r.autoSwitch.showHover = isSelected && !isOn;
    SetFlag(r.autoSwitch, r.autoSwitch.showDown, isOn);
    // The program text is always refreshed from the record, which picks up changes from
    // ChooseProgram and from imports.
    r.program.SetText(ProfileFieldText(profiles[row].programName), 0, 1);
    Repaint(r.autoSwitch);
    Repaint(r.name);
}

// Only the key tables and each slot's devMacro are copied. Names, programs and switches stay as
// the dialog has them. A curProfile outside 1..3 never moves the selection. During a transfer, the
// new profile is parked in followedProfile_. The m_hWnd check allows calls before the window
// exists.
void CBmpProfileDlg::FollowKeyboard(const tagQ9_SETTINGINFO &block)
{
    for (int row = 0; row < PROFILE_COUNT; ++row) {
        if (imported[row]) continue;
        std::memcpy(profiles[row].keyTable, block.profiles[row].keyTable, sizeof profiles[row].keyTable);
        for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
            profiles[row].keyFuncs[slot].devMacro = block.profiles[row].keyFuncs[slot].devMacro;
    }
    if (!rowChosen_ && block.curProfile >= 1 && block.curProfile <= PROFILE_COUNT) {
        if (transferRunning_)
            followedProfile_ = block.curProfile;
        else
            selectedProfile = block.curProfile;
    }
    if (m_hWnd) UpdateRows();
}

void CBmpProfileDlg::RunTransfer(void (CBmpProfileDlg::*transfer)())
{
    // A transfer acts on the row highlighted when its button was pressed: a switch on
    // the keyboard while the file dialog is open moves the highlight once it is over.
    transferRunning_ = true;
    (this->*transfer)();
    // followedProfile_ of 0 means no switch came in. It is cleared after use so the next transfer
    // starts clean.
    transferRunning_ = false;
    if (!followedProfile_) return;
    if (!rowChosen_) selectedProfile = followedProfile_;
    followedProfile_ = 0;
    UpdateRows();
}

// Called only just before OnOK, so Cancel and Close throw away names typed into the edits.
void CBmpProfileDlg::TakeNames()
{
    for (int row = 0; row < PROFILE_COUNT; ++row)
        CopyTextField(profiles[row].profileName, rows_[row].name.GetWindowText());
}

BOOL CBmpProfileDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is the control's handle for control notifications and 0 for commands from the dialog
    // manager or from PreTranslateMessage. Handled clicks fall through to CDialog::OnCommand; the
    // no-control branch returns TRUE instead.
    HWND from = reinterpret_cast<HWND>(lParam);
    if (from && from == importButton_.m_hWnd) {
        RunTransfer(&CBmpProfileDlg::OnImportProfile);
    } else if (from && from == exportButton_.m_hWnd) {
        RunTransfer(&CBmpProfileDlg::OnExportProfile);
    } else if (from && from == okButton_.m_hWnd) {
        TakeNames();
        OnOK();
    } else if (from && (from == cancelButton_.m_hWnd || from == closeButton_.m_hWnd)) {
        OnCancel();
    } else if (from) {
        for (int row = 0; row < PROFILE_COUNT; ++row) {
            Row &r = rows_[row];
            if (from != r.label.m_hWnd && from != r.end.m_hWnd && from != r.program.m_hWnd &&
                from != r.autoSwitch.m_hWnd)
                continue;
            // The focus leaves a name edit first, which selects that edit's row; the
            // clicked row is selected after it.
            SetFocus();
            selectedProfile = row + 1;
            rowChosen_ = true;
            UpdateRows();
            if (from == r.program.m_hWnd) {
                ChooseProgram(row);
            } else if (from == r.autoSwitch.m_hWnd) {
                // The toggle turns any nonzero value into 0 and 0 into 1.
                profiles[row].autoSwitch = profiles[row].autoSwitch == 0 ? 1 : 0;
                UpdateRows();
            }
            break;
        }
    } else {
        // Enter and Escape through the dialog manager (the edits do not take Enter).
        if (LOWORD(wParam) == IDCANCEL) {
            OnCancel();
        } else {
            TakeNames();
            OnOK();
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CBmpProfileDlg::ChooseProgram(int row)
{
    // Only the file name, not the full path, is stored in the record. Cancelling leaves
    // programName unchanged, but the rows are redrawn either way.
    CFileDialog chooser(TRUE, L"exe", L"*.exe", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, L"(*.exe)|*.exe||");
    if (chooser.DoModal() == IDOK) CopyTextField(profiles[row].programName, chooser.GetFileName());
    UpdateRows();
}

LRESULT CBmpProfileDlg::OnSkinEditNotify(WPARAM, LPARAM lParam)
{
    // lParam is the notifying edit's handle; an unknown handle changes no selection, and the rows
    // are still redrawn.
    HWND edit = reinterpret_cast<HWND>(lParam);
    for (int row = 0; row < PROFILE_COUNT; ++row)
        if (edit && rows_[row].name.m_hWnd == edit) {
            selectedProfile = row + 1;
            rowChosen_ = true;
        }
    UpdateRows();
    return 1;
}

BOOL CBmpProfileDlg::PreTranslateMessage(MSG *pMsg)
{
    // Enter in a name edit (multi-line, without its own return handling) is the
    // dialog's standard OK command from no control; some dialog managers would hand the
    // key to the edit, which finds no default push button here and drops it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !(::GetKeyState(VK_CONTROL) & 0x8000))
        for (const Row &r : rows_)
            if (pMsg->hwnd == r.name.m_hWnd) {
                // Sent with lParam 0, so OnCommand's no-control branch takes the names and closes
                // with OK. Ctrl+Enter is left to the edit.
                SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return TRUE;
            }
    return CDialog::PreTranslateMessage(pMsg);
}

void CBmpProfileDlg::OnPaint()
{
    // The normal picture is composed into an off-screen ARGB buffer and copied in one DrawImage.
    // Together with OnEraseBkgnd returning TRUE, the background appears in a single step. An empty
    // client area makes no buffer at all.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    Gdiplus::Bitmap buffer(client.Width(), client.Height(), PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(&buffer);
        if (images_[IMAGE_NORMAL]) {
            const Gdiplus::Rect whole(0, 0, client.Width(), client.Height());
            graphics.DrawImage(images_[IMAGE_NORMAL].get(), whole, 0, 0, client.Width(), client.Height(),
                               Gdiplus::UnitPixel);
        }
    }
    Gdiplus::Graphics screen(dc.GetSafeHdc());
    screen.DrawImage(&buffer, 0, 0, client.Width(), client.Height());
}

BOOL CBmpProfileDlg::OnEraseBkgnd(CDC *) { return TRUE; }

void CBmpProfileDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Posting a caption hit lets the user drag the captionless dialog from any point not covered
    // by a control.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

HBRUSH CBmpProfileDlg::OnCtlColor(CDC *dc, CWnd *window, UINT ctlColor)
{
    // The default brush is kept. Only the three name edits get editFont_, created once on first
    // use: 14 pixels high, medium weight, with an empty face name so the system picks a
    // Swiss-family font.
    HBRUSH brush = CDialog::OnCtlColor(dc, window, ctlColor);
    for (Row &r : rows_)
        if (window && window->m_hWnd == r.name.m_hWnd) {
            if (!editFont_)
                editFont_ = ::CreateFontW(14, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"");
            if (editFont_) dc->SelectObject(editFont_);
        }
    return brush;
}
