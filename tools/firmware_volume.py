"""Writes and reads firmware volumes, their files and their sections (UEFI PI, volume 3)."""

import enum
import lzma
import struct
from dataclasses import dataclass
from typing import Iterable, Iterator
from uuid import UUID

ERASED = b"\xff"
BLOCK_SIZE = 0x1000

_FILE_SYSTEM_2 = UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
_VOLUME_SIGNATURE = b"_FVH"
# Readable, writable, memory mapped, erases to ones, aligned to 16 bytes.
_VOLUME_ATTRIBUTES = 0x0004FEFF
_VOLUME_REVISION = 2
_VOLUME_HEADER = struct.Struct("<16x16sQ4sIHHHxB")
_VOLUME_CHECKSUM_OFFSET = 50

_FILE_HEADER_SIZE = 24
_FILE_ALIGNMENT = 8
_FILE_WITHOUT_CHECKSUM = 0xAA
_FILE_STATE_VALID = 0xF8

_SECTION_HEADER_SIZE = 4
_SECTION_ALIGNMENT = 4
_LARGEST_SIZE = 0xFFFFFE
_LZMA = 2  # A compression type; 0 and 1 are the standard's.
_LZMA_SIZE_OFFSET = 5  # In the "alone" format's header: 5 bytes of properties, then a u64 size.

_DEPEX_PUSH, _DEPEX_AND, _DEPEX_TRUE, _DEPEX_END = b"\x02", b"\x03", b"\x06", b"\x08"


class FileType(enum.IntEnum):
    RAW = 0x01
    FREEFORM = 0x02
    DRIVER = 0x07
    APPLICATION = 0x09
    VOLUME_IMAGE = 0x0B
    PAD = 0xF0


class SectionType(enum.IntEnum):
    COMPRESSION = 0x01
    GUID_DEFINED = 0x02
    PE32 = 0x10
    DXE_DEPEX = 0x13
    USER_INTERFACE = 0x15
    VOLUME_IMAGE = 0x17
    FREEFORM_SUBTYPE_GUID = 0x18
    RAW = 0x19


class VolumeError(ValueError):
    """The bytes are no valid volume, or the contents do not fit."""


def _padded(data: bytes, alignment: int, filler: bytes) -> bytes:
    return data + filler * (-len(data) % alignment)


def _size_field(size: int) -> bytes:
    if size > _LARGEST_SIZE:
        raise VolumeError(f"{size} bytes are too many for a firmware file")
    return size.to_bytes(3, "little")


@dataclass(frozen=True)
class Section:
    type: int
    data: bytes

    @classmethod
    def name(cls, text: str) -> "Section":
        return cls(SectionType.USER_INTERFACE, (text + "\0").encode("utf-16-le"))

    @classmethod
    def freeform(cls, subtype: UUID, data: bytes) -> "Section":
        return cls(SectionType.FREEFORM_SUBTYPE_GUID, subtype.bytes_le + data)

    @classmethod
    def dependencies(cls, protocols: Iterable[UUID]) -> "Section":
        """Holds a driver back until all of the protocols are installed."""
        terms = b"".join(_DEPEX_PUSH + guid.bytes_le + _DEPEX_AND for guid in protocols)
        return cls(SectionType.DXE_DEPEX, _DEPEX_TRUE + terms + _DEPEX_END)

    @classmethod
    def lzma(cls, sections: Iterable["Section"]) -> "Section":
        """A compression section that holds the sections, packed with LZMA."""
        stream = pack_sections(sections)
        packed = bytearray(lzma.compress(stream, format=lzma.FORMAT_ALONE))
        # The encoder leaves the size unknown; the firmware's decoder takes it from this field.
        struct.pack_into("<Q", packed, _LZMA_SIZE_OFFSET, len(stream))
        return cls(SectionType.COMPRESSION, struct.pack("<IB", len(stream), _LZMA) + packed)

    def pack(self) -> bytes:
        return _size_field(_SECTION_HEADER_SIZE + len(self.data)) + bytes([self.type]) + self.data


def pack_sections(sections: Iterable[Section]) -> bytes:
    # Padding goes only between sections: a file with padding behind its last one is not loaded.
    stream = b""
    for section in sections:
        stream = _padded(stream, _SECTION_ALIGNMENT, b"\0") + section.pack()
    return stream


def parse_sections(stream: bytes) -> list[Section]:
    sections = []
    offset = 0
    while offset + _SECTION_HEADER_SIZE <= len(stream):
        size = int.from_bytes(stream[offset : offset + 3], "little")
        if size < _SECTION_HEADER_SIZE or offset + size > len(stream):
            raise VolumeError(f"the section at {offset:#x} has an impossible size")
        data = stream[offset + _SECTION_HEADER_SIZE : offset + size]
        sections.append(Section(stream[offset + 3], data))
        offset += size + -size % _SECTION_ALIGNMENT
    return sections


@dataclass(frozen=True)
class File:
    guid: UUID
    type: int
    data: bytes
    attributes: int = 0

    @classmethod
    def parse(cls, data: bytes, offset: int = 0) -> "File":
        header = data[offset : offset + _FILE_HEADER_SIZE]
        size = int.from_bytes(header[20:23], "little")
        if size < _FILE_HEADER_SIZE or offset + size > len(data):
            raise VolumeError(f"the file at {offset:#x} has an impossible size")
        body = data[offset + _FILE_HEADER_SIZE : offset + size]
        return cls(UUID(bytes_le=header[:16]), header[18], body, header[19])

    @property
    def size(self) -> int:
        return _FILE_HEADER_SIZE + len(self.data)

    @property
    def sections(self) -> list[Section]:
        return [] if self.type in (FileType.RAW, FileType.PAD) else parse_sections(self.data)

    @property
    def name(self) -> str | None:
        for section in self.sections:
            if section.type == SectionType.USER_INTERFACE:
                return section.data.decode("utf-16-le").rstrip("\0")
        return None

    def as_padding(self) -> "File":
        """A pad file that takes up the same room."""
        return File(UUID(bytes=ERASED * 16), FileType.PAD, ERASED * len(self.data))

    def pack(self) -> bytes:
        fields = bytes([self.type, self.attributes]) + _size_field(self.size)
        checksums = bytes([-sum(self.guid.bytes_le + fields) & 0xFF, _FILE_WITHOUT_CHECKSUM])
        return self.guid.bytes_le + checksums + fields + bytes([_FILE_STATE_VALID]) + self.data


@dataclass
class Volume:
    header: bytes
    size: int
    files: list[File]

    @classmethod
    def create(cls, size: int, files: Iterable[File]) -> "Volume":
        block_map = struct.pack("<II8x", size // BLOCK_SIZE, BLOCK_SIZE)
        length = _VOLUME_HEADER.size + len(block_map)
        fields = (size, _VOLUME_SIGNATURE, _VOLUME_ATTRIBUTES, length, 0, 0, _VOLUME_REVISION)
        header = bytearray(_VOLUME_HEADER.pack(_FILE_SYSTEM_2.bytes_le, *fields) + block_map)
        checksum = -sum(struct.unpack(f"<{length // 2}H", header)) & 0xFFFF
        struct.pack_into("<H", header, _VOLUME_CHECKSUM_OFFSET, checksum)
        return cls(bytes(header), size, list(files))

    @classmethod
    def parse(cls, data: bytes) -> "Volume":
        """Reads the volume that the data begins with."""
        size, header_size = measure_volume(data)
        return cls(data[:header_size], size, list(_walk_files(data[:size], header_size)))

    @property
    def used(self) -> int:
        return len(self.header) + sum(f.size + -f.size % _FILE_ALIGNMENT for f in self.files)

    def pack(self) -> bytes:
        if self.used > self.size:
            raise VolumeError(f"the files overflow their volume by {self.used - self.size} bytes")
        files = b"".join(_padded(file.pack(), _FILE_ALIGNMENT, ERASED) for file in self.files)
        return (self.header + files).ljust(self.size, ERASED)


def measure_volume(data: bytes) -> tuple[int, int]:
    """The sizes of the volume that the data begins with and of its header."""
    if len(data) >= _VOLUME_HEADER.size:
        _, size, signature, _, header_size, *_ = _VOLUME_HEADER.unpack_from(data)
        if signature == _VOLUME_SIGNATURE and header_size <= size <= len(data):
            return size, header_size
    raise VolumeError("no firmware volume begins here")


def _walk_files(volume: bytes, offset: int) -> Iterator[File]:
    while volume[offset : offset + _FILE_HEADER_SIZE].strip(ERASED):
        file = File.parse(volume, offset)
        yield file
        offset += file.size + -file.size % _FILE_ALIGNMENT
