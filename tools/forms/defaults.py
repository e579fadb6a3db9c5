"""Writes the defaults as the image of a variable store. runtime/nvar_store.h reads it."""

import struct

_HEADER = struct.Struct("<4sH3sBB")
_NO_NEXT = b"\xFF\xFF\xFF"
_ASCII_NAME = 0x02
_IN_USE = 0x80


def store_image(values):
    """`values` holds (name, GUID, data) for each variable."""
    guids = list(dict.fromkeys(guid for _, guid, _ in values))
    image = bytearray()
    for name, guid, data in values:
        body = name.encode("ascii") + b"\0" + data
        image += _HEADER.pack(b"NVAR", _HEADER.size + len(body), _NO_NEXT, _IN_USE | _ASCII_NAME,
                              guids.index(guid)) + body
    return bytes(image) + b"".join(guid.bytes_le for guid in reversed(guids))
