#!/usr/bin/python3
"""Draws the program icons of the two standalone programs, installed with their desktop
entries: a light "Z" (full edition) or "Z1" (Single edition) in the display face on the
instrument's red. Needs Debian's python3-pil; the install uses the committed files.

    tools/icons/make_icons.py
"""

import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
FACE = ROOT / "resources" / "Michroma-Regular.ttf"
OUT = ROOT / "resources" / "linux"
SIZE = 256
RED = (185, 3, 26)
LIGHT = (255, 255, 255)


def icon(text: str, name: str) -> None:
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((8, 8, SIZE - 8, SIZE - 8), radius=40, fill=RED)
    room = SIZE - 2 * 48
    probe = ImageFont.truetype(str(FACE), 200)
    left, top, right, bottom = probe.getbbox(text, stroke_width=3)
    size = int(200 * min(room / (right - left), room / (bottom - top)))
    font = ImageFont.truetype(str(FACE), size)
    left, top, right, bottom = font.getbbox(text, stroke_width=3)
    x = (SIZE - (right - left)) / 2 - left
    y = (SIZE - (bottom - top)) / 2 - top
    draw.text((x, y), text, font=font, fill=LIGHT, stroke_width=3, stroke_fill=LIGHT)
    path = OUT / f"{name}.png"
    image.save(path, optimize=True)
    print(f"{path.relative_to(ROOT)}: {SIZE} x {SIZE}")


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    icon("Z", "zarvo-drums")
    icon("Z1", "zarvo-drums-single")


if __name__ == "__main__":
    main()
