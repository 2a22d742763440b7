"""The macro-step list's icons in "MACRO/": a key release (up arrow), a key press (down
arrow) and a pause (hourglass), 16 x 16, each plain ("1") and highlighted for the
selected entry ("2"). The edges are hard (alpha 0 or 255): the list draws them at their
own size over its own background, where soft edges would only smear."""
from PIL import Image, ImageDraw

SIZE = 16

# Plain: the list's green on its black. Highlighted: amber in an amber frame, to stand
# out on the selected entry's dark grey.
PLAIN = (42, 147, 7, 255)
BRIGHT = (255, 204, 64, 255)
FRAME = (169, 126, 20, 255)

# File names exactly as the list asks for them (the case differs on purpose).
ICON_FILES = {
    "up": ("up1.PNG", "up2.PNG"),
    "down": ("down1.png", "down2.png"),
    "delay": ("delay1.png", "delay2.png"),
}


def _arrow(draw, colour, pointing_up):
    head = [(8, 2), (14, 8), (10, 8), (10, 13), (6, 13), (6, 8), (2, 8)]
    if not pointing_up:
        head = [(x, 15 - y) for x, y in head]
    draw.polygon(head, fill=colour)


def _hourglass(draw, colour):
    draw.rectangle((3, 1, 12, 2), fill=colour)
    draw.rectangle((3, 13, 12, 14), fill=colour)
    draw.polygon([(4, 3), (11, 3), (8, 7), (7, 7)], fill=colour)
    draw.polygon([(7, 8), (8, 8), (11, 12), (4, 12)], fill=colour)


def draw_icon(kind, highlighted):
    img = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    colour = BRIGHT if highlighted else PLAIN
    if highlighted:
        draw.rectangle((0, 0, SIZE - 1, SIZE - 1), outline=FRAME)
    if kind == "delay":
        _hourglass(draw, colour)
    else:
        _arrow(draw, colour, kind == "up")
    return img


def generate(out_dir, source_root):
    folder = out_dir / "MACRO"
    folder.mkdir(parents=True, exist_ok=True)
    written = []
    for kind, names in ICON_FILES.items():
        for highlighted, name in enumerate(names):
            path = folder / name
            draw_icon(kind, bool(highlighted)).save(path)
            written.append(path)
    return written
