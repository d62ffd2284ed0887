#!/usr/bin/env python3
"""Draws the program's pictures and writes them as palette PNGs into the pictures
folders of app/: the program icon's into identity/, the About box's into about/.

The pictures are committed; run this again only after changing a drawing. Standard library only.
"""

import pathlib
import struct
import zlib

APP = pathlib.Path(__file__).resolve().parent.parent / "app"

CLEAR = None  # a fully transparent pixel


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[CLEAR] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle from (x0, y0) to (x1, y1), both corners included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0, colour)
        self.fill(x0, y1, x1, y1, colour)
        self.fill(x0, y0, x0, y1, colour)
        self.fill(x1, y0, x1, y1, colour)

    def colours(self):
        seen = []
        for row in self.pixels:
            for colour in row:
                if colour not in seen:
                    seen.append(colour)
        return seen


def blend(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def indexed_palette(canvas, name, palette_size):
    """The canvas's colours as a palette of palette_size entries (a transparent pixel takes entry 0),
    and each colour's index."""
    used = canvas.colours()
    entries = [CLEAR] + [c for c in used if c is not CLEAR]
    if len(entries) > palette_size:
        raise ValueError(f"{name}: {len(entries)} colours do not fit a palette of {palette_size}")
    palette = [(0, 0, 0) if c is CLEAR else c for c in entries]
    # Unused entries complete the palette with a grey ramp, so the file carries the full palette.
    while len(palette) < palette_size:
        level = round(255 * len(palette) / (palette_size - 1))
        palette.append((level, level, level))
    return palette, {c: i for i, c in enumerate(entries)}


def write_png(canvas, name, bit_depth, palette_size):
    """Writes an indexed PNG; a transparent pixel takes palette entry 0."""
    palette, index = indexed_palette(canvas, name, palette_size)

    per_byte = 8 // bit_depth
    rows = bytearray()
    for row in canvas.pixels:
        rows.append(0)  # no filter
        for start in range(0, canvas.width, per_byte):
            byte = 0
            for offset in range(per_byte):
                x = start + offset
                value = index[row[x]] if x < canvas.width else 0
                byte |= value << (8 - bit_depth * (offset + 1))
            rows.append(byte)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, bit_depth, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"tRNS", b"\x00")  # entry 0 transparent, all others opaque
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    (APP / name).write_bytes(png)


# The check mark of the OK glyph, as (x, y) of its strokes' left pixels; each stroke is 3 pixels thick.
CHECK_STROKE = [(2, 9), (3, 10), (4, 11), (5, 12), (6, 13), (7, 12), (8, 11), (9, 10), (10, 9),
                (11, 8), (12, 7), (13, 6), (14, 5)]


def ok_glyph(enabled):
    canvas = Canvas(18, 18)
    if enabled:
        dark, light = (0, 128, 0), (0, 192, 0)
        for x, y in CHECK_STROKE:
            canvas.put(x, y - 1, light)
            canvas.put(x, y, light)
            canvas.put(x, y + 1, dark)
            canvas.put(x, y + 2, dark)
    else:
        # Greyed the classic way: the shape in shadow grey over its own white highlight one pixel down-right.
        for x, y in CHECK_STROKE:
            for dy in range(-1, 3):
                canvas.put(x + 1, y + dy + 1, (255, 255, 255))
        for x, y in CHECK_STROKE:
            for dy in range(-1, 3):
                canvas.put(x, y + dy, (128, 128, 128))
    return canvas


def window_with_script(size, gradient_steps):
    """A small window whose client area holds a script page with a folded corner."""
    canvas = Canvas(size, size)
    last = size - 1
    navy, sky = (0, 0, 128), (96, 160, 232)
    face, shade, white, black = (212, 208, 200), (128, 128, 128), (255, 255, 255), (0, 0, 0)

    # Window frame with a drop shadow.
    canvas.fill(2, 3, last, last, shade)
    canvas.fill(0, 1, last - 2, last - 2, face)
    canvas.frame(0, 1, last - 2, last - 2, black)
    # Title bar, fading from navy to sky blue.
    bar_end = last - 3
    for x in range(1, bar_end + 1):
        t = (x - 1) / max(1, bar_end - 1)
        step = round(t * (gradient_steps - 1)) / (gradient_steps - 1)
        canvas.fill(x, 2, x, 6, blend(navy, sky, step))
    canvas.fill(bar_end - 4, 3, bar_end - 1, 5, face)  # close box
    canvas.put(bar_end - 3, 4, black)
    canvas.put(bar_end - 2, 4, black)

    # The page: white paper, grey edge, folded top-right corner.
    left, top, right, bottom = 5, 9, last - 7, last - 5
    canvas.fill(left, top, right, bottom, white)
    canvas.frame(left, top, right, bottom, shade)
    fold = 5
    for i in range(fold):
        for j in range(fold - i):
            canvas.put(right - j, top + i, face)
        canvas.put(right - fold + i + 1, top + i, shade)
    canvas.fill(right - fold + 1, top + fold, right, top + fold, shade)
    canvas.fill(right - fold + 1, top, right - fold + 1, top + fold, shade)

    # Script lines in a few syntax colours, indented like a small program.
    ink = [(0, 0, 160), (0, 128, 64), (160, 0, 96), (64, 64, 64)]
    lines = [(0, 9, 0), (2, 11, 1), (2, 9, 3), (4, 13, 2), (2, 8, 1), (0, 6, 0)]
    y = top + 3
    for indent, length, colour in lines:
        if y >= bottom - 1:
            break
        x0 = left + 2 + indent
        x1 = min(x0 + length, right - 2 if y > top + fold else right - fold - 1)
        canvas.fill(x0, y, x1, y, ink[colour])
        y += 2 if size < 32 else 3

    # A pen resting across the page's lower right.
    pen_body, pen_tip = (200, 40, 40), (240, 200, 80)
    for i in range(8):
        x, y = last - 4 - i, last - 12 + i
        canvas.put(x, y, pen_body)
        canvas.put(x + 1, y, pen_body)
    canvas.put(last - 12, last - 4, pen_tip)
    canvas.put(last - 13, last - 3, black)
    return canvas


def write_ico(canvas, name):
    """Writes a Windows icon of one 16-colour image: a bottom-up bitmap, then its transparency mask."""
    palette, index = indexed_palette(canvas, name, 16)
    width, height = canvas.width, canvas.height
    colour_rows = b""
    mask_rows = b""
    for row in reversed(canvas.pixels):
        colours = bytearray((index[row[x]] << 4) | index[row[x + 1]] for x in range(0, width, 2))
        colour_rows += bytes(colours) + bytes(-len(colours) % 4)
        mask = bytearray((width + 7) // 8)
        for x, colour in enumerate(row):
            if colour is CLEAR:
                mask[x // 8] |= 0x80 >> (x % 8)
        mask_rows += bytes(mask) + bytes(-len(mask) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(colour_rows) + len(mask_rows),
                         0, 0, 16, 0)
    image = header + b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + colour_rows + mask_rows
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 22)
    (APP / name).write_bytes(directory + image)


def main():
    for folder in ("about", "identity"):
        (APP / folder / "pictures").mkdir(parents=True, exist_ok=True)
    write_png(ok_glyph(True), "about/pictures/ok_glyph.png", 4, 16)
    write_png(ok_glyph(False), "about/pictures/ok_glyph_disabled.png", 4, 16)
    write_png(window_with_script(33, 24), "about/pictures/about_picture.png", 8, 256)
    write_png(window_with_script(32, 3), "identity/pictures/mirunea.png", 4, 16)
    write_ico(window_with_script(32, 3), "identity/pictures/mirunea.ico")


if __name__ == "__main__":
    main()
