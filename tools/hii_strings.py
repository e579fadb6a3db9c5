"""HII string packages and package lists, and the translations that go into them."""

import struct
import uuid
from pathlib import Path

import polib

# The languages of setup, in the order in which it offers them, each with its own name.
LANGUAGES = {
    "en-US": "English",
    "fr-FR": "Français",
    "zh-Hant": "繁體中文",
    "zh-Hans": "简体中文",
    "ja-JP": "日本語",
    "de-DE": "Deutsch",
    "es-ES": "Español",
    "ru-RU": "Русский",
    "ko-KR": "한국어",
}
ENGLISH = "en-US"
LANGUAGE_NAME_ID = 1

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF

_BLOCK_END = 0x00
_BLOCK_UCS2 = 0x14
_BLOCK_SKIP = 0x21


def package(kind, body):
    return struct.pack("<I", (4 + len(body)) | kind << 24) + body


def package_list(guid, packages):
    body = b"".join(packages) + package(PACKAGE_END, b"")
    return uuid.UUID(guid).bytes_le + struct.pack("<I", 20 + len(body)) + body


def string_package(language, texts):
    """The package of one language. `texts` maps ids from 2 on; id 1 is the language's name."""
    code = language.encode("ascii") + b"\0"
    header_size = 46 + len(code)
    body = struct.pack("<II32xH", header_size, header_size, LANGUAGE_NAME_ID) + code
    next_id = 1
    for string_id, text in sorted({LANGUAGE_NAME_ID: LANGUAGES[language], **texts}.items()):
        if string_id > next_id:
            body += struct.pack("<BH", _BLOCK_SKIP, string_id - next_id)
        body += bytes([_BLOCK_UCS2]) + text.encode("utf-16-le") + b"\0\0"
        next_id = string_id + 1
    return package(PACKAGE_STRINGS, body + bytes([_BLOCK_END]))


def read_translations(folder, language):
    """Maps (context or None, English text) to the translation in <folder>/<language>.po."""
    path = Path(folder) / f"{language}.po"
    if not path.exists():
        return {}
    return {(e.msgctxt, e.msgid): e.msgstr for e in polib.pofile(str(path)) if e.translated()}


def translated_packages(folder, sources):
    """A string package for every language. `sources` maps ids to (context, English text).

    A text without a translation is stored in English, so that every id exists in every language
    and can be overwritten there.
    """
    packages = []
    for language in LANGUAGES:
        translations = read_translations(folder, language)
        texts = {number: translations.get(key, key[1]) for number, key in sources.items()}
        packages.append(string_package(language, texts))
    return packages
