"""The profile dialog: "ProfileMenu/ProfileMunu_n/o/d/s.jpg", four pictures of the
whole dialog (normal, mouse over, pressed, selected) that its buttons and name edits cut
their looks from."""
from PIL import Image, ImageDraw

import skin_draw as kit

DIALOG_SIZE = (600, 280)
ROWS = [(71, 96), (97, 122), (123, 149)]
# Columns of a row: label, name edit, program, switch, end.
COLUMNS = [("label", 27, 163), ("name", 163, 332), ("program", 332, 522), ("switch", 522, 544),
           ("end", 544, 573)]
BUTTONS = {"import": (34, 203, 135, 235), "export": (141, 203, 243, 235), "ok": (430, 247, 513, 273),
           "cancel": (516, 247, 599, 273), "close": (565, 1, 599, 25)}
BUTTON_TEXTS = {"import": "Import", "export": "Export", "ok": "OK", "cancel": "Cancel", "close": "\u00d7"}

# Face, edge and text colour of each look.
ROW_LOOKS = {
    "n": ((236, 240, 232), (150, 160, 146), (60, 80, 60)),
    "o": ((214, 236, 252), (40, 120, 210), (10, 50, 110)),
    "d": ((120, 170, 110), (40, 90, 36), (240, 250, 236)),
    "s": ((250, 204, 110), (170, 110, 10), (80, 40, 0)),
}
BUTTON_LOOKS = {
    "n": ((92, 98, 108), (40, 44, 50), (236, 238, 242)),
    "o": ((70, 150, 235), (16, 60, 120), (255, 255, 255)),
    "d": ((30, 90, 170), (12, 40, 90), (220, 232, 255)),
    "s": ((92, 98, 108), (40, 44, 50), (236, 238, 242)),
}


def draw_sheet(look):
    img = Image.new("RGB", DIALOG_SIZE, (52, 58, 66))
    draw = ImageDraw.Draw(img)
    draw.rectangle((0, 0, DIALOG_SIZE[0] - 1, 27), fill=(34, 38, 44))
    draw.text((14, 14), "Profiles", font=kit.font(13, bold=True), fill=(220, 226, 232), anchor="lm")
    heading = kit.font(10)
    for text, x in (("Profile", 30), ("Name", 166), ("Program", 335), ("Auto", 522)):
        draw.text((x, 58), text, font=heading, fill=(190, 198, 206), anchor="lm")
    face, edge, ink = ROW_LOOKS[look]
    for index, (top, bottom) in enumerate(ROWS):
        for name, left, right in COLUMNS:
            draw.rectangle((left, top, right - 1, bottom - 1), fill=face, outline=edge)
            if name == "label":
                draw.text((left + 8, (top + bottom) // 2), f"Profile {index + 1}", font=kit.font(11, bold=True),
                          fill=ink, anchor="lm")
            elif name == "switch":
                draw.ellipse((left + 5, top + 6, right - 6, bottom - 7), outline=ink, width=2)
            elif name == "end":
                cx, cy = (left + right) // 2, (top + bottom) // 2
                draw.polygon([(cx - 4, cy - 5), (cx + 4, cy), (cx - 4, cy + 5)], fill=ink)
    bface, bedge, bink = BUTTON_LOOKS[look]
    for name, (left, top, right, bottom) in BUTTONS.items():
        draw.rounded_rectangle((left, top, right - 1, bottom - 1), radius=4, fill=bface, outline=bedge)
        draw.text(((left + right) // 2, (top + bottom) // 2), BUTTON_TEXTS[name], font=kit.font(12, bold=True),
                  fill=bink, anchor="mm")
    return img


def generate(out_dir, source_root):
    folder = out_dir / "ProfileMenu"
    folder.mkdir(parents=True, exist_ok=True)
    written = []
    for look in ("n", "o", "d", "s"):
        path = folder / f"ProfileMunu_{look}.jpg"
        draw_sheet(look).save(path, quality=95)
        written.append(path)
    return written
