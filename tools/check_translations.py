"""Checks the translations of a gettext template before their texts go into the image.

A translation fails the build when it is for a language that setup does not offer, when its format
directives or its control characters differ from the English text's (Print would read the wrong
arguments, or the layout would break), or when it has a character that no font of the ROM keeps.
A text that a language does not translate yet is reported as a warning, since it is shown in English
meanwhile; --missing-is-error makes that fail the build too.
"""

import argparse
import re
import sys
from functools import cache
from pathlib import Path

import polib
from fontTools.ttLib import TTFont

from tools import fonts, hii_strings

# Print's directives: flags, width, precision, a size and the kind. "%%" is a directive too, since a
# translation that loses it prints something else. A blank is no flag here, so that "100 % sûr" is
# prose.
_DIRECTIVE = r"%[-+0#,]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:ll|l|L)?[a-zA-Z%]"
_COLOUR_ESCAPE = r"\x1b\[[0-9;]*m"
_CONTROL = r"[\x00-\x1f]"
_TOKENS = re.compile(f"{_DIRECTIVE}|{_COLOUR_ESCAPE}|{_CONTROL}")
_VOLUME_FONTS = ("main", "han", "hangul")
_SHOWN_MISSING = 5


def tokens(text):
    """The format directives, colour escapes and control characters of a text, in order."""
    return _TOKENS.findall(text)


def needs_translation(text):
    return any(character.isalpha() for character in text)


@cache
def kept_characters():
    """Every character that one of the fonts in the ROM keeps."""
    kept = set()
    for source, characters in (fonts.FONTS[name] for name in _VOLUME_FONTS):
        kept |= characters() & TTFont(source).getBestCmap().keys()
    return frozenset(kept)


def _name(entry):
    return f'"{entry.msgctxt}"' if entry.msgctxt else repr(entry.msgid[:40])


def check_catalogue(path, sources, kept):
    """The faults of one <language>.po and the keys of `sources` that it leaves untranslated."""
    faults = []
    translated = set()
    for entry in polib.pofile(str(path)):
        key = (entry.msgctxt, entry.msgid)
        if not entry.translated() or key not in sources:
            continue
        translated.add(key)
        where = f"{path}:{entry.linenum}: {_name(entry)}"
        if tokens(entry.msgstr) != tokens(entry.msgid):
            faults.append(f"{where} has {tokens(entry.msgstr)} where the English has "
                          f"{tokens(entry.msgid)}")
        unkept = sorted({c for c in entry.msgstr if c > " " and ord(c) not in kept})
        if unkept:
            faults.append(f"{where} has characters that no font keeps: {''.join(unkept)} "
                          "(add them to tools/fonts.py)")
    return faults, [key for key in sources if key not in translated]


def check_folder(template, folder, kept):
    """Returns (faults, {language: untranslated keys}) for the .po files beside a template."""
    sources = {(e.msgctxt, e.msgid): e for e in polib.pofile(str(template))
               if needs_translation(e.msgid)}
    faults, missing = [], {}
    for path in sorted(Path(folder).glob("*.po")):
        if path.stem not in hii_strings.LANGUAGES or path.stem == hii_strings.ENGLISH:
            faults.append(f"{path}: setup offers no language {path.stem}")
            continue
        catalogue_faults, missing[path.stem] = check_catalogue(path, sources, kept)
        faults += catalogue_faults
    for language in hii_strings.LANGUAGES:
        if language != hii_strings.ENGLISH and language not in missing:
            missing[language] = list(sources)
    return faults, {language: keys for language, keys in missing.items() if keys}


def describe_missing(folder, language, keys):
    shown = ", ".join(f"{context or repr(text[:30])}" for context, text in keys[:_SHOWN_MISSING])
    more = f" and {len(keys) - _SHOWN_MISSING} more" if len(keys) > _SHOWN_MISSING else ""
    return f"{folder}/{language}.po does not translate {len(keys)} texts: {shown}{more}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("template", type=Path, help="the .pot file of the English texts")
    parser.add_argument("folder", type=Path, help="the folder of its <language>.po files")
    parser.add_argument("--missing-is-error", action="store_true",
                        help="fail when a language leaves a text untranslated")
    arguments = parser.parse_args()

    faults, missing = check_folder(arguments.template, arguments.folder, kept_characters())
    notes = [describe_missing(arguments.folder, lang, keys) for lang, keys in missing.items()]
    if arguments.missing_is_error:
        faults += notes
    else:
        for note in notes:
            print(f"warning: {note}")
    for fault in faults:
        print(f"error: {fault}", file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
