"""Reads the button tables of the programs' C++ sources, so that the artwork is drawn
from the same rectangles the buttons are created at."""
import re
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Rect:
    left: int
    top: int
    right: int   # exclusive
    bottom: int  # exclusive

    @property
    def width(self):
        return self.right - self.left

    @property
    def height(self):
        return self.bottom - self.top

    @property
    def box(self):
        return (self.left, self.top, self.right, self.bottom)


@dataclass(frozen=True)
class Button:
    id: int
    name: str        # the name in the table's comment
    rect: Rect
    row: int = 0     # keyboard row of a key button
    image_base: str = ""  # picture base name of a media button


_NUM = r"\s*(\d+)\s*"
_RECT = r"\{" + ",".join([_NUM] * 4) + r"\}"
_KEY_LINE = re.compile(r"^\s*\{" + ",".join([_NUM] * 6) + r"\}\s*,\s*//\s*(.+?)\s*$")
_FIXED_LINE = re.compile(r"^\s*\{" + _NUM + "," + r"\s*" + _RECT + r"\s*\}\s*,\s*//\s*(\w+)\s*$")
_MEDIA_LINE = re.compile(r"^\s*\{" + _NUM + r",\s*L\"(\w+)\"\s*,\s*" + _RECT + r"\s*\}\s*,\s*//\s*(\w+)\s*$")


def _table_lines(path: Path, table_name: str):
    """The lines of one brace-initialised table `... table_name[...] = { ... };`."""
    lines = path.read_text(encoding="utf-8").splitlines()
    inside = False
    for line in lines:
        if not inside:
            if re.search(r"\b" + re.escape(table_name) + r"\s*\[[^\]]*\]\s*=\s*\{", line):
                inside = True
            continue
        if line.strip().startswith("};"):
            return
        yield line
    if not inside:
        raise ValueError(f"{path}: table {table_name} not found")


def _expect(buttons, count, what):
    if len(buttons) != count:
        raise ValueError(f"{what}: {len(buttons)} entries read, {count} expected")
    return buttons


def read_key_buttons(path: Path):
    buttons = []
    for line in _table_lines(path, "KeyButtonLayout"):
        m = _KEY_LINE.match(line)
        if m:
            row, ident, l, t, r, b = map(int, m.groups()[:6])
            buttons.append(Button(ident, m.group(7), Rect(l, t, r, b), row=row))
    return _expect(buttons, 104, "KeyButtonLayout")


def read_fixed_buttons(path: Path):
    buttons = []
    for line in _table_lines(path, "FixedButtonLayout"):
        m = _FIXED_LINE.match(line)
        if m:
            ident, l, t, r, b = map(int, m.groups()[:5])
            buttons.append(Button(ident, m.group(6), Rect(l, t, r, b)))
    return {b.name: b for b in _expect(buttons, 12, "FixedButtonLayout")}


def read_media_buttons(path: Path):
    buttons = []
    for line in _table_lines(path, "MediaButtonLayout"):
        m = _MEDIA_LINE.match(line)
        if m:
            l, t, r, b = map(int, m.groups()[2:6])
            buttons.append(Button(int(m.group(1)), m.group(7), Rect(l, t, r, b), image_base=m.group(2)))
    return _expect(buttons, 8, "MediaButtonLayout")
