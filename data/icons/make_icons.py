#!/usr/bin/env python3
"""Draws Vantrel's pictures: the application icon (also in the sizes of the desktop's icon theme and as SVG),
the main window's background and the button pictures.

Standard library only. Shapes are signed distance functions; a pixel's coverage comes from the distance
to the shape's edge, which gives smooth edges without supersampling. Run from any directory:
    python3 data/icons/make_icons.py
"""
import collections
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# ---- PNG output -------------------------------------------------------------------------------

def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(row, prev, bpp):
    """The row under each PNG filter; the one with the smallest sum of magnitudes compresses best."""
    n = len(row)
    left = [0] * bpp + row[:-bpp]
    upleft = [0] * bpp + prev[:-bpp]
    candidates = [
        (0, row),
        (1, [(row[i] - left[i]) & 255 for i in range(n)]),
        (2, [(row[i] - prev[i]) & 255 for i in range(n)]),
        (3, [(row[i] - ((left[i] + prev[i]) >> 1)) & 255 for i in range(n)]),
        (4, [(row[i] - _paeth(left[i], prev[i], upleft[i])) & 255 for i in range(n)]),
    ]
    return min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))


def write_png(path, width, height, pixels, alpha):
    """pixels: rows of (r, g, b, a) floats in 0..1."""
    bpp = 4 if alpha else 3
    raw = bytearray()
    prev = [0] * (width * bpp)
    for y in range(height):
        row = []
        for r, g, b, a in pixels[y]:
            row += [round(r * 255), round(g * 255), round(b * 255)]
            if alpha:
                row.append(round(a * 255))
        kind, data = _filtered(row, prev, bpp)
        raw.append(kind)
        raw += bytes(data)
        prev = row

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


# ---- Drawing ----------------------------------------------------------------------------------

def hex_color(h, a=1.0):
    return (int(h[1:3], 16) / 255, int(h[3:5], 16) / 255, int(h[5:7], 16) / 255, a)


def mix(c1, c2, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


class Canvas:
    """A square or rectangular picture in unit coordinates: x from 0 to 1 across, y from 0 to height/width."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [[background] * width for _ in range(height)]

    def fill(self, sdf, color, soften=1.0):
        """Paints a shape given by its signed distance (negative inside); color is a colour or f(x, y)."""
        scale = self.width
        for j in range(self.height):
            y = (j + 0.5) / scale
            row = self.px[j]
            for i in range(self.width):
                x = (i + 0.5) / scale
                cover = 0.5 - sdf(x, y) * scale / soften
                if cover <= 0:
                    continue
                c = color(x, y) if callable(color) else color
                a = c[3] * min(cover, 1.0)
                r0, g0, b0, a0 = row[i]
                out = a + a0 * (1 - a)
                if out > 0:
                    row[i] = tuple((c[k] * a + row[i][k] * a0 * (1 - a)) / out for k in range(3)) + (out,)

    def save(self, name, alpha=True):
        path = os.path.join(HERE, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, self.width, self.height, self.px, alpha)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = min(max((px * vx + py * vy) / (vx * vx + vy * vy), 0), 1)
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for k in range(n):
            (ax, ay), (bx, by) = points[k], points[k - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = min(max((wx * ex + wy * ey) / (ex * ex + ey * ey), 0), 1)
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def shadow(sdf, dy, spread):
    """The shape moved down by dy and widened into a soft shadow."""
    return lambda x, y: sdf(x, y - dy) - spread


# ---- Pictures ---------------------------------------------------------------------------------

class RoundedRect:
    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1, self.r = x0, y0, x1, y1, r

    def sdf(self):
        return rounded_rect(self.x0, self.y0, self.x1, self.y1, self.r)

    def shadow(self, dy, spread):
        return RoundedRect(self.x0 - spread, self.y0 + dy - spread, self.x1 + spread, self.y1 + dy + spread,
                           self.r + spread)

    def svg(self, attrs):
        return (f'<rect x="{_u(self.x0)}" y="{_u(self.y0)}" width="{_u(self.x1 - self.x0)}" '
                f'height="{_u(self.y1 - self.y0)}" rx="{_u(self.r)}"{attrs}/>')


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sdf(self):
        return circle(self.cx, self.cy, self.r)

    def shadow(self, dy, spread):
        return Circle(self.cx, self.cy + dy, self.r + spread)

    def svg(self, attrs):
        return f'<circle cx="{_u(self.cx)}" cy="{_u(self.cy)}" r="{_u(self.r)}"{attrs}/>'


class Polygon:
    def __init__(self, points):
        self.points = points

    def sdf(self):
        return polygon(self.points)

    def svg(self, attrs):
        return f'<polygon points="{" ".join(f"{_u(x)},{_u(y)}" for x, y in self.points)}"{attrs}/>'


class AboveWave:
    """Everything above the curve y = level + amp * sin(freq * x)."""

    def __init__(self, level, amp, freq):
        self.level, self.amp, self.freq = level, amp, freq

    def sdf(self):
        return lambda x, y: y - self.level - self.amp * math.sin(x * self.freq)

    def svg(self, attrs):
        curve = " ".join(f"L{_u(k / 32)},{_u(self.level + self.amp * math.sin(k / 32 * self.freq))}"
                         for k in range(33))
        return f'<path d="M0,0 {curve} L{_u(1)},0 Z"{attrs}/>'


class Flat:
    def __init__(self, color, alpha=1.0):
        self.color, self.alpha = color, alpha

    def raster(self):
        return hex_color(self.color, self.alpha)

    def svg(self, defs):
        return f' fill="{self.color}"' + (f' fill-opacity="{self.alpha}"' if self.alpha < 1 else "")


class Downward:
    """A gradient from top colour at y0 to bottom colour at y1."""

    def __init__(self, top, bottom, y0, y1):
        self.top, self.bottom, self.y0, self.y1 = top, bottom, y0, y1

    def raster(self):
        return lambda x, y: mix(hex_color(self.top), hex_color(self.bottom), (y - self.y0) / (self.y1 - self.y0))

    def svg(self, defs):
        gid = _define(defs, '<linearGradient id="{}" gradientUnits="userSpaceOnUse" x1="0" '
                      f'y1="{_u(self.y0)}" x2="0" y2="{_u(self.y1)}"><stop offset="0" stop-color="{self.top}"/>'
                      f'<stop offset="1" stop-color="{self.bottom}"/></linearGradient>')
        return f' fill="url(#{gid})"'


# One layer of a vector picture: a shape, its paint, an optional shape it is clipped to, and how many
# pixels its edge fades over (shadows fade softly).
Layer = collections.namedtuple("Layer", "shape paint clip soften", defaults=(None, 1.0))

SVG_SIZE = 256


def _define(defs, element):
    """The id of a definition ("{}" stands for its id), made once however often it is used."""
    if element not in defs:
        defs[element] = f"d{len(defs)}"
    return defs[element]


def _u(v):
    """A unit coordinate in the SVG's pixels."""
    return f"{v * SVG_SIZE:.2f}".rstrip("0").rstrip(".")


def render_png(layers, size, name, grey=False):
    c = Canvas(size, size)
    for layer in layers:
        sdf = layer.shape.sdf()
        if layer.clip:
            sdf = intersect(layer.clip.sdf(), sdf)
        c.fill(sdf, layer.paint.raster(), soften=layer.soften)
    if grey:
        c.px = [[(l, l, l, a) for r, g, b, a in row for l in [0.30 * r + 0.59 * g + 0.11 * b]] for row in c.px]
    c.save(name)


def write_svg(layers, name):
    defs, body = {}, []
    for layer in layers:
        attrs = layer.paint.svg(defs)
        if layer.clip:
            clip = '<clipPath id="{}">' + layer.clip.svg("") + "</clipPath>"
            attrs += f' clip-path="url(#{_define(defs, clip)})"'
        if layer.soften > 1:
            blur = ('<filter id="{}" x="-10%" y="-10%" width="120%" height="120%">'
                    f'<feGaussianBlur stdDeviation="{layer.soften * 0.4:g}"/></filter>')
            attrs += f' filter="url(#{_define(defs, blur)})"'
        body.append("  " + layer.shape.svg(attrs))
    definitions = [element.replace("{}", ident, 1) for element, ident in defs.items()]
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{SVG_SIZE}" height="{SVG_SIZE}" '
                f'viewBox="0 0 {SVG_SIZE} {SVG_SIZE}">\n  <defs>\n    ' + "\n    ".join(definitions)
                + "\n  </defs>\n" + "\n".join(body) + "\n</svg>\n")


# The application icon: a blue tile with a landscape photo and an orange download badge.
_TILE = RoundedRect(0.06, 0.06, 0.94, 0.94, 0.19)
_CARD = RoundedRect(0.19, 0.21, 0.79, 0.69, 0.035)
_PHOTO = RoundedRect(0.235, 0.255, 0.745, 0.645, 0.015)
_BADGE = Circle(0.715, 0.715, 0.175)
APP_ICON = [
    Layer(_TILE.shadow(0.012, 0.0), Flat("#0b2140", 0.35), soften=3),
    Layer(_TILE, Downward("#4a90e2", "#1d4f96", 0.06, 0.94)),
    Layer(AboveWave(0.40, 0.10, 3.0), Flat("#ffffff", 0.08), clip=_TILE),
    Layer(_CARD.shadow(0.015, 0.004), Flat("#0a1e3a", 0.30), soften=4),
    Layer(_CARD, Flat("#ffffff")),
    Layer(_PHOTO, Downward("#8cc8ff", "#dff0ff", 0.255, 0.645)),
    Layer(Circle(0.625, 0.365, 0.055), Flat("#ffcc33"), clip=_PHOTO),
    Layer(Polygon([(0.20, 0.66), (0.43, 0.40), (0.62, 0.66)]), Flat("#3f9b4a"), clip=_PHOTO),
    Layer(Polygon([(0.45, 0.66), (0.62, 0.47), (0.80, 0.66)]), Flat("#2c7a3a"), clip=_PHOTO),
    Layer(_BADGE.shadow(0.012, 0.0), Flat("#0a1e3a", 0.35), soften=3),
    Layer(_BADGE, Downward("#ffab3d", "#f07818", 0.54, 0.89)),
    Layer(Polygon([(0.665, 0.615), (0.765, 0.615), (0.765, 0.705), (0.815, 0.705), (0.715, 0.800),
                   (0.615, 0.705), (0.665, 0.705)]), Flat("#ffffff")),
]

# The sizes of the desktop's icon theme that the application icon ships in, beside the scalable one.
THEME_SIZES = (16, 32, 48, 64, 128, 256)


def app_icon(size, name, grey=False):
    """The program's icon; in shades of grey when asked."""
    render_png(APP_ICON, size, name, grey)


def background(width, height, name):
    """A calm, light wash with a few soft waves, quiet enough to keep black text readable."""
    h = height / width
    c = Canvas(width, height)
    c.fill(lambda x, y: -1, lambda x, y: mix(hex_color("#f7faff"), hex_color("#e3edf8"), y / h + 0.15 * x))
    waves = [(0.62, 0.05, 2.4, 0.0, "#c9dcf2", 0.55), (0.74, 0.04, 3.1, 1.3, "#bcd3ee", 0.45),
             (0.86, 0.035, 2.0, 2.4, "#b2cbe8", 0.40)]
    for level, amp, freq, phase, col, alpha in waves:
        c.fill(lambda x, y, l=level, a=amp, f=freq, p=phase: (l * h + a * math.sin(f * x * math.pi + p)) - y,
               hex_color(col, alpha), soften=2.5)
    for cx, cy, r, alpha in [(0.85, 0.12, 0.45, 0.75), (0.12, 0.28, 0.35, 0.45)]:
        c.fill(lambda x, y: -1, lambda x, y, cx=cx, cy=cy, r=r, a=alpha:
               hex_color("#ffffff", a * max(0.0, 1 - math.hypot(x - cx, y - cy) / r) ** 2))
    c.save(name, alpha=False)


def scan_button(size, name):
    """A magnifier."""
    c = Canvas(size, size)
    ink = hex_color("#264a78")
    c.fill(circle(0.42, 0.42, 0.25), hex_color("#d6ebff", 0.9))
    c.fill(subtract(circle(0.42, 0.42, 0.30), circle(0.42, 0.42, 0.215)), ink)
    c.fill(segment(0.63, 0.63, 0.84, 0.84, 0.085), hex_color("#3b3b3b"))
    c.fill(segment(0.31, 0.34, 0.37, 0.28, 0.03), hex_color("#ffffff", 0.9))
    c.save(name)


def download_button(size, name):
    """A green arrow pointing down onto a tray."""
    c = Canvas(size, size)
    green = lambda x, y: mix(hex_color("#43b14b"), hex_color("#23832c"), y)
    c.fill(polygon([(0.39, 0.08), (0.61, 0.08), (0.61, 0.42), (0.80, 0.42), (0.50, 0.72), (0.20, 0.42),
                    (0.39, 0.42)]), green)
    tray = polygon([(0.10, 0.62), (0.20, 0.62), (0.20, 0.80), (0.80, 0.80), (0.80, 0.62), (0.90, 0.62),
                    (0.90, 0.91), (0.10, 0.91)])
    c.fill(tray, hex_color("#4a5a6e"))
    c.save(name)


if __name__ == "__main__":
    app_icon(256, "vantrel.png")
    app_icon(64, "vantrel-64.png")
    # The browser toolbar button's pictures, which ship beside the program: coloured while the
    # pointer is over the button, grey otherwise.
    app_icon(20, "../browser/vtx.png")
    app_icon(20, "../browser/vtx_sw.png", grey=True)
    for size in THEME_SIZES:
        app_icon(size, f"hicolor/{size}x{size}/apps/vantrel.png")
    write_svg(APP_ICON, "hicolor/scalable/apps/vantrel.svg")
    background(470, 420, "background.png")
    scan_button(24, "scan.png")
    download_button(24, "download.png")
