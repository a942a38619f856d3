#!/usr/bin/env python3
"""Draws the program's pictures and writes them out.

Outputs (paths relative to the repository's root):
  src/resources/pictures_data.cpp  the pictures as 0xAARRGGBB pixel arrays, with the
                                   program icon at the sizes trays and panels draw it
                                   (16, 22, 24, 32, 48 and 64 pixels)
  resources/tembrel.ico            the program icon, 16 to 64 pixels square, 32-bit with alpha
  resources/icons/SIZE.png         the program icon for the desktop's icon theme, at
                                   16, 22, 24, 32, 48, 64, 128 and 256 pixels

Run it from anywhere with Python 3 (standard library only) after changing a
drawing; the build uses the committed outputs and never runs this script.
  --sheet FILE.ppm  also writes every picture enlarged on one sheet, to look at

Each picture is built from shapes (polygons, circles, thick lines,
rectangles) in pixel coordinates: pixel (x, y) covers the square from (x, y)
to (x + 1, y + 1). Shapes are sampled 4 x 4 times per pixel, so straight
edges on whole pixels stay crisp and slanted or round ones are smoothed.
"""

import argparse
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = 4


def rgb(value):
    """A colour 0xRRGGBB as an (r, g, b) tuple."""
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


# The palette: every picture takes its colours from here so that they match.
OUTLINE = rgb(0x2B2B2B)
WHITE = rgb(0xFFFFFF)
GREY_L = rgb(0xE4E4E4)
GREY = rgb(0xA8A8A8)
GREY_D = rgb(0x666666)
BLUE_L = rgb(0x8DB9F5)
BLUE = rgb(0x2F6FD6)
BLUE_D = rgb(0x17428F)
YELLOW_L = rgb(0xFFF08A)
YELLOW = rgb(0xFFCC1A)
YELLOW_D = rgb(0xB8860B)
ORANGE_L = rgb(0xFFBE73)
ORANGE = rgb(0xF57F17)
ORANGE_D = rgb(0xA34D00)
GREEN_L = rgb(0x9EE29A)
GREEN = rgb(0x2FA84F)
GREEN_D = rgb(0x196B2F)
RED_L = rgb(0xFF9C9C)
RED = rgb(0xDD2C2C)
RED_D = rgb(0x8A1414)
PURPLE = rgb(0x8E44C4)
CYAN = rgb(0x22B8CF)
MAGENTA = rgb(0xE040A0)
TAN_L = rgb(0xFFE3A0)
TAN = rgb(0xF2C45A)
TAN_D = rgb(0xA87A1E)
PINK = rgb(0xF4A7A0)


class Picture:
    """A picture of straight (not premultiplied) RGBA pixels, all transparent at first."""

    def __init__(self, width, height=None):
        self.width = width
        self.height = height or width
        self.pixels = [[(0, 0, 0, 0.0)] * self.width for _ in range(self.height)]

    def blend(self, x, y, color, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r0, g0, b0, a0 = self.pixels[y][x]
        a = alpha + a0 * (1 - alpha)
        if a <= 0:
            return
        mix = [(c * alpha + d * a0 * (1 - alpha)) / a for c, d in zip(color, (r0, g0, b0))]
        self.pixels[y][x] = (mix[0], mix[1], mix[2], a)

    def shape(self, inside, color, box=None, opacity=1.0):
        """Covers the pixels where inside(x, y) holds for the sample points."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(x, y, color, opacity * hits / (SAMPLES * SAMPLES))

    # ---- Shapes ----------------------------------------------------------

    def rect(self, x0, y0, x1, y1, color):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, color, (x0, y0, x1, y1))

    def framed_rect(self, x0, y0, x1, y1, fill, edge=OUTLINE):
        """A rectangle with a one-pixel edge (whole pixels, so crisp)."""
        self.rect(x0, y0, x1, y1, edge)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(lambda x, y: inside_polygon(points, x, y), color, (min(xs), min(ys), max(xs), max(ys)))

    def circle(self, cx, cy, r, color):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r_out, r_in, color):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return r_in * r_in <= d <= r_out * r_out

        self.shape(inside, color, (cx - r_out, cy - r_out, cx + r_out, cy + r_out))

    def line(self, points, width, color):
        """A thick polyline with round ends and joins."""
        half = width / 2.0
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        segments = list(zip(points, points[1:])) or [(points[0], points[0])]
        self.shape(lambda x, y: min(segment_distance(a, b, x, y) for a, b in segments) <= half, color,
                   (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))

    def outlined_polygon(self, points, fill, edge=OUTLINE, width=1.0):
        self.polygon(points, fill)
        self.line(points + [points[0]], width, edge)

    def argb(self):
        """The pixels as 0xAARRGGBB values, row by row from the top."""
        out = []
        for row in self.pixels:
            for r, g, b, a in row:
                alpha = int(round(a * 255))
                if alpha == 0:
                    out.append(0)
                    continue
                out.append((alpha << 24) | (clamp8(r) << 16) | (clamp8(g) << 8) | clamp8(b))
        return out


def clamp8(value):
    return max(0, min(255, int(round(value))))


def inside_polygon(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
        if (ya > y) != (yb > y):
            cross = xa + (y - ya) * (xb - xa) / (yb - ya)
            if x < cross:
                inside = not inside
    return inside


def segment_distance(a, b, x, y):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py)


def rotated(points, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


# ---- The program icon: a round badge, blue rim, white centre, blue one ------

def badge(size):
    p = Picture(size)
    k = size / 32.0
    c = size / 2.0
    p.circle(c, c, 15.6 * k, BLUE_D)
    p.circle(c, c, 14.8 * k if size > 16 else 14.3 * k, BLUE)
    # A lighter band on the rim's upper left gives it some depth.
    p.shape(lambda x, y: (x - c) ** 2 + (y - c) ** 2 <= (13.6 * k) ** 2 and (x - c) + (y - c) < -6 * k,
            BLUE_L, opacity=0.45)
    p.circle(c, c, 11.2 * k if size > 16 else 10.6 * k, BLUE_D)
    p.circle(c, c, 10.4 * k if size > 16 else 9.6 * k, WHITE)
    if size > 16:
        # The figure one: a stem with a flag to the upper left and a foot,
        # drawn on a 32-pixel grid. Its upright edges fall on whole pixels at
        # every size so that they stay sharp; only the flag's slant is smoothed.
        def q(v):
            return round(v * k)

        p.polygon([(q(14), q(8)), (q(18), q(8)), (q(18), q(22)), (q(14), q(22))], BLUE)
        p.polygon([(q(14), q(8)), (15.5 * k, q(8)), (15.5 * k, 12.5 * k), (11 * k, 14 * k), (q(11), 11 * k)], BLUE)
        p.rect(q(12), q(21), q(20), q(24), BLUE)
        p.rect(q(14), q(8), q(14) + max(1, q(1)), q(22), BLUE_D)
    else:
        # At 16 pixels the one is drawn on whole pixels to stay sharp.
        p.rect(7, 4, 9, 11, BLUE)
        p.rect(6, 5, 7, 7, BLUE)
        p.rect(5, 6, 6, 7, BLUE)
        p.rect(6, 10, 10, 12, BLUE)
    return p


# ---- Button glyphs -----------------------------------------------------------

def glyph_open_folder():
    p = Picture(16)
    # The folder's back with its tab.
    p.polygon([(1, 4), (6, 4), (7, 5), (13, 5), (13, 14), (1, 14)], TAN_D)
    p.polygon([(2, 5), (5.6, 5), (6.6, 6), (12, 6), (12, 13), (2, 13)], TAN)
    # The open front flap, leaning forward.
    p.outlined_polygon([(3.5, 8.5), (15.5, 8.5), (13, 14.5), (0.5, 14.5)], TAN_L, TAN_D)
    # A green arrow coming up out of it.
    p.line([(8, 11), (10.5, 7), (12.5, 3.5)], 2.0, GREEN_D)
    p.polygon([(9.5, 2), (15, 0.8), (13.8, 6.3)], GREEN_D)
    p.line([(8, 11), (10.5, 7), (12.3, 4)], 1.0, GREEN)
    p.polygon([(10.7, 2.5), (14, 1.8), (13.3, 5)], GREEN)
    return p


def glyph_text_colour():
    p = Picture(16)
    # A small window: title bar and white body.
    p.framed_rect(0, 1, 13, 13, WHITE, BLUE_D)
    p.rect(1, 2, 12, 4, BLUE)
    for y in (6, 8, 10):
        p.rect(2, y, 8 if y == 10 else 10, y + 1, GREY)
    # A yellow pencil across its lower right corner.
    body = [(6.0, 13.0), (13.0, 6.0), (15.8, 8.8), (8.8, 15.8)]
    p.outlined_polygon(body, YELLOW, YELLOW_D)
    p.line([(7.2, 14.3), (14.0, 7.5)], 1.0, YELLOW_L)
    p.polygon([(6.0, 13.0), (8.8, 15.8), (4.6, 16.0), (4.5, 15.8), (4.6, 15.4)], PINK)
    p.polygon([(4.6, 14.6), (5.7, 15.7), (4.2, 16.0)], OUTLINE)
    p.polygon([(13.0, 6.0), (14.2, 4.8), (17.0, 7.6), (15.8, 8.8)], RED)
    return p


def glyph_frame_colour():
    p = Picture(16)
    colours = [RED, ORANGE, YELLOW, GREEN, CYAN, BLUE, PURPLE, MAGENTA, GREY_D]
    for i, colour in enumerate(colours):
        x = 1 + (i % 3) * 5
        y = 1 + (i // 3) * 5
        p.rect(x, y, x + 4, y + 4, darker(colour))
        p.rect(x, y, x + 3, y + 3, colour)
    return p


def darker(colour, factor=0.62):
    return tuple(c * factor for c in colour)


# ---- The thirty pictures of the tray menu's image list -----------------------

def chevron_up(colour, dark, light):
    p = Picture(16)
    pts = [(8, 2.5), (14.5, 9), (14.5, 12.5), (8, 6), (1.5, 12.5), (1.5, 9)]
    p.outlined_polygon(pts, colour, dark)
    p.line([(2.6, 9.4), (8, 4)], 1.0, light)
    return p


def mirrored_vertically(p):
    q = Picture(p.width, p.height)
    q.pixels = [list(row) for row in reversed(p.pixels)]
    return q


def mirrored_horizontally(p):
    q = Picture(p.width, p.height)
    q.pixels = [list(reversed(row)) for row in p.pixels]
    return q


def double_chevron_right(colour, dark, light):
    p = Picture(16)
    for x in (0.5, 7.0):
        pts = [(x, 2), (x + 3, 2), (x + 9, 8), (x + 3, 14), (x, 14), (x + 6, 8)]
        p.outlined_polygon(pts, colour, dark)
        p.line([(x + 1.3, 3), (x + 6.4, 8)], 1.0, light)
    return p


def house():
    p = Picture(16)
    # An outline house in red: roof, walls and a door.
    p.line([(1.5, 8), (8, 1.8), (14.5, 8)], 1.6, RED_D)
    p.line([(1.5, 8), (8, 1.8), (14.5, 8)], 1.0, RED)
    p.rect(3, 7, 5, 15, RED)
    p.rect(11, 7, 13, 15, RED)
    p.rect(3, 13, 13, 15, RED)
    p.rect(7, 9, 9, 13, RED)
    p.rect(11, 2, 13, 5, RED)
    p.rect(3, 14, 13, 15, RED_D)
    return p


def green_bars():
    p = Picture(16)
    for y in (2, 7, 12):
        p.framed_rect(1, y, 15, y + 3, GREEN, GREEN_D)
        p.rect(2, y + 1, 14, y + 2, GREEN_L)
    return p


def gear():
    p = Picture(16)
    c = 8.0

    def tooth_or_body(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        if d <= 5.2:
            return d >= 2.2
        if d <= 7.4:
            angle = (math.degrees(math.atan2(dy, dx)) + 360 + 22.5) % 45
            return abs(angle - 22.5) <= 9.5
        return False

    def outline(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        if d <= 6.1:
            return d >= 1.3
        if d <= 8.0:
            angle = (math.degrees(math.atan2(dy, dx)) + 360 + 22.5) % 45
            return abs(angle - 22.5) <= 12.5
        return False

    p.shape(outline, YELLOW_D)
    p.shape(tooth_or_body, YELLOW)
    p.shape(lambda x, y: 3.0 <= math.hypot(x - c + 0.8, y - c + 0.8) <= 4.4 and (x - c) + (y - c) < 0,
            YELLOW_L, opacity=0.8)
    return p


def speaker(waves=0, muted=False):
    p = Picture(16)
    p.outlined_polygon([(1.5, 5.5), (4.5, 5.5), (8.5, 1.5), (8.5, 14.5), (4.5, 10.5), (1.5, 10.5)], GREY_L,
                       GREY_D)
    p.rect(2, 6, 5, 10, GREY)
    if muted:
        p.line([(10.5, 5.5), (14.5, 10.5)], 1.8, RED)
        p.line([(14.5, 5.5), (10.5, 10.5)], 1.8, RED)
    for i in range(waves):
        r = 3.0 + 2.5 * i
        p.shape(lambda x, y, r=r: abs(math.hypot(x - 8.5, y - 8) - r) <= 0.6 and x > 8.5 + r * 0.45,
                BLUE)
    return p


def arrow(direction, colour, dark):
    """A plain arrow pointing right, turned to the direction (degrees)."""
    p = Picture(16)
    pts = [(1.5, 6), (8, 6), (8, 2.5), (14.5, 8), (8, 13.5), (8, 10), (1.5, 10)]
    pts = rotated(pts, 8, 8, direction)
    p.outlined_polygon(pts, colour, dark)
    return p


def clock():
    p = Picture(16)
    p.circle(8, 8, 7.5, BLUE_D)
    p.circle(8, 8, 6.3, WHITE)
    for h in range(12):
        a = math.radians(h * 30)
        x, y = 8 + 5.2 * math.sin(a), 8 - 5.2 * math.cos(a)
        p.circle(x, y, 0.55 if h % 3 else 0.8, GREY_D)
    p.line([(8, 8), (8, 3.6)], 1.3, OUTLINE)
    p.line([(8, 8), (11, 9.8)], 1.3, OUTLINE)
    p.circle(8, 8, 1.0, RED)
    return p


def bell():
    p = Picture(16)
    body = [(8, 1.5), (10.5, 2.5), (11.8, 5), (12, 9), (14.5, 12), (1.5, 12), (4, 9), (4.2, 5), (5.5, 2.5)]
    p.outlined_polygon(body, YELLOW, YELLOW_D)
    p.line([(6, 4.5), (5.6, 9)], 1.0, YELLOW_L)
    p.circle(8, 13.6, 1.8, YELLOW_D)
    p.circle(8, 13.4, 1.1, ORANGE)
    return p


def note():
    p = Picture(16)
    p.line([(6.5, 12.5), (6.5, 2.5), (13.5, 1.2), (13.5, 11)], 1.6, BLUE_D)
    p.line([(6.5, 4.6), (13.5, 3.3)], 1.6, BLUE_D)
    p.shape(lambda x, y: ((x - 4.6) / 2.8) ** 2 + ((y - 12.8) / 2.1) ** 2 <= 1, BLUE)
    p.shape(lambda x, y: ((x - 11.6) / 2.8) ** 2 + ((y - 11.4) / 2.1) ** 2 <= 1, BLUE)
    return p


def disc():
    p = Picture(16)
    p.circle(8, 8, 7.5, GREY_D)
    p.circle(8, 8, 6.6, GREY_L)
    p.shape(lambda x, y: 2.5 <= math.hypot(x - 8, y - 8) <= 6.6 and -2.5 < (x - 8) - (y - 8) < 2.5 and x > 8,
            BLUE_L)
    p.shape(lambda x, y: 2.5 <= math.hypot(x - 8, y - 8) <= 6.6 and -2.5 < (x - 8) - (y - 8) < 2.5 and x < 8,
            YELLOW_L)
    p.circle(8, 8, 2.6, GREY)
    # The hole in the middle lets the background through.
    for y in range(p.height):
        for x in range(p.width):
            if math.hypot(x + 0.5 - 8, y + 0.5 - 8) < 1.2:
                p.pixels[y][x] = (0, 0, 0, 0.0)
    return p


def eject():
    p = Picture(16)
    p.outlined_polygon([(8, 2), (14.5, 9), (1.5, 9)], GREEN, GREEN_D)
    p.framed_rect(2, 11, 14, 14, GREEN, GREEN_D)
    return p


def power():
    p = Picture(16)
    p.shape(lambda x, y: abs(math.hypot(x - 8, y - 8.6) - 5.4) <= 1.0 and not (y < 8 and abs(x - 8) < 2.6),
            RED)
    p.line([(8, 1.8), (8, 8)], 2.0, RED)
    return p


def globe():
    p = Picture(16)
    p.circle(8, 8, 7.5, BLUE_D)
    p.circle(8, 8, 6.6, BLUE_L)

    def grid(x, y):
        dx, dy = x - 8, y - 8
        if math.hypot(dx, dy) >= 6.6:
            return False
        meridians = abs((dx / 3.4) ** 2 + (dy / 6.6) ** 2 - 1) < 0.16
        parallels = abs(dy) < 0.5 or abs(dy + 3.5) < 0.45 or abs(dy - 3.5) < 0.45
        return abs(dx) < 0.5 or meridians or parallels

    p.shape(grid, BLUE)
    return p


def folder():
    p = Picture(16)
    p.polygon([(1, 3), (6, 3), (7, 4), (15, 4), (15, 14), (1, 14)], TAN_D)
    p.polygon([(2, 4), (5.6, 4), (6.6, 5), (14, 5), (14, 13), (2, 13)], TAN)
    p.rect(2, 6, 14, 7, TAN_L)
    return p


def info():
    p = Picture(16)
    p.circle(8, 8, 7.5, BLUE_D)
    p.circle(8, 8, 6.6, BLUE)
    p.rect(7, 7, 9, 12, WHITE)
    p.rect(6, 7, 7, 8, WHITE)
    p.rect(6, 11, 10, 12, WHITE)
    p.rect(7, 4, 9, 6, WHITE)
    return p


def question():
    p = Picture(16)
    p.circle(8, 8, 7.5, GREEN_D)
    p.circle(8, 8, 6.6, GREEN)
    p.shape(lambda x, y: abs(math.hypot(x - 8, y - 6.2) - 2.4) <= 0.85 and not (y > 6.2 and x < 8.2), WHITE)
    p.line([(9.3, 8.2), (8, 9.2), (8, 10)], 1.7, WHITE)
    p.rect(7, 11, 9, 13, WHITE)
    return p


def keyboard():
    p = Picture(16)
    p.framed_rect(0, 4, 16, 13, GREY_L, GREY_D)
    for y, start, count in ((6, 2, 6), (8, 3, 5)):
        for i in range(count):
            p.rect(start + 2 * i, y, start + 2 * i + 1, y + 1, GREY_D)
    p.rect(4, 10, 12, 11, GREY_D)
    return p


def calendar():
    p = Picture(16)
    p.framed_rect(1, 2, 15, 15, WHITE, GREY_D)
    p.rect(2, 3, 14, 6, RED)
    for x in (4, 11):
        p.rect(x, 1, x + 1, 4, OUTLINE)
    for y in (8, 10, 12):
        for x in (3, 6, 9, 12):
            if not (y == 12 and x == 12):
                p.rect(x, y, x + 2, y + 1, GREY)
    p.rect(9, 10, 11, 11, RED)
    return p


def hourglass():
    p = Picture(16)
    p.rect(3, 1, 13, 3, TAN_D)
    p.rect(3, 13, 13, 15, TAN_D)
    glass = [(4.5, 3), (11.5, 3), (11.5, 4.5), (8.8, 8), (11.5, 11.5), (11.5, 13), (4.5, 13), (4.5, 11.5),
             (7.2, 8), (4.5, 4.5)]
    p.outlined_polygon(glass, rgb(0xEAF4FF), GREY_D)
    p.polygon([(5.6, 12.4), (10.4, 12.4), (10.4, 11.8), (8.0, 9.6), (5.6, 11.8)], YELLOW)
    p.polygon([(6.4, 5.0), (9.6, 5.0), (8.0, 7.0)], YELLOW)
    return p


def monitor():
    p = Picture(16)
    p.framed_rect(0, 1, 16, 12, BLUE, GREY_D)
    p.rect(1, 2, 15, 11, GREY_D)
    p.rect(2, 3, 14, 10, BLUE)
    p.line([(3.5, 8.5), (6.5, 4.5)], 1.0, BLUE_L)
    p.rect(6, 12, 10, 14, GREY_D)
    p.rect(3, 14, 13, 15, GREY_D)
    return p


def tick():
    p = Picture(16)
    p.line([(2.5, 8.5), (6.2, 12.2), (13.5, 3.5)], 3.4, GREEN_D)
    p.line([(2.5, 8.5), (6.2, 12.2), (13.5, 3.5)], 2.0, GREEN)
    return p


def cross():
    p = Picture(16)
    for a, b in (((3, 3), (13, 13)), ((13, 3), (3, 13))):
        p.line([a, b], 3.6, RED_D)
    for a, b in (((3, 3), (13, 13)), ((13, 3), (3, 13))):
        p.line([a, b], 2.2, RED)
    return p


def menu_pictures():
    up_orange = chevron_up(ORANGE, ORANGE_D, ORANGE_L)
    down_blue = mirrored_vertically(chevron_up(BLUE, BLUE_D, BLUE_L))
    right_orange = double_chevron_right(ORANGE, ORANGE_D, ORANGE_L)
    left_blue = mirrored_horizontally(double_chevron_right(BLUE, BLUE_D, BLUE_L))
    return [
        speaker(),                      # 0 speaker
        speaker(muted=True),            # 1 speaker, muted
        speaker(waves=2),               # 2 speaker, loud
        arrow(180, BLUE, BLUE_D),       # 3 arrow left
        arrow(0, ORANGE, ORANGE_D),     # 4 arrow right
        arrow(-90, GREEN, GREEN_D),     # 5 arrow up
        arrow(90, RED, RED_D),          # 6 arrow down
        clock(),                        # 7 clock
        bell(),                         # 8 alarm bell
        note(),                         # 9 musical note
        disc(),                         # 10 compact disc
        eject(),                        # 11 eject
        power(),                        # 12 power
        globe(),                        # 13 globe
        folder(),                       # 14 folder
        house(),                        # 15 red house outline (about)
        green_bars(),                   # 16 three green bars (stereo)
        info(),                         # 17 information
        gear(),                         # 18 yellow gear (settings)
        question(),                     # 19 question
        keyboard(),                     # 20 keyboard
        calendar(),                     # 21 calendar
        up_orange,                      # 22 orange chevron up (louder)
        down_blue,                      # 23 blue chevron down (softer)
        hourglass(),                    # 24 hourglass
        monitor(),                      # 25 monitor
        tick(),                         # 26 tick
        cross(),                        # 27 cross
        left_blue,                      # 28 blue double chevrons left (left channel)
        right_orange,                   # 29 orange double chevrons right (right channel)
    ]


# ---- Output --------------------------------------------------------------------

def c_array(name, picture):
    values = picture.argb()
    lines = []
    for i in range(0, len(values), 8):
        lines.append("    " + ", ".join("0x%08X" % v for v in values[i:i + 8]) + ",")
    return "const uint32_t %s[%d] = {\n%s\n};\n" % (name, len(values), "\n".join(lines))


def write_cpp(path, program, menu, icons):
    parts = [
        "// Generated by resources/make_pictures.py from its drawings: do not edit, run the script.\n",
        '#include "resources/pictures_data.h"\n\n',
        "// clang-format off\n",
        "namespace {\n\n",
    ]
    for name, picture in program:
        parts.append(c_array(name, picture) + "\n")
    for i, picture in enumerate(menu):
        parts.append(c_array("MenuPicture%dPixels" % i, picture) + "\n")
    for name, picture in icons:
        if name not in dict(program):
            parts.append(c_array(name, picture) + "\n")
    parts.append("} // namespace\n\n")
    parts.append("const TPictureData ProgramPictureData[PictureCount] = {\n")
    for name, picture in program:
        parts.append("    {%d, %d, %s},\n" % (picture.width, picture.height, name))
    parts.append("};\n\n")
    parts.append("const TPictureData MenuPictureData[MenuPictureCount] = {\n")
    for i, picture in enumerate(menu):
        parts.append("    {%d, %d, MenuPicture%dPixels},\n" % (picture.width, picture.height, i))
    parts.append("};\n\n")
    parts.append("const TPictureData ProgramIconData[ProgramIconCount] = {\n")
    for name, picture in icons:
        parts.append("    {%d, %d, %s},\n" % (picture.width, picture.height, name))
    parts.append("};\n")
    parts.append("// clang-format on\n")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(parts))


def ico_image(picture):
    """One icon image: a 32-bit bottom-up DIB (height doubled for the mask) and its mask."""
    w, h = picture.width, picture.height
    values = picture.argb()
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            v = values[y * w + x]
            xor += bytes(((v >> 0) & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(h)):
        row = bytearray(stride)
        for x in range(w):
            if values[y * w + x] >> 24 == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(xor) + bytes(mask)


def write_ico(path, pictures):
    images = [ico_image(p) for p in pictures]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for picture, image in zip(pictures, images):
        out += struct.pack("<BBBBHHII", picture.width % 256, picture.height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(path, "wb") as f:
        f.write(out)


def write_png(path, picture):
    """An 8-bit RGBA PNG, not interlaced, each row with filter type 0."""
    w, h = picture.width, picture.height
    values = picture.argb()
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for v in values[y * w:(y + 1) * w]:
            raw += bytes(((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, (v >> 24) & 0xFF))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


ICON_THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# The sizes at which trays and panels draw the icon; the program carries these.
TRAY_ICON_SIZES = (16, 22, 24, 32, 48, 64)


def write_sheet(path, pictures, scale=6, columns=8, background=(0xF0, 0xF0, 0xF0)):
    """All pictures enlarged in rows on a light face, as a PPM file."""
    gap = 6
    cell = max(max(p.width, p.height) for p in pictures) * scale + gap
    rows = (len(pictures) + columns - 1) // columns
    width, height = columns * cell + gap, rows * cell + gap
    canvas = [[background] * width for _ in range(height)]
    for index, p in enumerate(pictures):
        x0, y0 = gap + (index % columns) * cell, gap + (index // columns) * cell
        values = p.argb()
        for y in range(p.height * scale):
            for x in range(p.width * scale):
                v = values[(y // scale) * p.width + x // scale]
                a = (v >> 24) / 255.0
                src = ((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF)
                canvas[y0 + y][x0 + x] = tuple(int(round(s * a + b * (1 - a))) for s, b in zip(src, background))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        for row in canvas:
            f.write(bytes(c for pixel in row for c in pixel))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also write every picture enlarged into this PPM file")
    args = parser.parse_args()

    icon16, icon32 = badge(16), badge(32)
    # In the order of TPictureId.
    program = [
        ("ProgramIcon16Pixels", icon16),
        ("ProgramIcon32Pixels", icon32),
        ("OpenFolderPixels", glyph_open_folder()),
        ("TextColorPixels", glyph_text_colour()),
        ("FrameColorPixels", glyph_frame_colour()),
    ]
    menu = menu_pictures()
    assert len(menu) == 30
    # The tray's sizes, smallest first; 16 and 32 are the pictures above.
    icons = [("ProgramIcon%dPixels" % size, {16: icon16, 32: icon32}.get(size) or badge(size))
             for size in TRAY_ICON_SIZES]
    write_cpp(os.path.join(ROOT, "src", "resources", "pictures_data.cpp"), program, menu, icons)
    # The small icon at 100 % to 200 % (16 to 32 px) and the large one up to
    # 200 % (32 to 64 px): at a scaled desktop the system picks its size
    # here rather than stretching a smaller picture.
    write_ico(os.path.join(ROOT, "resources", "tembrel.ico"),
              [icon16, badge(20), badge(24), icon32, badge(40), badge(48), badge(64)])
    icons = os.path.join(ROOT, "resources", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_THEME_SIZES:
        write_png(os.path.join(icons, "%d.png" % size), {16: icon16, 32: icon32}.get(size) or badge(size))
    if args.sheet:
        write_sheet(args.sheet, [p for _, p in program] + menu)


if __name__ == "__main__":
    main()
