#!/usr/bin/python3
"""Draws the monitor's icons (tray icon and the menu's item icons) as .ico files.

usage: monitor_icons.py OUTPUT_FOLDER
Writes tray.ico (16, 32 and 48 px), config.ico, config_selected.ico, exit.ico and
exit_selected.ico (16 px, as the menu draws them).
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

SCALE = 8  # draw large, then reduce: smooth edges at 16 px


def canvas(size):
    return Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))


def reduce(image, size):
    return image.resize((size, size), Image.LANCZOS)


def keyboard(size):
    """A dark keyboard with light keys and one accent key: the tray icon."""
    img = canvas(size)
    d = ImageDraw.Draw(img)
    s = size * SCALE
    u = s / 16.0
    d.rounded_rectangle([0.5 * u, 3.5 * u, 15.5 * u, 12.5 * u], radius=2 * u, fill=(38, 44, 56, 255),
                        outline=(12, 14, 18, 255), width=max(1, int(0.6 * u)))
    key = (214, 220, 230, 255)
    accent = (232, 96, 40, 255)
    for row, (y, count, offset) in enumerate([(5.0, 6, 1.6), (7.2, 6, 2.2)]):
        for i in range(count):
            x = offset + i * 2.1
            colour = accent if (row == 0 and i == 0) else key
            d.rectangle([x * u, y * u, (x + 1.4) * u, (y + 1.4) * u], fill=colour)
    d.rectangle([4.2 * u, 9.5 * u, 11.8 * u, 10.9 * u], fill=key)  # space bar
    return reduce(img, size)


def gear(selected):
    img = canvas(16)
    d = ImageDraw.Draw(img)
    s = 16 * SCALE
    c = s / 2
    body = (60, 72, 96, 255) if not selected else (24, 40, 88, 255)
    teeth = 8
    outer, inner = 0.46 * s, 0.34 * s
    points = []
    for i in range(teeth * 4):
        angle = 2 * math.pi * i / (teeth * 4)
        r = outer if (i % 4) in (0, 1) else inner
        points.append((c + r * math.cos(angle), c + r * math.sin(angle)))
    d.polygon(points, fill=body)
    hole = 0.14 * s
    d.ellipse([c - hole, c - hole, c + hole, c + hole], fill=(0, 0, 0, 0))
    return reduce(img, 16)


def power(selected):
    img = canvas(16)
    d = ImageDraw.Draw(img)
    s = 16 * SCALE
    c = s / 2
    colour = (176, 40, 32, 255) if not selected else (120, 16, 12, 255)
    width = int(0.13 * s)
    r = 0.36 * s
    d.arc([c - r, c - r + 0.05 * s, c + r, c + r + 0.05 * s], start=-55, end=235, fill=colour, width=width)
    d.line([c, 0.08 * s, c, 0.5 * s], fill=colour, width=width)
    return reduce(img, 16)


def bmp_entry(image):
    """One icon image as a 32-bit DIB with its AND mask (readable by every Windows)."""
    size = image.width
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up rows
        for x in range(size):
            r, g, b, a = image.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(size):
            if image.getpixel((x, y))[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def save_ico(path, images):
    entries = [bmp_entry(image.convert("RGBA")) for image in images]
    data = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for image, entry in zip(images, entries):
        size = image.width
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(entry), offset)
        offset += len(entry)
    with open(path, "wb") as f:
        f.write(data + b"".join(entries))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    save_ico(os.path.join(out, "tray.ico"), [keyboard(16), keyboard(32), keyboard(48)])
    save_ico(os.path.join(out, "config.ico"), [gear(False)])
    save_ico(os.path.join(out, "config_selected.ico"), [gear(True)])
    save_ico(os.path.join(out, "exit.ico"), [power(False)])
    save_ico(os.path.join(out, "exit_selected.ico"), [power(True)])

if __name__ == "__main__":
    main()
