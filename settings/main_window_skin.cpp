// The main window's keyboard picture: skin loading, every button over it, and the
// three things kept up to date on it (key marks, the profile line, macro-key labels).
#include "main_window.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "app_name.h"
#include "key_button_layout.h"
#include "key_codes.h"
#include "key_names.h"
#include "language_texts.h"
#include "main_window_layout.h"

namespace {

constexpr COLORREF kProfileTextColor = 0x086413;
constexpr COLORREF kMacroLabelColor = 0x158323;
constexpr int kMacroLabelFontHeight = 12;
constexpr int kMacroLabelOffset = 12;
constexpr int kMacroLabelOrientation = 1;
// An inclusive range of 151 control ids, key positions 0..150 counted from IDC_KEYBUTTON_BASE; the
// slot table and every marks and tooltips loop cover exactly this range.
constexpr int kFirstMarkedId = IDC_KEYBUTTON_BASE;
constexpr int kLastMarkedId = IDC_KEYBUTTON_BASE + 150;

// A text field up to its first zero, at most its 260 characters.
CString FieldText(const wchar_t (&field)[TEXT_FIELD_CHARS])
{
    // The count stops at TEXT_FIELD_CHARS, so a field with no zero gives all its characters and
    // nothing past the array is read.
    size_t length = 0;
    while (length < TEXT_FIELD_CHARS && field[length]) ++length;
    return CString(field, static_cast<int>(length));
}

// Converts a control id to a key position by subtracting IDC_KEYBUTTON_BASE; macro keys are
// skipped by both the tooltips and the marks loops.
bool IsMacroKeyId(int id) { return IsMacroKeyPosition(id - IDC_KEYBUTTON_BASE); }

// Which member button carries control id `id`: the window's children with the ids
// 4000..4150 are exactly these, so the marks and tooltips find them without asking the
// window system for each id.
struct ButtonSlot {
    // NONE is what an id with no button in either layout gets; index then means nothing. For KEY
    // it indexes m_btnKeys, for MEDIA m_btnMedia.
    enum Kind { NONE, KEY, MEDIA } kind = NONE;
    int index = 0;
};
ButtonSlot SlotOfId(int id)
{
    // Built once, on the first call, as a function-local static. Media entries are written after
    // key entries, so an id found in both layouts ends up as MEDIA. Layout ids outside the range
    // are left out.
    static const auto slots = [] {
        std::array<ButtonSlot, kLastMarkedId - kFirstMarkedId + 1> table{};
        for (int i = 0; i < KEY_LAYOUT_COUNT; ++i) {
            const int id = KeyButtonLayout[i].id;
            if (id >= kFirstMarkedId && id <= kLastMarkedId) table[id - kFirstMarkedId] = {ButtonSlot::KEY, i};
        }
        for (int i = 0; i < MEDIA_BUTTON_COUNT; ++i) {
            const int id = MediaButtonLayout[i].id;
            if (id >= kFirstMarkedId && id <= kLastMarkedId) table[id - kFirstMarkedId] = {ButtonSlot::MEDIA, i};
        }
        return table;
    }();
    // An id outside the range gives a NONE slot rather than reading past the table.
    return id >= kFirstMarkedId && id <= kLastMarkedId ? slots[id - kFirstMarkedId] : ButtonSlot{};
}

}  // namespace

std::wstring SkinFolder() { return classlib::ExecutableFolder() + L"Skins\\"; }

// Builds the picture in a fixed order: the loader is made on first use, its three sheets are
// taken, the window is sized to the normal sheet, then the fixed buttons, the six key rows and the
// media buttons are created. The loader is dropped only after CreateMediaButtons, which reads from
// it. Tooltips and marks come last because both skip any button that has no window yet.
void CQ9SettingDlg::CreateSkinControls()
{
    // "bk_n.png", "bk_o.png" and "bk_d.png", decoded and converted by the loader.
    if (!m_skinLoader) m_skinLoader = std::make_unique<SkinPictureLoader>(SkinFolder());
    // These two arrays are parallel and follow the loader's sheet order: normal, over, down.
    // release() hands each picture to its raw member pointer. A sheet without a bitmap leaves its
    // CBitmap empty.
    Gdiplus::Bitmap **images[SkinPictureLoader::SHEET_COUNT] = {&m_imgNormal, &m_imgOver, &m_imgDown};
    CBitmap *sheets[SkinPictureLoader::SHEET_COUNT] = {&m_bmpNormal, &m_bmpOver, &m_bmpDown};
    for (int i = 0; i < SkinPictureLoader::SHEET_COUNT; ++i) {
        SkinPictureLoader::Sheet sheet = m_skinLoader->TakeSheet(static_cast<SkinPictureLoader::SheetIndex>(i));
        *images[i] = sheet.picture.release();
        if (sheet.bitmap) sheets[i]->Attach(sheet.bitmap);
    }
    // With no normal picture, the window is moved to a 0 by 0 size.
    const int height = m_imgNormal ? static_cast<int>(m_imgNormal->GetHeight()) : 0;
    const int width = m_imgNormal ? static_cast<int>(m_imgNormal->GetWidth()) : 0;
    MoveWindow(0, 0, width, height, TRUE);

    // The order here must match FixedButtonLayout entry by entry, because entry i gives the
    // rectangle and id for fixed[i].
    CBitmapBtn *fixed[FIXED_BUTTON_COUNT] = {&m_btnClose,      &m_btnMinimize,    &m_btnHelp,        &m_btnExit,
                                             &m_btnReset,      &m_btnResetAll,    &m_btnMacroKey[0], &m_btnMacroKey[1],
                                             &m_btnMacroKey[2], &m_btnMacroKey[3], &m_btnMacroKey[4], &m_btnProfile};
    for (int i = 0; i < FIXED_BUTTON_COUNT; ++i) {
        const SkinRect &r = FixedButtonLayout[i].rect;
        fixed[i]->CreateOnSheets(this, r.ToRect(), static_cast<UINT>(FixedButtonLayout[i].id),
                                  &m_bmpNormal, &m_bmpOver, &m_bmpDown);
    }
    // Only the colour is set here; UpdateProfileButton then fills in the four text lines and
    // repaints.
    m_btnProfile.textColor = kProfileTextColor;
    m_btnProfile.Invalidate(TRUE);
    UpdateProfileButton();

    CreateKeyRow1();
    CreateKeyRow2();
    CreateKeyRow3();
    CreateKeyRow4();
    CreateKeyRow5();
    CreateKeyRow6();
    CreateMediaButtons();
    m_skinLoader.reset();
    SetKeyTooltips();
    UpdateKeyMarks();
}

void CQ9SettingDlg::CreateKeyRow(int row)
{
    // Index i ties m_btnKeys[i] to KeyButtonLayout[i], the same pairing SlotOfId records, so the
    // marks and tooltips reach the right button.
    for (int i = 0; i < KEY_LAYOUT_COUNT; ++i) {
        const KeyButtonEntry &e = KeyButtonLayout[i];
        if (e.row != row) continue;
        m_btnKeys[i].CreateOnSheets(this, CRect(e.left, e.top, e.right, e.bottom), static_cast<UINT>(e.id), &m_bmpNormal,
                                    &m_bmpOver, &m_bmpDown);
    }
}

void CQ9SettingDlg::CreateKeyRow1() { CreateKeyRow(1); }
void CQ9SettingDlg::CreateKeyRow2() { CreateKeyRow(2); }
void CQ9SettingDlg::CreateKeyRow3() { CreateKeyRow(3); }
void CQ9SettingDlg::CreateKeyRow4() { CreateKeyRow(4); }
void CQ9SettingDlg::CreateKeyRow5() { CreateKeyRow(5); }
void CQ9SettingDlg::CreateKeyRow6() { CreateKeyRow(6); }

// This must run while m_skinLoader is still set, since it dereferences it. It is only called from
// CreateSkinControls, before the reset.
void CQ9SettingDlg::CreateMediaButtons()
{
    // Each key's three pictures and the region of its mask, decoded by the loader.
    SkinPictureLoader::Media media = m_skinLoader->TakeMedia();
    for (int i = 0; i < MEDIA_BUTTON_COUNT; ++i) {
        const MediaButtonEntry &entry = MediaButtonLayout[i];
        // media[i] pairs with MediaButtonLayout[i]. std::exchange passes the mask region to the
        // button and leaves pictures.region null. A missing normal picture gives a 0 by 0 image
        // area.
        SkinPictureLoader::MediaPictures &pictures = media[i];
        const int height = pictures.normal ? static_cast<int>(pictures.normal->GetHeight()) : 0;
        const int width = pictures.normal ? static_cast<int>(pictures.normal->GetWidth()) : 0;
        const SkinRect &r = entry.rect;
        m_btnMedia[i].CreateWithRegion(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.ToRect(),
                                       std::exchange(pictures.region, nullptr), this, static_cast<UINT>(entry.id));
        m_btnMedia[i].SetImages(pictures.normal.get(), pictures.over.get(), pictures.down.get(), 0, 0, width, height);
    }
}

// Each tooltip names the key's default assignment from DefaultKeyTable, not the current profile's.
// So a remapped key still shows its factory name.
void CQ9SettingDlg::SetKeyTooltips()
{
    for (int id = kFirstMarkedId; id <= kLastMarkedId; ++id) {
        if (IsMacroKeyId(id)) continue;
        const ButtonSlot slot = SlotOfId(id);
        CBitmapBtn *key = slot.kind == ButtonSlot::KEY ? &m_btnKeys[slot.index] : nullptr;
        CTavroBmpBtn *media = slot.kind == ButtonSlot::MEDIA ? &m_btnMedia[slot.index] : nullptr;
        CWnd *child = key ? static_cast<CWnd *>(key) : media;
        if (!child || !child->m_hWnd) continue;  // no such child
        const CString name = GetKeyName(KeyCodeToVirtualKey(DefaultKeyTable[id - IDC_KEYBUTTON_BASE]));
        if (key) key->AttachTooltip(name);
        if (media) media->AttachTooltip(name);
        child->Invalidate(TRUE);
    }
}

// A key is marked when its current code and its default code map to different virtual keys. Two
// codes that map to the same virtual key therefore count as unchanged. With no current profile,
// every mark is cleared to 0.
void CQ9SettingDlg::UpdateKeyMarks()
{
    // A block that names no profile marks nothing, so no data outside it is read.
    const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
    for (int id = kFirstMarkedId; id <= kLastMarkedId; ++id) {
        if (IsMacroKeyId(id)) continue;
        const ButtonSlot slot = SlotOfId(id);
        CWnd *child = nullptr;
        int *checked = nullptr;
        if (slot.kind == ButtonSlot::KEY) {
            child = &m_btnKeys[slot.index];
            checked = &m_btnKeys[slot.index].checked;
        } else if (slot.kind == ButtonSlot::MEDIA) {
            child = &m_btnMedia[slot.index];
            checked = &m_btnMedia[slot.index].checked;
        }
        if (!child || !child->m_hWnd) continue;
        const int position = id - IDC_KEYBUTTON_BASE;
        int marked = 0;
        if (profile)
            marked = KeyCodeToVirtualKey(profile->keyTable[position]) != KeyCodeToVirtualKey(DefaultKeyTable[position]);
        // Only a changed mark repaints its button.
        if (*checked == marked) continue;
        *checked = marked;
        child->Invalidate(TRUE);
    }
}

// kProfileNameKeys is indexed with curProfile - 1, so it is read only inside the branch where
// CurrentProfile has found a profile.
void CQ9SettingDlg::UpdateProfileButton()
{
    const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
    static const wchar_t *const kProfileNameKeys[PROFILE_COUNT] = {L"PSDPROFILENAME1", L"PSDPROFILENAME2",
                                                                   L"PSDPROFILENAME3"};
    if (profile) {
        m_btnProfile.infoText1 = GetLanguageText(L"PFROFILESELECTPAGE", kProfileNameKeys[m_settings.curProfile - 1]);
        m_btnProfile.infoText2 = FieldText(profile->profileName);
        m_btnProfile.infoText3 = FieldText(profile->programName);
        m_btnProfile.infoText4 =
            GetLanguageText(L"PFROFILESELECTPAGE", profile->autoSwitch ? L"PSDAUTOSETOPEN" : L"PSDAUTOSETCLOSE");
    } else {
        // No profile named: an empty line rather than another profile's data.
        m_btnProfile.infoText1.Empty();
        m_btnProfile.infoText2.Empty();
        m_btnProfile.infoText3.Empty();
        m_btnProfile.infoText4.Empty();
    }
    m_btnProfile.infoLineMode = 1;
    m_btnProfile.Invalidate(TRUE);
}

// Each of the MACROKEY_COUNT buttons gets its colour and font height reset, then a caption from
// the current profile's keyFuncs label. With no profile, the caption is empty.
void CQ9SettingDlg::UpdateMacroKeyLabels()
{
    const tagQ9_PROFILEINFO *profile = CurrentProfile(m_settings);
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot) {
        CBitmapBtn &key = m_btnMacroKey[slot];
        key.textColor = kMacroLabelColor;
        key.Invalidate(TRUE);
        key.fontHeight = kMacroLabelFontHeight;
        const CString label = profile ? FieldText(profile->keyFuncs[slot].label) : CString();
        key.SetCaption(label, kMacroLabelOffset, kMacroLabelOrientation, slot == 2 ? 1 : 0);  // G3 sits lower
    }
}
