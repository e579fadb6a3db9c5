"""Boot options and orders as an operating system's installer writes them."""

import struct

from tools.disk_image import Partition

_END_NODE = b"\x7f\xff\x04\x00"


def _utf16(text: str) -> bytes:
    return f"{text}\0".encode("utf-16-le")


def _media_node(subtype: int, data: bytes) -> bytes:
    return struct.pack("<BBH", 4, subtype, 4 + len(data)) + data


def boot_option(
    name: str, partition: Partition, file: str | None = None, data=b"", active=True, number=1
) -> bytes:
    """The option finds its partition by the GUID and by its `number` on the disk."""
    path = _media_node(1, struct.pack("<IQQ16sBB", number, 0, 0, partition.guid.bytes_le, 2, 2))
    if file:
        path += _media_node(4, _utf16("\\" + file.replace("/", "\\")))
    path += _END_NODE
    return struct.pack("<IH", active, len(path)) + _utf16(name) + path + data


def order(*numbers: int) -> bytes:
    return struct.pack(f"<{len(numbers)}H", *numbers)
