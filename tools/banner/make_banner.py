#!/usr/bin/python3
"""Draws resources/banner.png: the product name in light display-face lettering on red.

    tools/banner/make_banner.py

The editor never shows the picture as it is: it turns it into an alpha mask (the red
becomes transparent, the lettering opaque) and fills that with the theme's foreground
colour. So the picture must be exactly the red 185, 3, 26 and white with antialiased
edges between them, 4178 x 896 RGB. Needs Debian's python3-pil; the build uses the
committed file.
"""

import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
FACE = ROOT / "resources" / "Michroma-Regular.ttf"
OUT = ROOT / "resources" / "banner.png"

WIDTH, HEIGHT = 4178, 896
RED = (185, 3, 26)
LIGHT = (255, 255, 255)
TEXT = "ZARVO DRUMS"
MARGIN = 60   # left and right of the lettering
STROKE = 8    # thickens Michroma's thin strokes, so the name reads at 220 px wide


def main() -> None:
    # The largest size whose lettering fits between the margins.
    probe = ImageFont.truetype(str(FACE), 1000)
    left, _, right, _ = probe.getbbox(TEXT, stroke_width=STROKE)
    size = int(1000 * (WIDTH - 2 * MARGIN) / (right - left))
    font = ImageFont.truetype(str(FACE), size)
    left, top, right, bottom = font.getbbox(TEXT, stroke_width=STROKE)

    image = Image.new("RGB", (WIDTH, HEIGHT), RED)
    draw = ImageDraw.Draw(image)
    x = (WIDTH - (right - left)) / 2 - left
    y = (HEIGHT - (bottom - top)) / 2 - top
    draw.text((x, y), TEXT, font=font, fill=LIGHT, stroke_width=STROKE, stroke_fill=LIGHT)
    image.save(OUT, optimize=True)
    print(f"{OUT.relative_to(ROOT)}: {WIDTH} x {HEIGHT}, lettering {size} px")


if __name__ == "__main__":
    main()
