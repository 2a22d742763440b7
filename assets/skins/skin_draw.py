"""Drawing kit shared by every window's skin: fonts, the three looks of a button, and
skin sheets (one picture of the whole window per look)."""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

# The three looks, in the order the programs use them, with their file suffixes.
LOOKS = ("n", "o", "d")  # normal, mouse over, pressed

_FONT_FILES = {
    False: ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
    True: ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
}
_font_cache = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in _font_cache:
        for name in _FONT_FILES[bold]:
            if Path(name).exists():
                _font_cache[key] = ImageFont.truetype(name, size)
                break
        else:  # no TrueType font on this machine: the built-in one is small but legible
            _font_cache[key] = ImageFont.load_default()
    return _font_cache[key]


def text_width(draw, text, fnt):
    left, _, right, _ = draw.textbbox((0, 0), text, font=fnt)
    return right - left


def fitting_font(draw, text, max_width, sizes=(10, 9, 8, 7), bold=False):
    """The largest of the sizes at which text fits max_width pixels."""
    for size in sizes:
        fnt = font(size, bold)
        if text_width(draw, text, fnt) <= max_width:
            return fnt
    return font(sizes[-1], bold)


class Palette:
    """Colours of one look of a control: face (top, bottom of its gradient), edge,
    text, and how far the face content is pushed down (pressed looks sink)."""

    def __init__(self, face_top, face_bottom, edge, text, sink=0, glow=None):
        self.face_top = face_top
        self.face_bottom = face_bottom
        self.edge = edge
        self.text = text
        self.sink = sink
        self.glow = glow


# The looks every window shares: dark command buttons and the red close button.
COMMAND_LOOKS = {
    "n": Palette((92, 98, 108), (64, 69, 77), (28, 30, 34), (232, 234, 238)),
    "o": Palette((70, 150, 235), (36, 110, 200), (16, 60, 120), (255, 255, 255)),
    "d": Palette((30, 90, 170), (40, 110, 200), (12, 40, 90), (220, 232, 255), sink=1),
}
CLOSE_LOOKS = {
    "n": Palette((60, 64, 70), (44, 47, 52), (30, 32, 36), (214, 218, 224)),
    "o": Palette((232, 72, 64), (196, 40, 34), (120, 20, 16), (255, 255, 255)),
    "d": Palette((150, 24, 20), (180, 36, 30), (90, 10, 8), (255, 220, 220), sink=1),
}


def vertical_gradient(size, top, bottom):
    width, height = size
    img = Image.new("RGBA", size)
    draw = ImageDraw.Draw(img)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
        draw.line([(0, y), (width - 1, y)], fill=colour + (255,) if len(colour) == 3 else colour)
    return img


def rounded_mask(size, radius, inset=0):
    width, height = size
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(
        (inset, inset, width - 1 - inset, height - 1 - inset), radius=radius, fill=255)
    return mask


def draw_cap(tile, palette, radius=3, inset=0):
    """A raised cap over the whole tile: edge, gradient face; returns the face box."""
    width, height = tile.size
    draw = ImageDraw.Draw(tile)
    outer = (inset, inset, width - 1 - inset, height - 1 - inset)
    if palette.glow:
        draw.rounded_rectangle(outer, radius=radius, fill=palette.glow)
        inset += 1
        outer = (inset, inset, width - 1 - inset, height - 1 - inset)
    draw.rounded_rectangle(outer, radius=radius, fill=palette.edge)
    face_inset = inset + 1
    face_size = (width - 2 * face_inset, height - 2 * face_inset)
    if face_size[0] > 0 and face_size[1] > 0:
        face = vertical_gradient(face_size, palette.face_top, palette.face_bottom)
        tile.paste(face, (face_inset, face_inset), rounded_mask(face_size, max(0, radius - 1)))
    return (face_inset, face_inset + palette.sink, width - face_inset, height - face_inset)


def draw_legend(tile, text, fnt, colour, box, max_width):
    """A key's legend centred in box on a baseline that depends only on the font and the
    box, so that keys of one row and one font carry their legends at one height; a
    legend wider than max_width is narrowed to it rather than drawn in a smaller font."""
    if not text:
        return
    left, top, right, bottom = box
    ascent, descent = fnt.getmetrics()
    cap_height = -fnt.getbbox("H", anchor="ls")[1]
    text_left, _, text_right, _ = fnt.getbbox(text, anchor="ls")
    width = max(1, text_right - text_left)
    glyphs = Image.new("RGBA", (width, ascent + descent), colour + (0,))
    ImageDraw.Draw(glyphs).text((-text_left, ascent), text, font=fnt, fill=colour + (255,), anchor="ls")
    if width > max_width:
        glyphs = glyphs.resize((max_width, glyphs.size[1]), Image.LANCZOS)
        width = max_width
    baseline = (top + bottom + cap_height + 1) // 2
    x = left + (right - left - width + 1) // 2
    layer = Image.new("RGBA", tile.size, (0, 0, 0, 0))
    layer.paste(glyphs, (x, baseline - ascent))
    tile.alpha_composite(layer)


def draw_centered_text(tile, text, fnt, colour, box=None, dy=0):
    if not text:
        return
    draw = ImageDraw.Draw(tile)
    left, top, right, bottom = box or (0, 0, tile.size[0], tile.size[1])
    draw.text(((left + right) / 2, (top + bottom) / 2 + dy), text, font=fnt, fill=colour, anchor="mm")


class SkinSheets:
    """The three pictures of one window (normal, mouse over, pressed). Everything
    outside the buttons is the same in all three; each button is drawn into its own
    rectangle only, so a button's cut never shows a neighbour."""

    def __init__(self, background):
        self.sheets = {look: background.copy() for look in LOOKS}

    def place(self, rect, draw_tile):
        """draw_tile(look, size) -> RGBA tile of the rectangle's size."""
        for look in LOOKS:
            tile = draw_tile(look, (rect.width, rect.height))
            base = self.sheets[look].crop(rect.box)
            base.alpha_composite(tile)
            self.sheets[look].paste(base, (rect.left, rect.top))

    def save(self, folder: Path, stem, extension="png"):
        """Writes <stem>_<look>.<extension>; a jpg extension (in any case) gives JPEG files."""
        folder.mkdir(parents=True, exist_ok=True)
        written = []
        for look in LOOKS:
            path = folder / f"{stem}_{look}.{extension}"
            picture = self.sheets[look].convert("RGB")
            if extension.lower() == "jpg":
                picture.save(path, format="JPEG", quality=95)
            else:
                picture.save(path, optimize=True)
            written.append(path)
        return written


def save_mask(shape_alpha, path: Path):
    """A mask picture: black where the shape is, pure white elsewhere (24-bit BMP)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    mask = Image.new("RGB", shape_alpha.size, (255, 255, 255))
    mask.paste((0, 0, 0), (0, 0), shape_alpha.point(lambda a: 255 if a >= 128 else 0))
    mask.save(path, format="BMP")
    return path
