// Where the main window's fixed buttons and media keys sit; the key buttons are in
// key_button_layout.h.
#pragma once
#include <windows.h>

// A rectangle in the main window's client pixels, right and bottom exclusive.
struct SkinRect {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    RECT ToRect() const { return RECT{left, top, right, bottom}; }
};

// The twelve fixed buttons, in creation order. Control id 0 means the window tells
// the button apart by its handle.
struct FixedButtonEntry {
    int id;
    SkinRect rect;
};
enum FixedButtonIndex {
    FIXED_CLOSE, FIXED_MINIMIZE, FIXED_HELP, FIXED_EXIT, FIXED_RESET, FIXED_RESETALL,
    FIXED_G1, FIXED_G2, FIXED_G3, FIXED_G4, FIXED_G5, FIXED_PROFILE,
    FIXED_BUTTON_COUNT
};
extern const FixedButtonEntry FixedButtonLayout[FIXED_BUTTON_COUNT];

// The eight media keys, in creation order: control id, the base name of their pictures
// in Skins\MediaButton, and their rectangle.
constexpr int MEDIA_BUTTON_COUNT = 8;
struct MediaButtonEntry {
    int id;
    const wchar_t *imageBase;
    SkinRect rect;
};
extern const MediaButtonEntry MediaButtonLayout[MEDIA_BUTTON_COUNT];
