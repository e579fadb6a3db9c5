"""Compiles resources/strings.pot and its translations into a package list and a header of ids."""

import argparse
import re
import sys
from pathlib import Path

import polib

from tools import console_font, hii_strings

PACKAGE_LIST_GUID = "5D0C7E62-3B19-4F8A-9C47-A1E6B20D58F3"

HEADER = """\
#pragma once

#include <cstdint>

namespace qx {{

enum class StringId : uint16_t {{
  LanguageName = 1,
{rows}}};

}}  // namespace qx
"""


def read_template(path):
    """Maps each id to its name and its entry."""
    strings, names = {}, set()
    for entry in polib.pofile(str(path)):
        match = re.fullmatch(r"(\d+) ([A-Z]\w*)", entry.msgctxt or "")
        if not match:
            sys.exit(f'{path}:{entry.linenum}: the context must be "<id> <Name>"')
        number, name = int(match[1]), match[2]
        if number <= hii_strings.LANGUAGE_NAME_ID or number in strings or name in names:
            sys.exit(f'{path}:{entry.linenum}: the id or the name of "{entry.msgctxt}" is taken')
        strings[number] = (name, entry)
        names.add(name)
    return strings


def translated_characters(folder):
    """Every character of the translations, which the text screen may have to draw."""
    return {c for path in folder.glob("*.po") for e in polib.pofile(str(path)) for c in e.msgstr}


def write_if_changed(path, text):
    """Spares the build from compiling everything again when only a text was reworded."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("folder", "package_list", "header"):
        parser.add_argument(name, type=Path)
    arguments = parser.parse_args()

    strings = read_template(arguments.folder / "strings.pot")
    sources = {number: (entry.msgctxt, entry.msgid) for number, (_, entry) in strings.items()}
    packages = hii_strings.translated_packages(arguments.folder, sources)
    packages.append(console_font.simple_font_package(translated_characters(arguments.folder)))
    arguments.package_list.write_bytes(hii_strings.package_list(PACKAGE_LIST_GUID, packages))
    rows = "".join(f"  {name} = {number},\n" for number, (name, _) in sorted(strings.items()))
    write_if_changed(arguments.header, HEADER.format(rows=rows))


if __name__ == "__main__":
    main()
