#!/usr/bin/env python3
"""Draws Kubeln's icon, a die showing five, as a 64 x 64 RGBA PNG and as the
same picture in SVG for desktops that scale icons.

Only the standard library is used. Each pixel of the PNG is sampled 8 x 8
times so the edges are smooth. Run it from anywhere: it writes kubeln.png and
kubeln.svg beside itself.
"""

import math
import pathlib
import struct
import zlib

SIZE = 64
SAMPLES = 8

BODY_LEFT, BODY_TOP, BODY_RIGHT, BODY_BOTTOM = 5.0, 4.0, 57.0, 56.0
SHADOW_SHIFT = 3.0
CORNER = 10.0
BORDER = 2.2
PIP_RADIUS = 5.2
PIPS = [(19.0, 18.0), (43.0, 18.0), (31.0, 30.0), (19.0, 42.0), (43.0, 42.0)]

BORDER_COLOUR = (40, 40, 60)
PIP_COLOUR = (150, 0, 30)
SHADOW_ALPHA = 0.35


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius**2


def body_colour(y):
    # A light top edge fading to a soft grey, so the die looks lit from above.
    t = (y - BODY_TOP) / (BODY_BOTTOM - BODY_TOP)
    level = round(255 - 45 * t)
    return (level, level, min(255, level + 8))


def sample(x, y):
    """Colour and opacity of one sample point."""
    if inside_rounded_rect(x, y, BODY_LEFT, BODY_TOP, BODY_RIGHT, BODY_BOTTOM, CORNER):
        if any(math.hypot(x - px, y - py) <= PIP_RADIUS for px, py in PIPS):
            return PIP_COLOUR, 1.0
        inner = inside_rounded_rect(x, y, BODY_LEFT + BORDER, BODY_TOP + BORDER,
                                    BODY_RIGHT - BORDER, BODY_BOTTOM - BORDER,
                                    CORNER - BORDER)
        return (body_colour(y) if inner else BORDER_COLOUR), 1.0
    if inside_rounded_rect(x, y, BODY_LEFT + SHADOW_SHIFT, BODY_TOP + SHADOW_SHIFT,
                           BODY_RIGHT + SHADOW_SHIFT, BODY_BOTTOM + SHADOW_SHIFT, CORNER):
        return (0, 0, 0), SHADOW_ALPHA
    return (0, 0, 0), 0.0


def pixel(px, py):
    red = green = blue = alpha = 0.0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            (r, g, b), a = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            red += r * a
            green += g * a
            blue += b * a
            alpha += a
    if alpha == 0:
        return (0, 0, 0, 0)
    count = SAMPLES * SAMPLES
    return (round(red / alpha), round(green / alpha), round(blue / alpha),
            round(255 * alpha / count))


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def rounded_rect_svg(left, top, right, bottom, radius, fill, extra=""):
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>' %
            (left, top, right - left, bottom - top, radius, fill, extra))


def svg():
    """The PNG's shapes as vectors: shadow, border, lit body, pips."""
    shift = SHADOW_SHIFT
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
        (SIZE, SIZE, SIZE, SIZE),
        '  <defs>',
        '    <linearGradient id="body" gradientUnits="userSpaceOnUse" x1="0" y1="%g" x2="0" y2="%g">'
        % (BODY_TOP, BODY_BOTTOM),
        '      <stop offset="0" stop-color="%s"/>' % hex_colour(body_colour(BODY_TOP)),
        '      <stop offset="1" stop-color="%s"/>' % hex_colour(body_colour(BODY_BOTTOM)),
        '    </linearGradient>',
        '  </defs>',
        '  ' + rounded_rect_svg(BODY_LEFT + shift, BODY_TOP + shift, BODY_RIGHT + shift,
                                BODY_BOTTOM + shift, CORNER, "#000000",
                                ' fill-opacity="%g"' % SHADOW_ALPHA),
        '  ' + rounded_rect_svg(BODY_LEFT, BODY_TOP, BODY_RIGHT, BODY_BOTTOM, CORNER,
                                hex_colour(BORDER_COLOUR)),
        '  ' + rounded_rect_svg(BODY_LEFT + BORDER, BODY_TOP + BORDER, BODY_RIGHT - BORDER,
                                BODY_BOTTOM - BORDER, CORNER - BORDER, "url(#body)"),
    ]
    lines += ['  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, PIP_RADIUS,
                                                               hex_colour(PIP_COLOUR))
              for x, y in PIPS]
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


def main():
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
           png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))
    folder = pathlib.Path(__file__).resolve().parent
    (folder / "kubeln.png").write_bytes(png)
    (folder / "kubeln.svg").write_text(svg(), encoding="ascii")


if __name__ == "__main__":
    main()
