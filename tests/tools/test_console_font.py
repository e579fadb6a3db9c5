import struct

import pytest

from tools import console_font

NARROW_SIZE, WIDE_SIZE = 22, 44


def test_the_text_screen_gets_a_glyph_for_each_character_beyond_latin_1():
    package = console_font.simple_font_package("aé Жはは한\r\n")
    length_and_type, narrow, wide = struct.unpack_from("<IHH", package)
    assert (length_and_type >> 24, length_and_type & 0xFFFFFF) == (0x07, len(package))
    assert (narrow, wide) == (1, 2)
    assert len(package) == 8 + NARROW_SIZE + 2 * WIDE_SIZE

    character, attributes = struct.unpack_from("<HB", package, 8)
    assert (chr(character), attributes) == ("Ж", 0)
    assert any(package[11:11 + console_font.GLYPH_HEIGHT])
    for offset, expected in ((8 + NARROW_SIZE, "は"), (8 + NARROW_SIZE + WIDE_SIZE, "한")):
        character, attributes = struct.unpack_from("<HB", package, offset)
        assert (chr(character), attributes) == (expected, console_font.GLYPH_WIDE)
        left = package[offset + 3:offset + 22]
        right = package[offset + 22:offset + 41]
        assert any(left) and any(right), expected


def test_a_character_that_the_faces_lack_fails():
    with pytest.raises(ValueError, match=r"U\+0E01"):
        console_font.simple_font_package("ก")
