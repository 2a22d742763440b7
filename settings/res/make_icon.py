#!/usr/bin/env python3
"""Draws the settings program's icon (a small keyboard) and writes q9setting.ico.

Run it again only to change the picture; the .ico is kept in the repository."""
import struct
import sys


def keyboard_pixels(size):
    """RGBA rows, top row first: a dark keyboard body with rows of green keys."""
    body = (40, 44, 52, 255)
    key = (35, 131, 21, 255)
    clear = (0, 0, 0, 0)
    rows = []
    top, bottom = size // 4, size - size // 4
    for y in range(size):
        row = []
        for x in range(size):
            inside = top <= y < bottom and 0 < x < size - 1
            corner = (y in (top, bottom - 1)) and x in (1, size - 2)
            if not inside or corner:
                row.append(clear)
                continue
            pitch = max(3, size // 8)
            kx, ky = (x - 2) % pitch, (y - top - 2) % pitch
            on_key = x >= 2 and x < size - 2 and y >= top + 2 and y < bottom - 2 and kx < pitch - 1 and ky < pitch - 1
            row.append(key if on_key else body)
        rows.append(row)
    return rows


def icon_image(size):
    rows = keyboard_pixels(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main(path):
    sizes = (16, 32)
    images = [icon_image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'q9setting.ico')
