// The skin generator (assets/skins/generate_skins.py) reads these tables too: keep one
// entry per line in the forms below, with the button's name in the comment.
#include "main_window_layout.h"

const FixedButtonEntry FixedButtonLayout[FIXED_BUTTON_COUNT] = {
    // id, {left, top, right, bottom}
    {0, {700, 1, 736, 25}},       // close
    {0, {680, 9, 696, 25}},       // minimize
    {0, {650, 9, 666, 25}},       // help
    {0, {628, 394, 716, 423}},    // exit
    {0, {60, 395, 206, 425}},     // reset
    {0, {209, 395, 354, 425}},    // resetall
    {4059, {73, 106, 155, 130}},  // G1
    {4073, {73, 155, 155, 180}},  // G2
    {4076, {73, 200, 155, 228}},  // G3
    {4078, {73, 250, 155, 279}},  // G4
    {4095, {73, 300, 155, 329}},  // G5
    {0, {203, 353, 701, 381}},    // profile
};

const MediaButtonEntry MediaButtonLayout[MEDIA_BUTTON_COUNT] = {
    // id, image base name, {left, top, right, bottom}
    {4140, L"mediastop", {298, 117, 332, 141}},   // stop
    {4116, L"mediapause", {317, 115, 353, 142}},  // playpause
    {4126, L"mediaprev", {336, 114, 374, 144}},   // prev
    {4125, L"mediaNext", {355, 112, 395, 144}},   // next
    {4134, L"mediaMute", {547, 111, 583, 144}},   // mute
    {4127, L"mediamusic", {567, 113, 602, 143}},  // music
    {4142, L"mediahome", {587, 115, 620, 142}},   // home
    {4128, L"mediaemail", {608, 118, 639, 142}},  // mail
};
