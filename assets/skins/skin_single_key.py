"""The single-key dialog: "BUTTON/single_key_n/o/d.jpg". The program writes the default
key's name and the captured key's name into the two fields; the rest is picture."""
import re
from pathlib import Path

from PIL import Image, ImageDraw

import skin_draw as kit
from skin_tables import Rect

WINDOW_SIZE = (280, 196)

BUTTON_LOOKS = kit.COMMAND_LOOKS
CLOSE_LOOKS = kit.CLOSE_LOOKS
BUTTON_TEXTS = {"ok": "OK", "cancel": "Cancel", "close": "\u00d7", "default": "Default key"}

_RECT_LINE = re.compile(r"^\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}\s*,\s*//\s*(\w+)\s*$")


def read_table(path: Path, table_name, count):
    """Entries `{a, b, c, d},  // name` of one table of the dialog's layout source."""
    entries, inside = {}, False
    for line in path.read_text(encoding="utf-8").splitlines():
        if not inside:
            inside = re.search(r"\b" + table_name + r"\s*\[[^\]]*\]\s*=\s*\{", line) is not None
            continue
        if line.strip().startswith("};"):
            break
        m = _RECT_LINE.match(line)
        if m:
            entries[m.group(5)] = tuple(map(int, m.groups()[:4]))
    if len(entries) != count:
        raise ValueError(f"{path}: {table_name}: {len(entries)} entries read, {count} expected")
    return entries


def draw_button(text, looks):
    def tile(look, size):
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        palette = looks[look]
        face = kit.draw_cap(img, palette, radius=5)
        draw = ImageDraw.Draw(img)
        fnt = kit.fitting_font(draw, text, face[2] - face[0] - 6, sizes=(12, 11, 10, 9), bold=True)
        kit.draw_centered_text(img, text, fnt, palette.text, box=face)
        return img
    return tile


def draw_background(fields):
    img = kit.vertical_gradient(WINDOW_SIZE, (236, 239, 243), (214, 218, 224))
    draw = ImageDraw.Draw(img)
    width, height = WINDOW_SIZE
    title = kit.vertical_gradient((width, 22), (58, 62, 69), (36, 39, 44))
    img.paste(title, (0, 0))
    draw.text((10, 11), "Key assignment", font=kit.font(11, bold=True), fill=(220, 224, 230), anchor="lm")
    draw.rectangle((0, 0, width - 1, height - 1), outline=(36, 39, 44))
    label = kit.font(10)
    # The default key's field, with its label before it.
    x, y, w, h = fields["defaultname"]
    draw.text((12, y + h / 2), "Default:", font=label, fill=(40, 44, 50), anchor="lm")
    draw.rounded_rectangle((x - 4, y - 3, x + w, y + h + 3), radius=3, fill=(248, 250, 246), outline=(150, 160, 150))
    # The new key's field, under its instruction.
    x, y, w, h = fields["newname"]
    draw.text((12, y - 14), "Press the key to assign:", font=label, fill=(40, 44, 50), anchor="lm")
    draw.rounded_rectangle((x - 6, y - 4, x + w + 2, y + h + 2), radius=3, fill=(255, 255, 255), outline=(120, 126, 134))
    return img


def generate(out_dir, source_root):
    layout = source_root / "settings" / "single_key_layout.cpp"
    buttons = {name: Rect(*box) for name, box in read_table(layout, "SingleKeyButtonLayout", 4).items()}
    fields = read_table(layout, "SingleKeyTextLayout", 2)

    sheets = kit.SkinSheets(draw_background(fields))
    for name, rect in buttons.items():
        looks = CLOSE_LOOKS if name == "close" else BUTTON_LOOKS
        sheets.place(rect, draw_button(BUTTON_TEXTS[name], looks))
    return sheets.save(out_dir / "BUTTON", "single_key", "jpg")
