"""The glyphs that the text screen needs beyond the platform's own font, as a simple-font package.

The power-on screen and the text screen draw with the firmware's system font, which has Latin-1
only. The driver's package list carries a bitmap glyph for every other character of its strings:
narrow cells for Latin and Cyrillic, wide ones for Chinese, Japanese and Korean.
"""

import struct
import unicodedata
from functools import cache
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

from tools import hii_strings

INSTALLED = Path("/usr/share/fonts/truetype")
NARROW_FACE = (INSTALLED / "dejavu/DejaVuSansMono.ttf", 14)
HAN_FACE = (INSTALLED / "droid/DroidSansFallbackFull.ttf", 16)
HANGUL_FACE = (INSTALLED / "nanum/NanumBarunGothic.ttf", 16)

PACKAGE_SIMPLE_FONTS = 0x07
GLYPH_WIDE = 0x02
GLYPH_WIDTH, GLYPH_HEIGHT = 8, 19
BASELINE = 15  # The row on which letters stand, as in the platform's font.
WIDE_BASELINE = 16
FIRST_OWN = 0x100  # Below this the platform's font has the glyph.
_INK = 128


def is_wide(character):
    return unicodedata.east_asian_width(character) in ("W", "F")


def _face(character):
    if not is_wide(character):
        return NARROW_FACE
    return HANGUL_FACE if "HANGUL" in unicodedata.name(character, "") else HAN_FACE


@cache
def _characters_of(path):
    return TTFont(path).getBestCmap().keys()


def rows(character):
    """The glyph's rows, each a list of booleans from left to right."""
    path, size = _face(character)
    if ord(character) not in _characters_of(path):
        raise ValueError(f"{path.name} has no glyph for U+{ord(character):04X}")
    width = GLYPH_WIDTH * (2 if is_wide(character) else 1)
    image = Image.new("L", (width, GLYPH_HEIGHT))
    baseline = WIDE_BASELINE if is_wide(character) else BASELINE
    ImageDraw.Draw(image).text((width / 2, baseline), character, fill=255, anchor="ms",
                               font=ImageFont.truetype(str(path), size))
    pixels = image.load()
    return [[pixels[x, y] >= _INK for x in range(width)] for y in range(GLYPH_HEIGHT)]


def _column(glyph, first):
    """One byte a row for the eight pixels from `first` on, the leftmost in the top bit."""
    return bytes(sum(128 >> x for x in range(GLYPH_WIDTH) if row[first + x]) for row in glyph)


def simple_font_package(characters):
    """EFI_HII_SIMPLE_FONT_PACKAGE_HDR and its narrow, then wide, glyphs."""
    own = sorted({c for c in characters if ord(c) >= FIRST_OWN and unicodedata.category(c)[0]
                  not in "CZ"})
    narrow = [c for c in own if not is_wide(c)]
    wide = [c for c in own if is_wide(c)]
    body = struct.pack("<HH", len(narrow), len(wide))
    for character in narrow:
        body += struct.pack("<HB", ord(character), 0) + _column(rows(character), 0)
    for character in wide:
        glyph = rows(character)
        body += struct.pack("<HB", ord(character), GLYPH_WIDE)
        body += _column(glyph, 0) + _column(glyph, GLYPH_WIDTH) + bytes(3)
    return hii_strings.package(PACKAGE_SIMPLE_FONTS, body)
