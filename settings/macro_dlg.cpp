/*
 * Runs the modal editor for one macro key's record. OnInitDialog lays out the skinned controls,
 * loads the hook library, starts its capture, and decodes the record's stored macro into
 * m_macroList. The mode buttons set funcMode and call UpdateControls, which resets the controls of
 * every mode and then shows only those of the chosen one; in macro mode FillStepList copies
 * m_macroList into the step list, and from then on the step list is the macro being edited. OK
 * stops the capture before SaveRecord rebuilds the record's macro area and label from the step
 * list, while cancel and close only stop the capture. Keys reach the dialog only as
 * WM_HOOK_KEYEVENT, so PreTranslateMessage and OnSetFocus keep keyboard messages from closing the
 * dialog or moving the focus.
 */
#include "macro_dlg.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "app_name.h"
#include "draw_skin_text.h"
#include "skin_images.h"
#include "key_names.h"
#include "macro_ids.h"
#include "macro_layout.h"
#include "message_texts.h"
#include "text_lists.h"
#include "window_canvas.h"

namespace {

constexpr float kNameSize = 9.0f;  // points
constexpr DWORD kNameColour = 0xFF0F6608;
constexpr int kAlignNear = 0;
constexpr COLORREF kCaptionColour = 0x158323;
constexpr int kCaptionFontHeight = 12;
constexpr int kCaptionOffset = 9;
constexpr int kHorizontal = 0;
constexpr COLORREF kListSelBackColour = 0x282828;
constexpr COLORREF kListTextColour = 0x07932A;
constexpr COLORREF kListSelTextColour = 0x147EA9;
// Character limits passed to EM_LIMITTEXT: they bound how many digits can be typed, while
// KeepEditWithin bounds the value itself.
constexpr int kLoopEditChars = 5;
constexpr int kDelayEditChars = 4;


// A drop-down list's window height is its field and its opened list together. The
// field's own rectangle leaves no room for the list, which would open less than one
// entry high: the window also takes the height of every entry.
void PlaceDropDown(CComboBox &combo, const SkinRect &field)
{
    // With wParam 0, CB_GETITEMHEIGHT gives the height of the list's entries rather than the
    // selection field; a negative CB_ERR gives no extra height. Example: 14 entries of 16 pixels
    // and a 1-pixel border add 14*16+2 = 226 pixels to the field's height.
    const int itemHeight = static_cast<int>(combo.SendMessage(CB_GETITEMHEIGHT, 0, 0));
    const int listHeight = itemHeight > 0 ? itemHeight * combo.GetCount() + 2 * ::GetSystemMetrics(SM_CYBORDER) : 0;
    combo.MoveWindow(field.left, field.top, field.width(), field.height() + listHeight);
}

// A stored index can come from a foreign registry value or profile file. A command
// outside the table plays nothing, so it is shown without a name; a profile outside
// 1..3 switches to profile 1, so it is shown as profile 1.
CString CommandName(int index)
{
    // Example: with 14 names loaded, index 14 or -1 gives an empty caption in UpdateControls and
    // an empty label in SaveRecord.
    return index >= 0 && index < AidCommandNames.GetSize() ? AidCommandNames[index] : CString();
}
CString ProfileName(int index)
{
    // With no names loaded there is no entry 0 to fall back on, so the result is empty.
    if (ProfileNames.IsEmpty()) return CString();
    // Example: with three names, index 5 shows ProfileNames[0].
    return index >= 0 && index < ProfileNames.GetSize() ? ProfileNames[index] : ProfileNames[0];
}

// A record's text field as the registry value or a profile file gave it, where nothing
// guarantees the terminating zero: read only within the field.
CString FieldText(const wchar_t (&field)[TEXT_FIELD_CHARS])
{
    // wcsnlen stops at the first zero or after TEXT_FIELD_CHARS characters, so a field filled to
    // its end gives all its characters without reading past it.
    return CString(field, static_cast<int>(::wcsnlen(field, TEXT_FIELD_CHARS)));
}

}  // namespace

// Clicks on the skinned buttons are not routed here: the OnCommand override compares the sending
// window with each button instead.
BEGIN_MESSAGE_MAP(CMacroDlg, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_HOOK_KEYEVENT, OnHookKeyEvent)
    ON_CONTROL(EN_CHANGE, IDC_MACRO_LOOP, OnEnChangeLoopCount)
    ON_CONTROL(CBN_SELCHANGE, IDC_MACRO_COMMAND, OnCbnSelchangeCommand)
    ON_CONTROL(CBN_SELCHANGE, IDC_MACRO_PROFILE, OnCbnSelchangeProfile)
    ON_CONTROL(EN_CHANGE, IDC_MACRO_DELAY, OnEnChangeDelay)
END_MESSAGE_MAP()

CMacroDlg::CMacroDlg(tagQ9_KEYFUNCINFO keyFunc, CWnd *parent) : CDialog(IDD_MACRO_DIALOG, parent), m_keyFunc(keyFunc)
{
}

// Calling ReleaseHookLibrary again after OK or cancel does nothing more, because those earlier
// calls left the library handle and every entry point null.
CMacroDlg::~CMacroDlg()
{
    ReleaseHookLibrary();
    // The controls go before the step list's elements and the sheets they draw from.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_macroList.RemoveAll();
    delete m_imgNormal;
    delete m_imgOver;
    delete m_imgDown;
    delete m_imgHidden;
}

LRESULT CMacroDlg::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CDialog::DefWindowProc(message, wParam, lParam);
}

// Called once, from OnInitDialog, before InitLayout moves, sizes and fills these controls.
void CMacroDlg::DoDataExchange()
{
    m_editLoop.SubclassDlgItem(IDC_MACRO_LOOP, this);
    m_editDelay.SubclassDlgItem(IDC_MACRO_DELAY, this);
    m_comboCommand.SubclassDlgItem(IDC_MACRO_COMMAND, this);
    m_comboProfile.SubclassDlgItem(IDC_MACRO_PROFILE, this);
}

BOOL CMacroDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    DoDataExchange();
    InitLayout();
    // Without the library, or without an export, the matching pointer stays null and that step is
    // skipped, so the dialog opens without capture.
    LoadHookLibrary();
    if (m_pfnInstallHook) m_pfnInstallHook(m_hWnd);
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(1);
    // Decoding comes before UpdateControls, which reads m_macroList: a key-mode record with stored
    // steps opens as a macro, and FillStepList copies these steps into the list.
    DecodeMacroSteps(m_keyFunc.devMacro, m_macroList);
    UpdateControls();
    CString loop;
    // Written after UpdateControls, which resets the loop edit to 1.
    loop.Format(L"%d", DecodedLoopCount(m_keyFunc.devMacro));
    m_editLoop.SetWindowText(loop);
    InvalidateArea(MACRO_LOOP_AREA);
    // The focus stays on the dialog itself: in an edit, the first keys typed would change
    // the loop count instead of being recorded.
    SetFocus();
    // FALSE tells the dialog manager the focus has already been placed, so it does not move it to
    // the first control.
    return FALSE;
}

void CMacroDlg::InitLayout()
{
    const std::wstring folder = classlib::ExecutableFolder();
    const wchar_t *const names[4] = {L"Macro_n.JPG", L"Macro_o.JPG", L"Macro_d.JPG", L"bk_hide.jpg"};
    Gdiplus::Bitmap **images[4] = {&m_imgNormal, &m_imgOver, &m_imgDown, &m_imgHidden};
    for (int i = 0; i < 4; ++i) {
        CString path;
        path.Format(L"%sSkins\\MACRO\\%s", folder.c_str(), names[i]);
        *images[i] = LoadSkinPicture(path);
    }
    AttachSkinSheet(m_imgNormal, m_bmpNormal);
    AttachSkinSheet(m_imgOver, m_bmpOver);
    AttachSkinSheet(m_imgDown, m_bmpDown);

    // Without the normal picture both sizes are 0, and the window is moved to the screen's centre
    // with no size.
    const int width = m_imgNormal ? static_cast<int>(m_imgNormal->GetWidth()) : 0;
    const int height = m_imgNormal ? static_cast<int>(m_imgNormal->GetHeight()) : 0;
    MoveWindow((::GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2,
               width, height, TRUE);

    // Every button is created on the same three attached sheets, at its rectangle from
    // MacroButtonLayout.
    auto button = [this](CBitmapBtn &b, MacroButtonIndex index) {
        b.CreateOnSheets(this, MacroButtonLayout[index].ToRect(), 0, &m_bmpNormal, &m_bmpOver, &m_bmpDown);
    };
    button(m_btnOK, MACRO_BTN_OK);

    // LBS_OWNERDRAWVARIABLE makes the list measure and draw each entry itself; LBS_NOTIFY lets it
    // report selection changes.
    m_stepList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                      MacroControlLayout[MACRO_CTL_STEPLIST].ToRect(), this, IDC_MACRO_STEPLIST);
    m_stepList.selBackColor = kListSelBackColour;
    m_stepList.Invalidate(TRUE);
    m_stepList.backBrush.CreateSolidBrush(RGB(0, 0, 0));
    m_stepList.Invalidate(TRUE);
    m_stepList.textColor = kListTextColour;
    m_stepList.Invalidate(TRUE);
    m_stepList.selTextColor = kListSelTextColour;
    m_stepList.Invalidate(TRUE);

    button(m_btnCancel, MACRO_BTN_CANCEL);
    button(m_btnClose, MACRO_BTN_CLOSE);
    button(m_btnDefaultKey, MACRO_BTN_DEFAULTKEY);
    button(m_btnKeyTab, MACRO_BTN_KEYTAB);
    button(m_btnMacroTab, MACRO_BTN_MACROTAB);
    button(m_btnAutoDelay, MACRO_BTN_AUTODELAY);
    // Auto-delay and set-delay are created hidden; UpdateControls shows them only in macro mode,
    // and OnHookKeyEvent reads auto-delay's checked state to decide whether pauses become delay
    // items.
    m_btnAutoDelay.sheetOver = &m_bmpNormal;  // the box does not light up under the pointer
    m_btnAutoDelay.toggleMode = 1;
    m_btnAutoDelay.EnableWindow(TRUE);
    m_btnAutoDelay.ShowWindow(SW_HIDE);
    button(m_btnSetDelay, MACRO_BTN_SETDELAY);
    m_btnSetDelay.EnableWindow(TRUE);
    m_btnSetDelay.ShowWindow(SW_HIDE);
    button(m_btnProgram, MACRO_BTN_PROGRAM);
    button(m_btnCommand, MACRO_BTN_COMMAND);

    auto place = [](CWnd &control, const SkinRect &r) { control.MoveWindow(r.left, r.top, r.width(), r.height()); };
    // The entries are added before PlaceDropDown, which sizes the opened list from GetCount.
    for (const CString &name : AidCommandNames) m_comboCommand.AddString(name);
    PlaceDropDown(m_comboCommand, MacroControlLayout[MACRO_CTL_COMMAND]);
    button(m_btnProfile, MACRO_BTN_PROFILE);
    for (const CString &name : ProfileNames) m_comboProfile.AddString(name);
    PlaceDropDown(m_comboProfile, MacroControlLayout[MACRO_CTL_PROFILE]);

    place(m_editLoop, MacroControlLayout[MACRO_CTL_LOOP]);
    m_editLoop.SendMessage(EM_LIMITTEXT, kLoopEditChars);
    // Both edits start at 1; SetWindowText raises EN_CHANGE, which runs KeepEditWithin on the new
    // text.
    m_editLoop.SetWindowText(L"1");
    m_editLoop.EnableWindow(TRUE);
    place(m_editDelay, MacroControlLayout[MACRO_CTL_DELAY]);
    m_editDelay.SendMessage(EM_LIMITTEXT, kDelayEditChars);
    m_editDelay.SetWindowText(L"1");
    m_editDelay.EnableWindow(TRUE);
}

// Returns TRUE in every case; callers test the individual entry points instead.
BOOL CMacroDlg::LoadHookLibrary()
{
    m_hHookLib = ::LoadLibraryW((classlib::ExecutableFolder() + L"Hookwell.dll").c_str());
    if (!m_hHookLib) return TRUE;  // no capture and no recording; the dialog still works
    // Each export is looked up on its own, so one missing name leaves only that pointer null.
    m_pfnInstallHook = HookwellExport<InstallHookProc>(m_hHookLib, "installhook");
    m_pfnRemoveHook = HookwellExport<RemoveHookProc>(m_hHookLib, "removehook");
    m_pfnSetHookStatus = HookwellExport<SetHookStatusProc>(m_hHookLib, "SetHookStatus");
    return TRUE;
}

void CMacroDlg::ReleaseHookLibrary()
{
    // Capture is switched off and the hook removed before the library is freed, because the entry
    // points run code that lives in the library.
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(0);
    if (m_pfnRemoveHook) m_pfnRemoveHook();
    if (m_hHookLib) ::FreeLibrary(m_hHookLib);
    m_hHookLib = nullptr;
    // The entry points died with the library.
    m_pfnInstallHook = nullptr;
    m_pfnRemoveHook = nullptr;
    m_pfnSetHookStatus = nullptr;
}

BOOL CMacroDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For control notifications lParam is the sending control's window; menu and accelerator
    // commands carry 0 and go straight to CDialog.
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (sender) {
        if (sender == m_btnSetDelay.m_hWnd) {
            OnSetDelay();
        } else if (sender == m_btnProgram.m_hWnd) {
            OnBrowseProgram();
        } else if (sender == m_btnCommand.m_hWnd) {
            OnBasicCommand();
        } else if (sender == m_btnProfile.m_hWnd) {
            OnSwitchProfile();
        } else if (sender == m_btnOK.m_hWnd) {
            // The capture stops before the record is written and OnOK ends the dialog; returning
            // TRUE keeps this click from CDialog::OnCommand.
            ReleaseHookLibrary();
            SaveRecord();
            OnOK();
            return TRUE;
        } else if (sender == m_btnCancel.m_hWnd || sender == m_btnClose.m_hWnd) {
            // Cancel and close write nothing through SaveRecord; m_keyFunc may still hold mode
            // changes, but the caller reads it only after OK.
            ReleaseHookLibrary();
            OnCancel();
        } else if (sender == m_btnMacroTab.m_hWnd) {
            OnMacroTab();
        } else if (sender == m_btnDefaultKey.m_hWnd) {
            OnDefaultKey();
        } else if (sender == m_btnKeyTab.m_hWnd) {
            OnKeyTab();
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CMacroDlg::OnKeyTab()
{
    // Emptying the list matters: UpdateControls turns key mode back into macro mode while
    // m_macroList holds steps.
    m_macroList.RemoveAll();
    m_keyFunc.funcMode = MACROKEY_MODE_KEY;
    UpdateControls();
}

void CMacroDlg::OnDefaultKey()
{
    m_macroList.RemoveAll();
    // A new key equal to the default means no other key: SaveRecord then writes an empty label,
    // and OnPaint draws no name for it.
    m_newKey = m_defaultKey;
    m_keyFunc.funcMode = MACROKEY_MODE_KEY;
    UpdateControls();
}

void CMacroDlg::OnMacroTab()
{
    m_macroList.RemoveAll();
    m_keyFunc.funcMode = MACROKEY_MODE_MACRO;
    UpdateControls();
}

void CMacroDlg::OnBasicCommand()
{
    // The list opens for the user's choice; OnCbnSelchangeCommand then stores the index and sets
    // the caption.
    m_comboCommand.ShowDropDown(TRUE);
    m_macroList.RemoveAll();
    m_keyFunc.funcMode = MACROKEY_MODE_COMMAND;
    UpdateControls();
}

void CMacroDlg::OnBrowseProgram()
{
    CFileDialog chooser(TRUE, nullptr, L"*.exe;*.lnk", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, L"(*.exe;*.lnk)|*.exe;*.lnk||",
                        nullptr);
    if (!ChooseProgramFile(chooser)) return;
    // ProgramFitsRecord has already refused a name or path that would not fit these fields.
    CopyTextField(m_keyFunc.programFile, chooser.GetFileName());
    CopyTextField(m_keyFunc.programPath, chooser.GetPathName());
    m_keyFunc.funcMode = MACROKEY_MODE_RUNPROGRAM;
    UpdateControls();
}

BOOL CMacroDlg::ChooseProgramFile(CFileDialog &chooser)
{
    // Keys typed into the file dialog are neither the key to send nor steps of the macro.
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(0);
    INT_PTR result = chooser.DoModal();
    // A path that does not fit is handled like a cancel, so the record and its mode stay
    // unchanged.
    if (result == IDOK && !ProgramFitsRecord(chooser)) result = IDCANCEL;
    // Capture resumes whether the user chose a file or cancelled.
    if (m_pfnSetHookStatus) m_pfnSetHookStatus(1);
    return result == IDOK;
}

// The test is strict so the terminating zero fits too. Example: with a field of 8 characters, a
// 7-character path is accepted and an 8-character path is refused.
BOOL CMacroDlg::ProgramFitsRecord(const CFileDialog &chooser)
{
    // A path cut to the record's field would run nothing: the choice is refused whole.
    if (chooser.GetPathName().size() < TEXT_FIELD_CHARS && chooser.GetFileName().size() < TEXT_FIELD_CHARS)
        return TRUE;
    MessageBox(GetMessageText(L"PROGRAMFILE", L"PATHTOOLONG").c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CMacroDlg::OnSwitchProfile()
{
    m_comboProfile.ShowDropDown(TRUE);
    m_macroList.RemoveAll();
    m_keyFunc.funcMode = MACROKEY_MODE_PROFILE;
    UpdateControls();
}

void CMacroDlg::SetChoiceCaption(CBitmapBtn &button, const CString &text, int offsetY)
{
    button.SetCaption(text, kCaptionOffset, kHorizontal, offsetY);
}

// The index is stored even when it is CB_ERR (-1); CommandName then gives an empty caption in
// UpdateControls and an empty label in SaveRecord.
void CMacroDlg::OnCbnSelchangeCommand()
{
    const int selection = m_comboCommand.GetCurSel();
    m_keyFunc.commandIndex = selection;
    if (selection == CB_ERR) return;
    m_btnCommand.textColor = kCaptionColour;
    m_btnCommand.fontHeight = kCaptionFontHeight;
    CString text;
    m_comboCommand.GetLBText(selection, text);
    SetChoiceCaption(m_btnCommand, text, 1);
}

// Same steps as the command list: a CB_ERR index is kept, and ProfileName later shows it as
// profile 1.
void CMacroDlg::OnCbnSelchangeProfile()
{
    const int selection = m_comboProfile.GetCurSel();
    m_keyFunc.profileIndex = selection;
    if (selection == CB_ERR) return;
    m_btnProfile.textColor = kCaptionColour;
    m_btnProfile.fontHeight = kCaptionFontHeight;
    CString text;
    m_comboProfile.GetLBText(selection, text);
    SetChoiceCaption(m_btnProfile, text, 1);
}

// Empties the step list on every call, so any unsaved edits to it are lost on a mode change, and
// macro mode refills it from m_macroList.
void CMacroDlg::UpdateControls()
{
    // Captions are cleared while each button keeps its own offset and orientation.
    for (CBitmapBtn *b : {&m_btnProfile, &m_btnProgram, &m_btnCommand}) {
        b->textColor = kCaptionColour;
        b->fontHeight = kCaptionFontHeight;
        b->SetCaption(L"", b->textOffset, b->textOrientation, b->textOffsetY);
    }
    m_btnProgram.AttachTooltip(L"");

    for (CBitmapBtn *tab : {&m_btnKeyTab, &m_btnMacroTab}) {
        if (!tab->checked) continue;
        tab->checked = 0;
        tab->Invalidate(TRUE);
    }

    // The loop edit returns to 1 here; OnInitDialog writes the decoded count after its call.
    m_editLoop.SetWindowText(L"1");
    m_editLoop.ShowWindow(SW_HIDE);
    m_btnSetDelay.ShowWindow(SW_HIDE);
    m_editDelay.ShowWindow(SW_HIDE);
    if (m_btnAutoDelay.checked) {
        m_btnAutoDelay.checked = 0;
        m_btnAutoDelay.Invalidate(TRUE);
    }
    m_btnAutoDelay.ShowWindow(SW_HIDE);

    m_stepList.ResetItems();

    // A key that plays a macro on the keyboard opens as a macro, whatever its record says.
    if (m_keyFunc.funcMode == MACROKEY_MODE_KEY && !m_macroList.IsEmpty()) m_keyFunc.funcMode = MACROKEY_MODE_MACRO;

    // An unknown funcMode checks no tab, shows no caption and leaves the macro controls hidden.
    switch (m_keyFunc.funcMode) {
    case MACROKEY_MODE_KEY:
        m_btnKeyTab.checked = 1;
        m_btnKeyTab.Invalidate(TRUE);
        break;
    case MACROKEY_MODE_MACRO:
        m_btnMacroTab.checked = 1;
        m_btnMacroTab.Invalidate(TRUE);
        m_editLoop.ShowWindow(SW_SHOW);
        m_btnSetDelay.ShowWindow(SW_SHOW);
        m_editDelay.ShowWindow(SW_SHOW);
        m_btnAutoDelay.ShowWindow(SW_SHOW);
        FillStepList();
        break;
    case MACROKEY_MODE_COMMAND:
        SetChoiceCaption(m_btnCommand, CommandName(m_keyFunc.commandIndex), 1);
        break;
    case MACROKEY_MODE_RUNPROGRAM:
        m_btnProgram.AttachTooltip(FieldText(m_keyFunc.programPath).c_str());
        SetChoiceCaption(m_btnProgram, FieldText(m_keyFunc.programFile), 0);
        break;
    case MACROKEY_MODE_PROFILE:
        SetChoiceCaption(m_btnProfile, ProfileName(m_keyFunc.profileIndex), 1);
        break;
    default:
        break;
    }
    // The full invalidation also makes OnPaint show or hide the step list for the new mode.
    Invalidate(TRUE);
}

void CMacroDlg::SaveRecord()
{
    m_label.Empty();
    // The macro area is zeroed first, so every mode except macro mode stores an empty macro area.
    std::memset(&m_keyFunc.devMacro, 0, sizeof m_keyFunc.devMacro);
    switch (m_keyFunc.funcMode) {
    case MACROKEY_MODE_KEY:
        // A key-mode record keeps an empty label when the default key is kept.
        if (m_newKey != m_defaultKey) m_label = CString(GetKeyName(m_newKey));
        break;
    case MACROKEY_MODE_MACRO: {
        m_newKey = m_defaultKey;
        // The list is the edited macro: its delay items set the pause of the step before them.
        m_macroList.RemoveAll();
        // Example: the entries press A, delay 5, release A give two steps, A pressed with pause 5
        // and A released with pause 0. A delay entry before any key entry has no step to attach to
        // and is dropped.
        for (POSITION pos = m_stepList.items.GetHeadPosition(); pos;) {
            const tag_ListBoxExITEM &item = m_stepList.items.GetNext(pos);
            if (item.type == MACRO_ITEM_PRESS || item.type == MACRO_ITEM_RELEASE) {
                tagQ9_MACROINFO element;
                // A key entry's data holds the step's bytes as StepData stored them; memcpy copies
                // them back into a step.
                std::memcpy(&element, &item.data, sizeof element);
                m_macroList.AddTail(element);
            } else if (item.type == MACRO_ITEM_DELAY && !m_macroList.IsEmpty()) {
                // A delay entry keeps its pause in the high 16 bits of its data.
                m_macroList.GetTail().delay = static_cast<std::uint16_t>(item.data >> 16);
            }
        }
        // The loop count is read from the edit, whose value KeepEditWithin has held within
        // 0..MACRO_MAX_LOOP.
        EncodeMacroSteps(EditValue(m_editLoop), m_macroList, m_keyFunc.devMacro);
        m_label = MacroStepsLabel(m_macroList);
        break;
    }
    case MACROKEY_MODE_COMMAND:
        m_newKey = m_defaultKey;
        m_label = CommandName(m_keyFunc.commandIndex);
        break;
    case MACROKEY_MODE_RUNPROGRAM:
        m_newKey = m_defaultKey;
        m_label = FieldText(m_keyFunc.programFile);
        break;
    case MACROKEY_MODE_PROFILE:
        m_newKey = m_defaultKey;
        m_label = ProfileName(m_keyFunc.profileIndex);
        break;
    default:
        break;
    }
    CopyTextField(m_keyFunc.label, m_label);
    // Both lists are emptied after use; the caller reads only m_keyFunc and m_newKey.
    m_macroList.RemoveAll();
    m_stepList.ResetItems();
}

BOOL CMacroDlg::PreTranslateMessage(MSG *pMsg)
{
    // Keys reach the dialog only through the hook library: none may confirm, cancel or
    // close it, or click a button.
    const UINT message = pMsg->message;
    if ((message == WM_KEYDOWN || message == WM_KEYUP) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_SPACE ||
         pMsg->wParam == VK_CANCEL))
        return TRUE;
    // The system uses the low four bits of a WM_SYSCOMMAND wParam, so the command is compared
    // after masking with 0xFFF0; the message is also turned into WM_NULL.
    if (message == WM_SYSCOMMAND && (pMsg->wParam & 0xFFF0) == SC_CLOSE) {
        pMsg->message = WM_NULL;
        return TRUE;
    }
    // The step list posts its selection notice to this dialog, and it is dropped here.
    if (message == WM_LISTBOXEX_SELCHANGE && pMsg->hwnd == m_hWnd) return TRUE;
    // Outside the edits the keys are recorded: the dialog manager may not move the focus
    // into an edit with them, where the next keys would no longer be recorded.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && IsNavigationKey(pMsg->wParam) && !EditHasFocus())
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CMacroDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Posting a caption press lets the user drag the captionless window from any spot of its
    // background; it is handled after this handler returns.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, point.ToLParam());
    CDialog::OnLButtonDown(flags, point);
}

BOOL CMacroDlg::OnEraseBkgnd(CDC *) { return TRUE; }  // the paint covers the whole window

// The dialog manager would pass the focus on to the first edit; it stays on the dialog,
// whose keys the hook library reports.
void CMacroDlg::OnSetFocus(CWnd *) {}

void CMacroDlg::OnPaint()
{
    CPaintDC paint(this);
    const bool macroMode = m_keyFunc.funcMode == MACROKEY_MODE_MACRO;
    WindowCanvas canvas(*this, paint);
    // Macro mode and the other modes draw different backgrounds.
    canvas.DrawBackground(macroMode ? m_imgNormal : m_imgHidden);
    const SkinTextBox &d = MacroTextLayout[MACRO_TEXT_DEFAULTNAME];
    DrawSkinTextColor(canvas.hdc(), CString(GetKeyName(m_defaultKey)), kNameSize, kAlignNear, kNameColour,
                      static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.width),
                      static_cast<float>(d.height));
    if (macroMode) {
        // The step list's visibility follows the mode at each paint, so the invalidation at the
        // end of UpdateControls is what shows or hides it.
        m_stepList.ShowWindow(SW_SHOWNORMAL);
    } else {
        m_stepList.ShowWindow(SW_HIDE);
        const SkinTextBox &n = MacroTextLayout[MACRO_TEXT_NEWNAME];
        // A new key equal to the default is drawn without a name.
        const CString name = m_newKey == m_defaultKey ? CString(L"    ") : CString(GetKeyName(m_newKey));
        DrawSkinTextColor(canvas.hdc(), name, kNameSize, kAlignNear, kNameColour, static_cast<float>(n.x),
                          static_cast<float>(n.y), static_cast<float>(n.width), static_cast<float>(n.height));
    }
    canvas.Present();
}

void CMacroDlg::InvalidateArea(const SkinRect &area)
{
    const CRect r = area.ToRect();
    InvalidateRect(&r, TRUE);
}
