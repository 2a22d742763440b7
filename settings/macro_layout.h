// Where the macro-key dialog's buttons, controls and texts sit, in its client pixels.
#pragma once
#include "main_window_layout.h"
#include "single_key_layout.h"

enum MacroButtonIndex {
    MACRO_BTN_OK, MACRO_BTN_CANCEL, MACRO_BTN_CLOSE, MACRO_BTN_DEFAULTKEY, MACRO_BTN_KEYTAB, MACRO_BTN_MACROTAB,
    MACRO_BTN_AUTODELAY, MACRO_BTN_SETDELAY, MACRO_BTN_PROGRAM, MACRO_BTN_COMMAND, MACRO_BTN_PROFILE,
    MACRO_BUTTON_COUNT
};
extern const SkinRect MacroButtonLayout[MACRO_BUTTON_COUNT];

// The step list, the two edits and the two (hidden) drop-down lists.
enum MacroControlIndex {
    MACRO_CTL_STEPLIST, MACRO_CTL_LOOP, MACRO_CTL_DELAY, MACRO_CTL_COMMAND, MACRO_CTL_PROFILE, MACRO_CONTROL_COUNT
};
extern const SkinRect MacroControlLayout[MACRO_CONTROL_COUNT];

// The default key's name, and the chosen key's name in key mode (over the step list).
enum MacroTextIndex { MACRO_TEXT_DEFAULTNAME, MACRO_TEXT_NEWNAME, MACRO_TEXT_COUNT };
extern const SkinTextBox MacroTextLayout[MACRO_TEXT_COUNT];

// Repainted after a key is captured, and after the loop count is set at start.
constexpr SkinRect MACRO_NEW_NAME_AREA = {34, 91, 268, 192};
constexpr SkinRect MACRO_LOOP_AREA = {30, 200, 170, 240};
