"""The macro-key dialog: "MACRO/Macro_n/o/d.JPG", the dialog in its macro mode in three
looks, and "MACRO/bk_hide.jpg", its background in the other modes, without the loop
count, the auto-delay box, the delay and the set-delay button. The program writes the
default key's name, the chosen key's name and the captions of the command, program and
profile buttons; every other word is picture."""
from PIL import Image, ImageDraw

import skin_draw as kit
from skin_single_key import read_table
from skin_tables import Rect

BUTTON_LOOKS = kit.COMMAND_LOOKS
CLOSE_LOOKS = kit.CLOSE_LOOKS
BUTTON_TEXTS = {"ok": "OK", "cancel": "Cancel", "close": "\u00d7", "defaultkey": "Default key",
                "setdelay": "Set delay"}
TAB_TEXTS = {"keytab": "Key", "macrotab": "Macro"}
# The buttons whose caption the program writes: a field with a mark at its right end.
CHOICE_MARKS = {"command": "\u25be", "profile": "\u25be", "program": "\u2026"}
CHOICE_LABELS = {"command": "Basic command", "program": "Run program", "profile": "Switch profile"}
# Shown only in macro mode.
MACRO_ONLY = ("autodelay", "setdelay")

WINDOW_SIZE = (520, 280)
BACK_TOP, BACK_BOTTOM = (46, 50, 57), (26, 28, 32)
LABEL = (196, 202, 210)
HINT = (140, 146, 154)
FIELD = (228, 236, 224)
FIELD_EDGE = (120, 150, 116)

# Looks of a tab: selected is the pressed look, which the program shows for the open tab.
TAB_LOOKS = {
    "n": kit.Palette((74, 79, 88), (56, 60, 67), (24, 26, 30), (200, 204, 210)),
    "o": kit.Palette((70, 150, 235), (36, 110, 200), (16, 60, 120), (255, 255, 255)),
    "d": kit.Palette((44, 130, 52), (28, 96, 34), (12, 50, 16), (236, 250, 236)),
}
CHOICE_LOOKS = {
    "n": kit.Palette((20, 22, 25), (12, 13, 15), (84, 90, 98), (150, 156, 164)),
    "o": kit.Palette((22, 32, 44), (14, 22, 32), (70, 150, 235), (180, 210, 250)),
    "d": kit.Palette((10, 28, 12), (8, 20, 9), (40, 130, 52), (120, 200, 130), sink=1),
}


def draw_button(text, looks, sizes=(12, 11, 10, 9)):
    def tile(look, size):
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        palette = looks[look]
        face = kit.draw_cap(img, palette, radius=4)
        draw = ImageDraw.Draw(img)
        fnt = kit.fitting_font(draw, text, face[2] - face[0] - 4, sizes=sizes, bold=True)
        kit.draw_centered_text(img, text, fnt, palette.text, box=face)
        return img
    return tile


def draw_choice(mark):
    """A dark field the program writes its caption into from the left, a mark at the right."""
    def tile(look, size):
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        palette = CHOICE_LOOKS[look]
        face = kit.draw_cap(img, palette, radius=3)
        draw = ImageDraw.Draw(img)
        right = face[2] - 4
        draw.line([(right - 18, face[1] + 3), (right - 18, face[3] - 4)], fill=palette.edge)
        draw.text((right - 9, (face[1] + face[3]) / 2), mark, font=kit.font(12, bold=True), fill=palette.text,
                  anchor="mm")
        return img
    return tile


def draw_toggle(look, size):
    """The auto-delay box: off in the normal look, ticked in the pressed (switched-on) one."""
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    width, height = size
    on = look == "d"
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((1, 1, width - 2, height - 2), radius=8,
                           fill=(40, 140, 52) if on else (70, 74, 82), outline=(18, 20, 22))
    knob = height - 6
    x = width - 4 - knob if on else 3
    draw.ellipse((x, 3, x + knob, 3 + knob), fill=(236, 240, 244), outline=(30, 32, 36))
    return img


def field(draw, box, fill=FIELD, outline=FIELD_EDGE, radius=3):
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline)


def draw_background(controls, texts, buttons, macro_mode):
    img = kit.vertical_gradient(WINDOW_SIZE, BACK_TOP, BACK_BOTTOM)
    draw = ImageDraw.Draw(img)
    width, height = WINDOW_SIZE
    title = kit.vertical_gradient((width, 26), (64, 70, 80), (38, 41, 47))
    img.paste(title, (0, 0))
    draw.text((12, 13), "Macro key", font=kit.font(12, bold=True), fill=(226, 230, 236), anchor="lm")
    draw.rectangle((0, 0, width - 1, height - 1), outline=(12, 13, 15))
    label = kit.font(10)

    # The key's default, before its field.
    x, y, w, h = texts["defaultname"]
    draw.text((12, y + h / 2), "Default:", font=label, fill=LABEL, anchor="lm")
    field(draw, (x - 3, y - 2, x + w + 2, y + h + 1))

    # The step list in macro mode; the chosen key's field in key mode.
    steps = controls["steplist"]
    if macro_mode:
        draw.rectangle((steps.left - 2, steps.top - 2, steps.right + 1, steps.bottom + 1), fill=(0, 0, 0),
                       outline=(84, 90, 98))
    else:
        field(draw, (steps.left - 2, steps.top - 2, steps.right + 1, steps.bottom + 1))
        draw.text(((steps.left + steps.right) / 2, steps.bottom - 10), "Press the key the macro key sends",
                  font=kit.font(9), fill=(110, 124, 108), anchor="mm")

    # The right-hand choices, each under its label.
    for name, text in CHOICE_LABELS.items():
        r = buttons[name]
        draw.text((r.left, r.top - 9), text, font=label, fill=LABEL, anchor="lm")

    if macro_mode:
        loop = controls["loop"]
        draw.text((31, (loop.top + loop.bottom) / 2), "Loop count", font=label, fill=LABEL, anchor="lm")
        field(draw, (loop.left - 2, loop.top - 2, loop.right + 1, loop.bottom + 1), fill=(255, 255, 255),
              outline=(84, 90, 98), radius=2)
        draw.text((loop.right + 6, (loop.top + loop.bottom) / 2), "times (0-200)", font=kit.font(9), fill=HINT,
                  anchor="lm")
        auto = buttons["autodelay"]
        draw.text((31, (auto.top + auto.bottom) / 2), "Auto delay", font=label, fill=LABEL, anchor="lm")
        delay = controls["delay"]
        field(draw, (delay.left - 2, delay.top - 2, delay.right + 1, delay.bottom + 1), fill=(255, 255, 255),
              outline=(84, 90, 98), radius=2)
        draw.text((delay.right + 3, (delay.top + delay.bottom) / 2), "\u00d750 ms", font=kit.font(9), fill=HINT,
                  anchor="lm")
    return img


def draw_sheets(background, buttons, skip=()):
    sheets = kit.SkinSheets(background)
    for name, rect in buttons.items():
        if name in skip:
            continue
        if name == "close":
            tile = draw_button(BUTTON_TEXTS[name], CLOSE_LOOKS)
        elif name in TAB_TEXTS:
            tile = draw_button(TAB_TEXTS[name], TAB_LOOKS, sizes=(11, 10, 9))
        elif name in CHOICE_MARKS:
            tile = draw_choice(CHOICE_MARKS[name])
        elif name == "autodelay":
            tile = draw_toggle
        else:
            tile = draw_button(BUTTON_TEXTS[name], BUTTON_LOOKS)
        sheets.place(rect, tile)
    return sheets


def generate(out_dir, source_root):
    layout = source_root / "settings" / "macro_layout.cpp"
    buttons = {name: Rect(*box) for name, box in read_table(layout, "MacroButtonLayout", 11).items()}
    controls = {name: Rect(*box) for name, box in read_table(layout, "MacroControlLayout", 5).items()}
    texts = read_table(layout, "MacroTextLayout", 2)

    folder = out_dir / "MACRO"
    sheets = draw_sheets(draw_background(controls, texts, buttons, macro_mode=True), buttons)
    written = sheets.save(folder, "Macro", "JPG")
    hidden = draw_sheets(draw_background(controls, texts, buttons, macro_mode=False), buttons, skip=MACRO_ONLY)
    path = folder / "bk_hide.jpg"
    hidden.sheets["n"].convert("RGB").save(path, format="JPEG", quality=95)
    written.append(path)
    return written
