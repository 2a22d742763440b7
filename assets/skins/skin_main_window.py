"""The main window: the keyboard picture "bk_n/o/d.png" and the media keys' pictures."""
import math

from PIL import Image, ImageDraw

import skin_draw as kit
from skin_tables import read_fixed_buttons, read_key_buttons, read_media_buttons

WINDOW_SIZE = (736, 425)

KEY_LOOKS = {
    "n": kit.Palette((226, 229, 234), (196, 200, 207), (120, 126, 134), (28, 31, 36)),
    "o": kit.Palette((240, 248, 255), (206, 226, 250), (30, 128, 230), (8, 58, 130)),
    "d": kit.Palette((250, 190, 80), (236, 160, 40), (150, 84, 0), (70, 34, 0), sink=1),
}
PANEL_LOOKS = {
    "n": kit.Palette((232, 238, 228), (212, 222, 208), (120, 132, 118), (40, 60, 40)),
    "o": kit.Palette((244, 252, 240), (224, 240, 220), (30, 128, 230), (20, 60, 120)),
    "d": kit.Palette((176, 196, 170), (160, 182, 154), (70, 90, 66), (20, 40, 20), sink=1),
}
COMMAND_LOOKS = kit.COMMAND_LOOKS
CLOSE_LOOKS = kit.CLOSE_LOOKS
MEDIA_LOOKS = {
    "n": kit.Palette((88, 94, 104), (54, 58, 66), (24, 26, 30), (226, 230, 236)),
    "o": kit.Palette((80, 164, 245), (30, 112, 210), (12, 56, 120), (255, 255, 255)),
    "d": kit.Palette((250, 190, 80), (226, 150, 30), (130, 70, 0), (60, 28, 0), sink=1),
}

# Legends for keys whose table name does not fit on the cap.
KEY_LEGENDS = {
    "Print Screen": "Prt", "Scroll Lock": "Scr", "Home": "Hom", "Pause": "Pause",
    "Grave Accent": "`", "Minus": "-", "Equals": "=", "Backspace": "Back",
    "Insert": "Ins", "Page Up": "PgUp", "Num Lock": "Num", "Keypad Slash": "/",
    "Keypad Asterisk": "*", "Keypad Minus": "-", "Left Bracket": "[",
    "Right Bracket": "]", "Backslash": "\\", "Delete": "Del", "Page Down": "PgDn",
    "Keypad Plus": "+", "Caps Lock": "Caps", "Semicolon": ";", "Apostrophe": "'",
    "Left Shift": "Shift", "Comma": ",", "Period": ".", "Slash": "/",
    "Right Shift": "Shift", "Up": "\u2191", "Keypad Enter": "Ent", "Left Ctrl": "Ctrl",
    "Left Win": "Win", "Left Alt": "Alt", "Space": "", "Right Alt": "Alt",
    "Right Win": "Win", "Application": "App", "Right Ctrl": "Ctrl", "Left": "\u2190",
    "Down": "\u2193", "Right": "\u2192", "Keypad Period": ".",
}

COMMAND_TEXTS = {"reset": "Reset profile", "resetall": "Reset all profiles", "exit": "Exit"}
FRAME_GLYPHS = {"close": "\u00d7", "minimize": "\u2013", "help": "?"}


def key_legend(name):
    if name in KEY_LEGENDS:
        return KEY_LEGENDS[name]
    if name.startswith("Keypad "):
        return name[len("Keypad "):]
    return name


def draw_key(legend):
    def tile(look, size):
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        palette = KEY_LOOKS[look]
        face = kit.draw_cap(img, palette, radius=3)
        # One font for every word legend and one for every single character, so that
        # neighbouring keys' legends are of one size and sit at one height.
        fnt = kit.font(10, bold=True) if len(legend) == 1 else kit.font(9)
        kit.draw_legend(img, legend, fnt, palette.text, face, max_width=face[2] - face[0] - 2)
        return img
    return tile


def draw_macro_key(look, size):
    # Blank cap: the program draws the key's label on it; the key's name is printed
    # beside it on the body.
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    kit.draw_cap(img, KEY_LOOKS[look], radius=5)
    return img


def draw_command(text, looks, glyph_size=None, radius=6, bottom_margin=0):
    """bottom_margin: rows at the tile's bottom left to the background, for buttons
    whose rectangle reaches the window's bottom edge."""
    def tile(look, size):
        width, height = size
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        cap = Image.new("RGBA", (width, height - bottom_margin), (0, 0, 0, 0))
        palette = looks[look]
        face = kit.draw_cap(cap, palette, radius=radius)
        img.paste(cap, (0, 0))
        draw = ImageDraw.Draw(img)
        if glyph_size:
            fnt = kit.font(glyph_size, bold=True)
        else:
            fnt = kit.fitting_font(draw, text, face[2] - face[0] - 8, sizes=(13, 12, 11, 10), bold=True)
        kit.draw_centered_text(img, text, fnt, palette.text, box=face)
        return img
    return tile


def draw_profile_panel(look, size):
    """The information line's panel; the program writes its four texts at x 40, 120,
    250 (or further right) and 455."""
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    palette = PANEL_LOOKS[look]
    face = kit.draw_cap(img, palette, radius=6)
    draw = ImageDraw.Draw(img)
    sink = palette.sink
    # A small profile symbol before the first text.
    cx, cy = 22, size[1] // 2 + sink
    draw.ellipse((cx - 4, cy - 8, cx + 4, cy), fill=palette.edge)
    draw.pieslice((cx - 8, cy + 1, cx + 8, cy + 15), 180, 360, fill=palette.edge)
    # The column separators, in the gaps the program leaves between its texts' columns
    # (the first two columns end 6 pixels before the next text at x 120 and 250, the
    # third at x 450, 5 pixels before the last text at 455).
    for x in (116, 246, 452):
        draw.line([(x, face[1] + 4), (x, face[3] - 5)], fill=palette.edge + (160,))
    return img


def draw_background(size, media_buttons):
    img = kit.vertical_gradient(size, (40, 43, 48), (22, 24, 27))
    draw = ImageDraw.Draw(img)
    width, height = size
    # Title strip.
    title = kit.vertical_gradient((width, 30), (58, 62, 69), (36, 39, 44))
    img.paste(title, (0, 0))
    draw.line([(0, 30), (width, 30)], fill=(18, 19, 22))
    draw.text((14, 8), "Keyboard Settings", font=kit.font(13, bold=True), fill=(220, 224, 230))
    # Keyboard body with its wells.
    draw.rounded_rectangle((36, 90, 726, 342), radius=16, fill=(54, 58, 65), outline=(92, 98, 108), width=2)
    draw.rounded_rectangle((250, 151, 716, 287), radius=6, fill=(30, 32, 37))
    draw.rounded_rectangle((66, 99, 162, 336), radius=8, fill=(30, 32, 37))
    draw.rounded_rectangle((292, 106, 401, 149), radius=12, fill=(30, 32, 37))
    draw.rounded_rectangle((541, 106, 645, 149), radius=12, fill=(30, 32, 37))
    draw.text((471, 128), "GAMING KEYBOARD", font=kit.font(11, bold=True), fill=(150, 156, 166), anchor="mm")
    # Status lights between the macro keys and the key field.
    for i, label in enumerate(("Num", "Caps", "Scroll")):
        x = 180 + i * 24
        draw.ellipse((x, 168, x + 7, 175), fill=(60, 200, 90), outline=(20, 60, 30))
        draw.text((x + 3, 186), label, font=kit.font(8), fill=(150, 156, 166), anchor="mm")
    draw.text((56, 355), "Profile", font=kit.font(13, bold=True), fill=(200, 206, 214))
    # The media keys in their normal look also sit in the sheets, under their buttons.
    for button in media_buttons:
        shape, images = media_pictures(button)
        img.alpha_composite(images["n"], (button.rect.left, button.rect.top))
    return img


# --- media keys ---------------------------------------------------------------------

def media_circle(button, neighbours):
    """The round shape of a media key, inside its rectangle and clear of its
    neighbours' shapes (the rectangles overlap: the shapes decide the clicks). Returns
    centre and radius in the button's own coordinates."""
    rect = button.rect
    cy = rect.height / 2
    # Leave the overlap with the previous key to that key: start at the end of the
    # previous rectangle's exclusive part.
    left = rect.left
    prev = neighbours.get("prev")
    if prev is not None and prev.rect.right > rect.left:
        left = max(left, prev.rect.left + 2 * media_radius(prev) + 1)
    radius = media_radius(button)
    cx = left - rect.left + radius
    return cx, cy, radius


def media_radius(button):
    return 9


MEDIA_ORDER = {}


def media_shape(button):
    cx, cy, r = MEDIA_ORDER[button.id]
    size = (button.rect.width, button.rect.height)
    alpha = Image.new("L", size, 0)
    ImageDraw.Draw(alpha).ellipse((cx - r, cy - r, cx + r, cy + r), fill=255)
    return alpha


def media_glyph(draw, name, cx, cy, colour):
    s = 4
    if name == "stop":
        draw.rectangle((cx - s, cy - s, cx + s, cy + s), fill=colour)
    elif name == "playpause":
        draw.polygon([(cx - 5, cy - 5), (cx - 5, cy + 5), (cx, cy)], fill=colour)
        draw.rectangle((cx + 1, cy - 5, cx + 2, cy + 5), fill=colour)
        draw.rectangle((cx + 4, cy - 5, cx + 5, cy + 5), fill=colour)
    elif name == "prev":
        draw.polygon([(cx, cy - 5), (cx, cy + 5), (cx - 5, cy)], fill=colour)
        draw.polygon([(cx + 5, cy - 5), (cx + 5, cy + 5), (cx, cy)], fill=colour)
    elif name == "next":
        draw.polygon([(cx - 5, cy - 5), (cx - 5, cy + 5), (cx, cy)], fill=colour)
        draw.polygon([(cx, cy - 5), (cx, cy + 5), (cx + 5, cy)], fill=colour)
    elif name == "mute":
        draw.polygon([(cx - 6, cy - 2), (cx - 3, cy - 2), (cx + 1, cy - 6), (cx + 1, cy + 6),
                      (cx - 3, cy + 2), (cx - 6, cy + 2)], fill=colour)
        draw.line([(cx + 3, cy - 3), (cx + 6, cy + 3)], fill=colour, width=1)
        draw.line([(cx + 3, cy + 3), (cx + 6, cy - 3)], fill=colour, width=1)
    elif name == "music":
        draw.ellipse((cx - 5, cy + 1, cx - 1, cy + 5), fill=colour)
        draw.line([(cx - 1, cy + 3), (cx - 1, cy - 6)], fill=colour, width=1)
        draw.line([(cx - 1, cy - 6), (cx + 4, cy - 4)], fill=colour, width=2)
    elif name == "home":
        draw.polygon([(cx, cy - 6), (cx - 6, cy), (cx + 6, cy)], fill=colour)
        draw.rectangle((cx - 4, cy, cx + 4, cy + 5), fill=colour)
    elif name == "mail":
        draw.rectangle((cx - 6, cy - 4, cx + 6, cy + 4), outline=colour)
        draw.line([(cx - 6, cy - 4), (cx, cy + 1), (cx + 6, cy - 4)], fill=colour)


def media_pictures(button):
    """The button's shape and its three pictures (transparent outside the shape)."""
    shape = media_shape(button)
    cx, cy, r = MEDIA_ORDER[button.id]
    size = shape.size
    images = {}
    for look in kit.LOOKS:
        palette = MEDIA_LOOKS[look]
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        disc = Image.new("RGBA", size, palette.edge + (255,))
        face = kit.vertical_gradient(size, palette.face_top, palette.face_bottom)
        inner = Image.new("L", size, 0)
        ImageDraw.Draw(inner).ellipse((cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1), fill=255)
        disc.paste(face, (0, 0), inner)
        img.paste(disc, (0, 0), shape)
        media_glyph(ImageDraw.Draw(img), button.name, cx, cy + palette.sink, palette.text)
        # Nothing outside the shape: the mask and the pictures agree pixel for pixel.
        img.putalpha(shape)
        images[look] = img
    return shape, images


def layout_media(media_buttons):
    MEDIA_ORDER.clear()
    previous = None
    for button in media_buttons:
        cx, cy, r = media_circle(button, {"prev": previous})
        if cx + r > button.rect.width - 1 or cx - r < 0:
            raise ValueError(f"media key {button.name}: no room for its shape")
        MEDIA_ORDER[button.id] = (cx, cy, r)
        previous = button


# --- the window ---------------------------------------------------------------------

def generate(out_dir, source_root):
    keys = read_key_buttons(source_root / "settings" / "key_button_layout.cpp")
    fixed = read_fixed_buttons(source_root / "settings" / "main_window_layout.cpp")
    media = read_media_buttons(source_root / "settings" / "main_window_layout.cpp")
    layout_media(media)

    background = draw_background(WINDOW_SIZE, media)
    # The macro keys' names, printed on the body beside them.
    draw = ImageDraw.Draw(background)
    for name in ("G1", "G2", "G3", "G4", "G5"):
        rect = fixed[name].rect
        draw.text((52, (rect.top + rect.bottom) / 2), name, font=kit.font(11, bold=True),
                  fill=(200, 206, 214), anchor="mm")

    sheets = kit.SkinSheets(background)
    for name in ("close", "minimize", "help"):
        looks = CLOSE_LOOKS if name == "close" else COMMAND_LOOKS
        sheets.place(fixed[name].rect, draw_command(FRAME_GLYPHS[name], looks, glyph_size=13, radius=4))
    for name in ("reset", "resetall", "exit"):
        # Every command button's cap ends 4 pixels above the window's bottom edge.
        margin = max(0, fixed[name].rect.bottom - (WINDOW_SIZE[1] - 4))
        sheets.place(fixed[name].rect, draw_command(COMMAND_TEXTS[name], COMMAND_LOOKS, bottom_margin=margin))
    for name in ("G1", "G2", "G3", "G4", "G5"):
        sheets.place(fixed[name].rect, draw_macro_key)
    sheets.place(fixed["profile"].rect, draw_profile_panel)
    for key in keys:
        sheets.place(key.rect, draw_key(key_legend(key.name)))
    written = sheets.save(out_dir, "bk")

    media_dir = out_dir / "MediaButton"
    for button in media:
        shape, images = media_pictures(button)
        for look, img in images.items():
            path = media_dir / f"{button.image_base}_{look}.png"
            media_dir.mkdir(parents=True, exist_ok=True)
            img.save(path, optimize=True)
            written.append(path)
        written.append(kit.save_mask(shape, media_dir / f"{button.image_base}_mask.bmp"))
    return written
