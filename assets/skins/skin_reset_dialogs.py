"""The reset confirmations: "Reset_n/o/d.jpg" (the current profile) and
"ResetAll_n/o/d.jpg" (all profiles). The program writes the title at (10, 5) and the
question at (65, 50) in grey; the pictures leave those places plain and light."""
import re
from pathlib import Path

from PIL import Image, ImageDraw

import skin_draw as kit
from skin_tables import Rect

WINDOW_SIZE = (305, 145)

BUTTON_LOOKS = {
    "n": kit.Palette((250, 251, 252), (222, 225, 230), (150, 156, 164), (60, 64, 70)),
    "o": kit.Palette((240, 248, 255), (206, 226, 250), (30, 128, 230), (8, 58, 130)),
    "d": kit.Palette((190, 212, 240), (214, 230, 250), (12, 60, 130), (8, 40, 100), sink=1),
}
CLOSE_LOOKS = {
    "n": kit.Palette((236, 238, 241), (222, 225, 230), (236, 238, 241), (110, 116, 124)),
    "o": kit.Palette((232, 72, 64), (196, 40, 34), (120, 20, 16), (255, 255, 255)),
    "d": kit.Palette((150, 24, 20), (180, 36, 30), (90, 10, 8), (255, 220, 220), sink=1),
}

_RECT_LINE = re.compile(r"CResetConfirmDlg::k(\w+)Rect\s*=\s*\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}")


def read_button_rects(path: Path):
    rects = {name.lower(): Rect(*map(int, nums)) for name, *nums in _RECT_LINE.findall(path.read_text())}
    if set(rects) != {"ok", "cancel", "close"}:
        raise SystemExit(f"{path}: expected the OK, Cancel and close rectangles, found {sorted(rects)}")
    return rects


def draw_button(text, looks, glyph_size=None):
    def tile(look, size):
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        palette = looks[look]
        face = kit.draw_cap(img, palette, radius=5)
        fnt = kit.font(glyph_size or 11, bold=glyph_size is not None)
        kit.draw_centered_text(img, text, fnt, palette.text, box=face)
        return img
    return tile


def draw_background(accent, profiles):
    width, height = WINDOW_SIZE
    img = kit.vertical_gradient(WINDOW_SIZE, (246, 247, 249), (228, 231, 236))
    draw = ImageDraw.Draw(img)
    # Title strip with an accent line under it.
    img.paste(kit.vertical_gradient((width, 27), (236, 238, 241), (222, 225, 230)), (0, 0))
    draw.line([(0, 27), (width, 27)], fill=accent)
    draw.rectangle((0, 0, width - 1, height - 1), outline=(150, 156, 164))
    # A circular-arrow sign left of the question, one per profile concerned.
    for i in range(profiles):
        cx, cy, r = 34 + i * 5, 68 - i * 5, 16
        draw.ellipse((cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2), fill=(255, 255, 255), outline=accent, width=2)
        draw.arc((cx - 9, cy - 9, cx + 9, cy + 9), 40, 330, fill=accent, width=3)
        draw.polygon([(cx + 8, cy - 12), (cx + 12, cy - 2), (cx + 2, cy - 4)], fill=accent)
    return img


def generate(out_dir, source_root):
    rects = read_button_rects(source_root / "settings" / "reset_dlg.cpp")
    written = []
    for stem, accent, profiles in (("Reset", (30, 128, 230), 1), ("ResetAll", (214, 108, 24), 3)):
        sheets = kit.SkinSheets(draw_background(accent, profiles))
        sheets.place(rects["ok"], draw_button("OK", BUTTON_LOOKS))
        sheets.place(rects["cancel"], draw_button("Cancel", BUTTON_LOOKS))
        sheets.place(rects["close"], draw_button("\u00d7", CLOSE_LOOKS, glyph_size=13))
        written += sheets.save(out_dir, stem, "jpg")
    return written
