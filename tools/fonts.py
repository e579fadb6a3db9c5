"""Cuts the fonts of the ROM out of Debian's, keeping what the nine languages need.

The East Asian fonts keep the everyday characters of the national standards, not just those of our
own strings, since other drivers' forms bring texts of their own.
"""

import argparse
import logging
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

INSTALLED = Path("/usr/share/fonts/truetype")
ROBOTO = INSTALLED / "roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"


def spans(*pairs):
    return {code for first, last in pairs for code in range(first, last + 1)}


def rows(encoding, first, last):
    """The characters of a double-byte encoding whose first byte lies in the given range."""
    cells = (bytes((row, cell)) for row in range(first, last + 1) for cell in range(0x40, 0xFF))
    texts = (cell.decode(encoding, "replace") for cell in cells)
    return {ord(text) for text in texts if len(text) == 1}


def western():
    latin_and_cyrillic = spans((0x20, 0x17F), (0x400, 0x45F), (0x490, 0x491))
    return latin_and_cyrillic | spans((0x2010, 0x2044)) | set(map(ord, "€™№−≤≥Ωμ"))


def main_face():
    return western() | spans((0x180, 0x24F), (0x370, 0x3CE), (0x2100, 0x22FF), (0x25A0, 0x25FF))


def chinese_and_japanese():
    return (
        rows("gb2312", 0xA1, 0xF7)
        | rows("big5", 0xA1, 0xC6)
        | rows("euc_jp", 0xA1, 0xCF)
        | spans((0x3000, 0x30FF), (0xFF00, 0xFFEF))
    )


def korean():
    """With the arrows and shapes that the other two fonts lack."""
    return rows("euc_kr", 0xB0, 0xC8) | spans((0x2190, 0x21FF), (0x2500, 0x2717), (0x3131, 0x318E))


FONTS = {
    "built_in": (ROBOTO, western),
    "main": (ROBOTO, main_face),
    "han": (INSTALLED / "droid/DroidSansFallbackFull.ttf", chinese_and_japanese),
    "hangul": (INSTALLED / "nanum/NanumBarunGothic.ttf", korean),
}


def cut(source, characters, output):
    options = subset.Options(hinting=False, notdef_outline=True, layout_features=[], name_IDs=["*"])
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "vhea", "vmtx"]
    font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    font.save(output)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("font", choices=FONTS)
    parser.add_argument("output", type=Path)
    arguments = parser.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    source, characters = FONTS[arguments.font]
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    cut(source, characters(), arguments.output)


if __name__ == "__main__":
    main()
