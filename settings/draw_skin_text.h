// One string drawn with GDI+ in a layout rectangle, as the skinned dialogs write over
// their pictures.
#pragma once
#include <windows.h>
#include "classlib.h"

// alignment: 0 near, 1 centre, 2 far (horizontal; vertically the text starts at the
// top). colour is 0xAARRGGBB. The generic sans-serif family, regular, size in points.
void DrawSkinTextColor(HDC dc, CString text, float size, int alignment, DWORD colour, float x, float y, float width,
                       float height);

// The same in the skinned dialogs' grey (0xFF808080).
void DrawSkinText(HDC dc, CString text, float size, int alignment, float x, float y, float width, float height);
