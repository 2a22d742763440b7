"""The monitor's about box: "about_n/o/d.png". The program writes the version, the two
link labels and the rights line in grey at x = 15 from y = 70 down, and the two links
at (85, 90) and (100, 110); the pictures leave that part plain and light. The OK
button's caption is the program's too (dark grey, light grey under the pointer,
orange while pressed), so its looks carry no text and the two lit looks are dark."""
import re
from pathlib import Path

from PIL import Image, ImageDraw

import skin_draw as kit
from skin_tables import Rect

WINDOW_SIZE = (352, 200)

OK_LOOKS = {
    "n": kit.Palette((250, 251, 252), (222, 225, 230), (150, 156, 164), None),
    "o": kit.Palette((84, 90, 100), (52, 56, 64), (28, 30, 34), None),
    "d": kit.Palette((36, 40, 46), (56, 60, 68), (16, 18, 22), None, sink=1),
}
CLOSE_LOOKS = {
    "n": kit.Palette((236, 238, 241), (222, 225, 230), (236, 238, 241), (110, 116, 124)),
    "o": kit.Palette((232, 72, 64), (196, 40, 34), (120, 20, 16), (255, 255, 255)),
    "d": kit.Palette((150, 24, 20), (180, 36, 30), (90, 10, 8), (255, 220, 220), sink=1),
}
ACCENT = (30, 128, 230)

_RECT_LINE = re.compile(r"CAboutDlg::k(\w+)Rect\s*=\s*\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\}")


def read_button_rects(path: Path):
    rects = {name.lower(): Rect(*map(int, nums)) for name, *nums in _RECT_LINE.findall(path.read_text())}
    if set(rects) != {"ok", "close"}:
        raise SystemExit(f"{path}: expected the OK and close rectangles, found {sorted(rects)}")
    return rects


def ok_tile(look, size):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    kit.draw_cap(img, OK_LOOKS[look], radius=5)
    return img


def close_tile(look, size):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    palette = CLOSE_LOOKS[look]
    face = kit.draw_cap(img, palette, radius=5)
    kit.draw_centered_text(img, "\u00d7", kit.font(13, bold=True), palette.text, box=face)
    return img


def draw_background():
    width, height = WINDOW_SIZE
    img = kit.vertical_gradient(WINDOW_SIZE, (248, 249, 250), (232, 235, 239))
    draw = ImageDraw.Draw(img)
    # Title strip with the product's name, an accent line under it.
    img.paste(kit.vertical_gradient((width, 27), (236, 238, 241), (222, 225, 230)), (0, 0))
    draw.line([(0, 27), (width, 27)], fill=ACCENT)
    draw.text((12, 14), "About", font=kit.font(11, bold=True), fill=(60, 64, 70), anchor="lm")
    # The product's mark: a small key cap and its name, above the program's texts.
    draw.rounded_rectangle((15, 36, 47, 62), radius=5, fill=(64, 69, 77), outline=(28, 30, 34))
    draw.text((31, 49), "Q9", font=kit.font(12, bold=True), fill=ACCENT, anchor="mm")
    draw.text((56, 49), "Q9 Gaming Keyboard Monitor", font=kit.font(12, bold=True), fill=(60, 64, 70), anchor="lm")
    # A thin rule above the OK button's row.
    draw.line([(15, 150), (width - 16, 150)], fill=(214, 218, 224))
    return img


def generate(out_dir, source_root):
    rects = read_button_rects(source_root / "monitor" / "about_dlg.cpp")
    sheets = kit.SkinSheets(draw_background())
    sheets.place(rects["ok"], ok_tile)
    sheets.place(rects["close"], close_tile)
    return sheets.save(Path(out_dir), "about")
