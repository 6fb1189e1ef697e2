#!/usr/bin/env python3
"""Draws the pictures that ship with Pelmaro, as PNG files.

  draw-pictures.py snapshot biscia OUT.png      the sample game's screen
  draw-pictures.py title "Game name" OUT.png    a title card for a game
  draw-pictures.py icon SIZE OUT.png            the program's icon

Only the standard library is used, so that a fresh machine can draw them.
"""

import struct
import sys
import zlib

# A 5x7 pixel font for the few characters the pictures need.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ":": ["00000", "00100", "00100", "00000", "00100", "00100", "00000"],
    ",": ["00000", "00000", "00000", "00000", "00110", "00100", "01000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0, 255)):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.pixels[yy * self.width + xx] = list(colour)

    def text(self, x, y, text, scale, colour):
        for character in text.upper():
            glyph = FONT.get(character, FONT[" "])
            for row, bits in enumerate(glyph):
                for column, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + column * scale, y + row * scale, scale, scale, colour)
            x += 6 * scale

    def png(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for pixel in self.pixels[y * self.width:(y + 1) * self.width]:
                raw.extend(pixel)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The sixteen text-mode colours.
VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
       (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def rgba(index):
    return VGA[index] + (255,)


def snapshot_biscia(path):
    """The game's screen in the middle of a game: 80x25 cells of 8x16 pixels."""
    canvas = Canvas(640, 400, rgba(0))
    canvas.rect(0, 0, 640, 16, rgba(1))
    canvas.text(16, 4, "B I S C I A", 1, rgba(15))
    canvas.text(184, 4, "Score: 0012", 1, rgba(15))
    canvas.text(304, 4, "Best: 0031", 1, rgba(15))
    canvas.text(416, 4, "Arrows steer, Esc quits", 1, rgba(15))

    def cell(x, y, colour, inset=0):
        canvas.rect(8 + 16 * x + inset, 32 + 16 * y + inset, 16 - 2 * inset, 16 - 2 * inset, colour)

    for column in range(80):
        for row in (1, 24):
            shade(canvas, column * 8, row * 16)
    for row in range(2, 24):
        shade(canvas, 0, row * 16)
        shade(canvas, 79 * 8, row * 16)
    body = [(8, 5), (9, 5), (10, 5), (11, 5), (12, 5), (12, 6), (12, 7), (12, 8), (13, 8),
            (14, 8), (15, 8), (16, 8), (17, 8), (18, 8), (18, 9), (18, 10), (18, 11),
            (19, 11), (20, 11), (21, 11)]
    for x, y in body:
        cell(x, y, rgba(10))
    diamond(canvas, 8 + 16 * 26, 32 + 16 * 11, rgba(12))
    canvas.png(path)


def shade(canvas, x, y):
    """The shaded block character, in cyan."""
    for yy in range(16):
        for xx in range(8):
            if (xx + yy) % 2 == 0:
                canvas.put(x + xx, y + yy, rgba(3))


def diamond(canvas, x, y, colour):
    for yy in range(16):
        half = 7 - abs(yy - 7)
        for xx in range(16):
            if abs(xx - 7) <= half and yy < 15:
                canvas.put(x + xx, y + yy, colour)


def title_card(name, path):
    """A title card: the name on a dark gradient, a frame, a small emblem."""
    canvas = Canvas(640, 400)
    for y in range(400):
        shade_value = 20 + y * 60 // 400
        canvas.rect(0, y, 640, 1, (shade_value // 2, shade_value // 3, shade_value, 255))
    gold = (230, 190, 80, 255)
    canvas.rect(16, 16, 608, 4, gold)
    canvas.rect(16, 380, 608, 4, gold)
    canvas.rect(16, 16, 4, 368, gold)
    canvas.rect(620, 16, 4, 368, gold)
    words = name.split()
    lines, line = [], ""
    for word in words:
        candidate = (line + " " + word).strip()
        if len(candidate) * 6 * 4 > 560 and line:
            lines.append(line)
            line = word
        else:
            line = candidate
    lines.append(line)
    scale = 4
    top = 200 - len(lines) * 40 // 2
    for number, text in enumerate(lines):
        width = len(text) * 6 * scale - scale
        canvas.text(320 - width // 2 + 3, top + number * 40 + 3, text, scale, (0, 0, 0, 255))
        canvas.text(320 - width // 2, top + number * 40, text, scale, gold)
    canvas.text(320 - (len("SCUMMVM") * 12 - 2) // 2, 340, "ScummVM", 2, (200, 200, 220, 255))
    canvas.png(path)


def icon(size, path):
    """A dark tile with a green snake curling round a white diamond."""
    canvas = Canvas(size, size, (0, 0, 0, 0))
    samples = 4
    grid = 16

    def colour_at(x, y):
        # x, y in 0..16 units
        radius = 3.0
        inside_x = min(max(x, radius), 16 - radius)
        inside_y = min(max(y, radius), 16 - radius)
        if (x - inside_x) ** 2 + (y - inside_y) ** 2 > radius ** 2:
            return None
        cx, cy = int(x), int(y)
        if abs(x - 8) + abs(y - 8) < 2.2:
            return (255, 255, 255)
        snake = {(3, 4), (4, 4), (5, 4), (6, 4), (7, 4), (8, 4), (9, 4), (10, 4), (11, 4), (12, 4),
                 (12, 5), (12, 6), (12, 7), (12, 8), (12, 9), (12, 10), (12, 11), (11, 11),
                 (10, 11), (9, 11), (8, 11), (7, 11), (6, 11), (5, 11), (4, 11), (4, 10),
                 (4, 9), (4, 8), (4, 7)}
        if (cx, cy) in snake:
            if (cx, cy) == (4, 7):
                return (250, 220, 60)
            return (70, 220, 90)
        t = y / 16
        return (int(20 + 20 * t), int(30 + 30 * t), int(90 + 60 * t))

    for py in range(size):
        for px in range(size):
            totals = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * grid / size
                    y = (py + (sy + 0.5) / samples) * grid / size
                    colour = colour_at(x, y)
                    if colour:
                        totals[0] += colour[0]
                        totals[1] += colour[1]
                        totals[2] += colour[2]
                        totals[3] += 255
            count = samples * samples
            alpha = totals[3] // count
            if alpha:
                covered = totals[3] // 255
                canvas.put(px, py, (totals[0] // covered, totals[1] // covered,
                                    totals[2] // covered, alpha))
    canvas.png(path)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    kind, what, out = argv[1], argv[2], argv[3]
    if kind == "snapshot" and what == "biscia":
        snapshot_biscia(out)
    elif kind == "title":
        title_card(what, out)
    elif kind == "icon":
        icon(int(what), out)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
