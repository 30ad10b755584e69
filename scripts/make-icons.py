#!/usr/bin/env python3
"""Draws the game's icon: the SVG and the PNG sizes from one list of shapes.

The icon is a 4 x 4 board on a dark field: blue soldier blocks, one gold merged block, and a red
enemy banner across the top right corner. Every shape is a rounded rectangle, so the PNGs are
rasterised here with plain supersampling and no drawing tool is needed. Run it after changing the
shapes; its outputs are kept in the repository:
    desktop/icons/gridlegion.svg, desktop/icons/SIZExSIZE/gridlegion.png, assets/icon.png (64 px)
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SIZES = [16, 24, 32, 48, 64, 128, 256]
VIEW = 64.0  # the shapes are given in a 64 x 64 box

# (x, y, width, height, corner radius, colour as RGB)
FIELD = (2, 2, 60, 60, 12, (0x1f, 0x2a, 0x44))
BOARD = (8, 8, 48, 48, 6, (0x33, 0x44, 0x66))
BLUE = (0x4a, 0x90, 0xe2)
GOLD = (0xf5, 0xb9, 0x2e)
DIM = (0x45, 0x58, 0x7a)
RED = (0xd9, 0x43, 0x3b)
# Which cells carry a block: B blue soldier, G the merged gold one, . empty.
CELLS = ["..B.",
         ".BG.",
         "BB.B",
         ".B.."]


def shapes():
    out = [FIELD, BOARD]
    for r, row in enumerate(CELLS):
        for c, kind in enumerate(row):
            x, y = 10.5 + c * 11.0, 10.5 + r * 11.0
            colour = {"B": BLUE, "G": GOLD, ".": DIM}[kind]
            out.append((x, y, 10.0, 10.0, 2.5, colour))
    # The enemy's banner: a red bar with a notch of field colour under it.
    out.append((40, 4, 20, 5, 2.5, RED))
    return out


def svg(shape_list):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for x, y, w, h, r, (cr, cg, cb) in shape_list:
        parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" '
                     f'fill="#{cr:02x}{cg:02x}{cb:02x}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside(px, py, shape):
    x, y, w, h, r, _ = shape
    if px < x or py < y or px > x + w or py > y + h:
        return False
    # The nearest point of the inner rectangle; inside when within the corner radius of it.
    nx = min(max(px, x + r), x + w - r)
    ny = min(max(py, y + r), y + h - r)
    return (px - nx) ** 2 + (py - ny) ** 2 <= r * r


def raster(shape_list, size):
    sub = 4 if size <= 64 else 3
    scale = VIEW / size
    rows = []
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied colour and coverage
            for sj in range(sub):
                for si in range(sub):
                    px = (i + (si + 0.5) / sub) * scale
                    py = (j + (sj + 0.5) / sub) * scale
                    hit = None
                    for s in shape_list:  # the last shape hit is on top
                        if inside(px, py, s):
                            hit = s[5]
                    if hit:
                        acc[0] += hit[0]
                        acc[1] += hit[1]
                        acc[2] += hit[2]
                        acc[3] += 1.0
            n = sub * sub
            a = acc[3] / n
            if acc[3] > 0:
                row += bytes((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def main():
    s = shapes()
    icons = os.path.join(ROOT, "desktop", "icons")
    write(os.path.join(icons, "gridlegion.svg"), svg(s))
    for size in SIZES:
        data = png(raster(s, size), size)
        write(os.path.join(icons, f"{size}x{size}", "gridlegion.png"), data)
        if size == 64:
            write(os.path.join(ROOT, "assets", "icon.png"), data)


if __name__ == "__main__":
    main()
