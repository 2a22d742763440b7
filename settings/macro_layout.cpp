// The skin generator draws the dialog's pictures from these tables: keep one entry a line.
#include "macro_layout.h"

const SkinRect MacroButtonLayout[MACRO_BUTTON_COUNT] = {
    // {left, top, right, bottom}
    {360, 246, 441, 272},  // ok
    {443, 246, 516, 272},  // cancel
    {489, 1, 518, 25},     // close
    {298, 48, 495, 78},    // defaultkey
    {31, 70, 148, 86},     // keytab
    {151, 70, 268, 86},    // macrotab
    {97, 220, 132, 239},   // autodelay
    {218, 221, 282, 242},  // setdelay
    {301, 142, 493, 167},  // program
    {301, 95, 493, 122},   // command
    {301, 189, 493, 213},  // profile
};

const SkinRect MacroControlLayout[MACRO_CONTROL_COUNT] = {
    // {left, top, right, bottom}
    {31, 91, 268, 192},    // steplist
    {100, 202, 130, 217},  // loop
    {136, 223, 173, 239},  // delay
    {304, 96, 492, 126},   // command
    {304, 187, 492, 210},  // profile
};

const SkinTextBox MacroTextLayout[MACRO_TEXT_COUNT] = {
    // {x, y, width, height}
    {67, 31, 47, 16},    // defaultname
    {34, 91, 234, 101},  // newname
};
