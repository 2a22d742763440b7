// The face every skinned text is drawn in.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <memory>

// The generic sans-serif family, regular, `points` in size; on a system that has none
// of the faces it stands for (a bare Wine), the sans-serif face the system maps a
// nameless Swiss font to. nullptr when neither can be made.
std::unique_ptr<Gdiplus::Font> SansSerifFont(HDC dc, float points);
