"""The fonts are cut down, so a new text could use a character that none of them keeps."""

from pathlib import Path

import polib
from fontTools.ttLib import TTFont

from tools.fonts import FONTS

ROOT = Path(__file__).resolve().parents[2]


def test_the_volume_fonts_have_every_character_of_the_strings():
    kept = set()
    for source, characters in (FONTS[name] for name in ("main", "han", "hangul")):
        kept |= characters() & TTFont(source).getBestCmap().keys()

    catalogues = [*ROOT.glob("resources/**/*.po*"), *ROOT.glob("board/**/*.po*")]
    assert catalogues
    for path in catalogues:
        text = "".join(entry.msgid + entry.msgstr for entry in polib.pofile(str(path)))
        missing = {each for each in text if each > " " and ord(each) not in kept}
        assert not missing, f"{path.name}: add these to tools/fonts.py"
