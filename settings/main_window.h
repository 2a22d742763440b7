// The settings program's main window: a frameless modal dialog that owns the settings
// block, announces itself to the monitor, keeps the keyboard link and follows device
// and profile changes.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <dbt.h>
#include <gdiplus.h>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>
#include "bitmap_btn.h"
#include "classlib.h"
#include "key_button_layout.h"
#include "keyboard_profiles.h"
#include "main_window_layout.h"
#include "q9_records.h"
#include "shared_names.h"
#include "resource.h"
#include "skin_picture_loader.h"
#include "tavro_bmp_btn.h"

// Commands the window accepts from any sender.
constexpr UINT ID_OPEN_HELPFILE = 29184;
constexpr UINT ID_OPEN_WEBSITE = 29441;
constexpr UINT ID_OPEN_FORUM = 29442;
constexpr UINT ID_EMPTY_COMMAND = 29443;

// Posted to itself when the monitor was not found from inside a sent message: the box
// that says so comes once the message is answered.
constexpr UINT WM_SETTING_MONITORMISSING = WM_APP + 2;


// Control ids of the macro keys G1..G5 (their key-table positions + 4000).
constexpr int MACROKEY_CONTROL_IDS[5] = {4059, 4073, 4076, 4078, 4095};

// The skin folder: the executable's folder and "Skins", ending in a backslash.
std::wstring SkinFolder();

class CQ9SettingDlg : public CDialog {
public:
    explicit CQ9SettingDlg(CWnd *parent = nullptr);
    ~CQ9SettingDlg() override;

    BOOL DestroyWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG *pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

    // The keyboard switched profiles: reads it back and refreshes the picture; answers 1.
    LRESULT OnProfileChanged(WPARAM wParam = 0, LPARAM lParam = 0);
    // The picture and an open profile dialog take the block as it is now, and the monitor
    // is asked to reload it unless `reloadMonitor` is false (nothing the monitor plays
    // changed) and the keyboard is on the active profile the monitor knows.
    void ShowKeyboardProfiles(bool reloadMonitor = true);

protected:
    LRESULT OnReservedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyboardUnread(WPARAM wParam, LPARAM lParam);
    LRESULT OnMonitorMissing(WPARAM wParam, LPARAM lParam);
    BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
    // A monitor started while this window runs: register with it and read back.
    void OnMonitorStarted();
    void OnClose();
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC *dc);
    void OnPaint();
    HCURSOR OnQueryDragIcon();

    void OnOpenHelpFile();
    void OnOpenWebSite();
    void OnOpenForum();
    void OnEmptyCommand();

    // The keyboard picture.
    void CreateSkinControls();
    void UpdateKeyMarks();
    void UpdateMacroKeyLabels();
    void UpdateProfileButton();
    void CreateKeyRow1();
    void CreateKeyRow2();
    void CreateKeyRow3();
    void CreateKeyRow4();
    void CreateKeyRow5();
    void CreateKeyRow6();
    void CreateMediaButtons();
    void SetKeyTooltips();

    // The dialogs behind the buttons.
    void OnKeyButton(int keyIndex);
    void OnMacroKey(int slot, int keyIndex);
    void OnProfileMenu();
    // The profile a dialog opened now changes: the one current, as the keyboard was last
    // read; 0 when none is.
    std::uint8_t ProfileForNewDialog();
    void OnResetProfile();
    void OnResetAll();

    HDEVNOTIFY m_hDevNotify = nullptr;

    // The picture: skin images, the sheets cut from them, and the buttons over them.
    Gdiplus::Bitmap *m_imgNormal = nullptr;
    Gdiplus::Bitmap *m_imgOver = nullptr;
    Gdiplus::Bitmap *m_imgDown = nullptr;
    CBitmap m_bmpNormal;  // also the window's background
    CBitmap m_bmpOver;
    CBitmap m_bmpDown;
    CBitmapBtn m_btnClose;
    CBitmapBtn m_btnMinimize;
    CBitmapBtn m_btnHelp;
    CBitmapBtn m_btnMacroKey[MACROKEY_COUNT];
    CBitmapBtn m_btnExit;
    CBitmapBtn m_btnReset;
    CBitmapBtn m_btnResetAll;
    CBitmapBtn m_btnKeys[KEY_LAYOUT_COUNT];
    CBitmapBtn m_btnProfile;
    CTavroBmpBtn m_btnMedia[MEDIA_BUTTON_COUNT];

    tagQ9_SETTINGINFO m_settings;
    // Every change of m_settings that reaches the keyboard, and every read of it.
    KeyboardProfiles m_keyboard{m_settings};
    HICON m_hIcon = nullptr;
    CDialog *m_pActiveDialog = nullptr;  // the sub-dialog being run, if any
    class CBmpProfileDlg *m_pProfileDialog = nullptr;  // the profile dialog, while it runs

    DECLARE_MESSAGE_MAP()

private:
    void CreateKeyRow(int row);

    // Decodes the skin while the window is being made; empty once the picture is built.
    std::unique_ptr<SkinPictureLoader> m_skinLoader;
};
