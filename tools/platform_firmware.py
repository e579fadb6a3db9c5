"""Repacks the installed platform firmware with our boot phase in place of its boot manager."""

import argparse
import dataclasses
import lzma
import struct
import sys
from pathlib import Path
from uuid import UUID

from tools.firmware_volume import (
    File,
    FileType,
    Section,
    SectionType,
    Volume,
    VolumeError,
    pack_sections,
    parse_sections,
)

# The platform's boot manager, menus and logo: QX Setup takes their place.
REPLACED_FILES = {
    "BdsDxe",
    "UiApp",
    "SetupBrowser",
    "DisplayEngine",
    "LogoDxe",
    "DriverHealthManagerDxe",
}

# The file that the driver starts when it is asked for the built-in shell.
SHELL_FILE = UUID("C57AD6B7-0515-40A8-9D21-551652854E37")

_LZMA_SECTION = UUID("EE4E5898-3914-4259-9D6E-DC7BD79403CF")
_GUIDED_HEADER_SIZE = 20
_LZMA_PROPERTIES_SIZE = 5
_LZMA_HEADER_SIZE = 13


def _compress(data: bytes) -> bytes:
    stream = lzma.compress(data, lzma.FORMAT_ALONE)
    # The platform's decoder needs the unpacked size, which the library leaves open.
    size = struct.pack("<Q", len(data))
    return stream[:_LZMA_PROPERTIES_SIZE] + size + stream[_LZMA_HEADER_SIZE:]


def _adapt_drivers(image: bytes, additions: list[File]) -> bytes:
    volume = Volume.parse(image)
    names = [file.name for file in volume.files]
    if missing := (REPLACED_FILES | {"Shell"}).difference(names):
        raise VolumeError(f"it lacks {', '.join(sorted(missing))}")
    for index, (file, name) in enumerate(zip(volume.files, names)):
        if name in REPLACED_FILES:
            volume.files[index] = file.as_padding()
        elif name == "Shell":
            volume.files[index] = dataclasses.replace(file, guid=SHELL_FILE)
    volume.files += additions
    return volume.pack()


def _unpack(file: File) -> tuple[bytes, list[Section]]:
    """The packed section's header and the sections in it, of which the last holds the drivers."""
    packed = file.sections[0]
    if packed.type != SectionType.GUID_DEFINED or packed.data[:16] != _LZMA_SECTION.bytes_le:
        raise VolumeError("its volumes are not packed with LZMA")
    header, stream = packed.data[:_GUIDED_HEADER_SIZE], packed.data[_GUIDED_HEADER_SIZE:]
    return header, parse_sections(lzma.decompress(stream, lzma.FORMAT_ALONE))


def _adapt_packed_file(file: File, additions: list[File]) -> File:
    header, (*others, drivers) = _unpack(file)
    drivers = Section(drivers.type, _adapt_drivers(drivers.data, additions))
    stream = _compress(pack_sections([*others, drivers]))
    packed = Section(SectionType.GUID_DEFINED, header + stream)
    return dataclasses.replace(file, data=packed.pack())


def repack(code: bytes, additions: list[File]) -> bytes:
    """The platform's code image with the additions among its drivers."""
    volume = Volume.parse(code)
    if not volume.files or volume.files[-1].type != FileType.VOLUME_IMAGE:
        raise VolumeError("it holds no packed volume")
    volume.files[-1] = _adapt_packed_file(volume.files[-1], additions)
    return volume.pack() + code[volume.size :]


def shell_image(code: bytes) -> bytes:
    """The platform's shell, as an application that can be put on a disk."""
    _, (*_, drivers) = _unpack(Volume.parse(code).files[-1])
    shell = next(file for file in Volume.parse(drivers.data).files if file.name == "Shell")
    return next(section.data for section in shell.sections if section.type == SectionType.PE32)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--code", type=Path, required=True, help="the platform's code image")
    parser.add_argument("files", type=Path, nargs="+", help="firmware files to add")
    arguments = parser.parse_args()

    additions = [File.parse(path.read_bytes()) for path in arguments.files]
    try:
        arguments.output.write_bytes(repack(arguments.code.read_bytes(), additions))
    except VolumeError as error:
        sys.exit(f"{arguments.code} cannot serve as the platform: {error}")


if __name__ == "__main__":
    main()
