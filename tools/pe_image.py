"""Turns a position-independent ELF file, linked with image.ld, into a PE32+ image for UEFI."""

import argparse
import itertools
import struct
import sys
from dataclasses import dataclass
from pathlib import Path

PAGE_SIZE = 0x1000
FILE_ALIGNMENT = 0x200

_ELF_HEADER = struct.Struct("<24xQ8xQ12xHH")
_ELF_SECTION = struct.Struct("<I4xQQQQ24x")
_ELF_RELOCATION = struct.Struct("<QQq")
_ELF_LOADED = 0x2
_ELF_RELATIVE = 8
_ELF_KNOWN_SECTIONS = ".text .rodata .data .bss .rela.dyn .dynamic .dynsym .dynstr .gnu.hash".split()

_DOS_HEADER_SIZE = 64
_COFF_HEADER = struct.Struct("<4sHH12xHH")
_OPTIONAL_HEADER = struct.Struct("<H2xII4xII8xII16xII4xHH36xI")
_SECTION_HEADER = struct.Struct("<8sIIII12xI")
_DIRECTORY = struct.Struct("<II")
_DIRECTORIES = {2: ".rsrc", 5: ".reloc"}
_DIRECTORY_COUNT = 16
_MACHINE_X64 = 0x8664
_EXECUTABLE_LARGE_ADDRESS_AWARE = 0x0022
_PE32_PLUS = 0x20B
_NX_COMPATIBLE = 0x0100
_APPLICATION = 10
_BOOT_SERVICE_DRIVER = 11
_CODE = 0x60000020
_CONSTANTS = 0x40000040
_VARIABLES = 0xC0000040
_DISCARDABLE = 0x02000000
_RELOCATION_DIR64 = 0xA000


class ImageError(Exception):
    pass


@dataclass
class Section:
    name: str
    address: int
    data: bytearray
    size: int  # In memory, where zeros follow the data.
    flags: int = 0

    @property
    def end(self) -> int:
        return self.address + self.size


def _align(value: int, alignment: int) -> int:
    return -(-value // alignment) * alignment


def _pad(data: bytes, alignment: int) -> bytes:
    return bytes(data).ljust(_align(len(data), alignment), b"\0")


def _read_elf(elf: bytes) -> tuple[int, dict[str, Section]]:
    """The entry point and the sections that occupy memory."""
    entry, table, count, names_index = _ELF_HEADER.unpack_from(elf)
    headers = list(_ELF_SECTION.iter_unpack(elf[table : table + count * _ELF_SECTION.size]))
    _, _, _, names, _ = headers[names_index]
    sections = {}
    for name_at, flags, address, offset, size in headers:
        name = elf[names + name_at : elf.index(0, names + name_at)].decode()
        if not flags & _ELF_LOADED or size == 0:
            continue
        if name not in _ELF_KNOWN_SECTIONS:
            raise ImageError(f"the section {name} has no place in a firmware image")
        data = b"" if name == ".bss" else elf[offset : offset + size]
        sections[name] = Section(name, address, bytearray(data), size)
    return entry, sections


def _program_sections(elf_sections: dict[str, Section]) -> list[Section]:
    flags = {".text": _CODE, ".rodata": _CONSTANTS, ".data": _VARIABLES, ".bss": _VARIABLES}
    sections = []
    for section in (elf_sections[name] for name in flags if name in elf_sections):
        section.flags = flags[section.name]
        if sections and sections[-1].flags == section.flags:
            sections[-1].size = section.end - sections[-1].address
        else:
            sections.append(section)
    return sections


def _store_addresses(sections: list[Section], relocations: bytes) -> list[int]:
    """ELF keeps an address in its relocation and PE in place. Returns the places."""
    places = []
    for place, kind, address in _ELF_RELOCATION.iter_unpack(relocations):
        if kind != _ELF_RELATIVE:
            raise ImageError(f"the relocation at {place:#x} needs a dynamic linker")
        section = next(each for each in sections if each.address <= place < each.end)
        struct.pack_into("<q", section.data, place - section.address, address)
        places.append(place)
    return sorted(places)


def _relocation_table(places: list[int]) -> bytes:
    table = b""
    for page, group in itertools.groupby(places, lambda place: place - place % PAGE_SIZE):
        entries = b"".join(struct.pack("<H", _RELOCATION_DIR64 | place - page) for place in group)
        entries = _pad(entries, 4)
        table += _DIRECTORY.pack(page, _DIRECTORY.size + len(entries)) + entries
    return table


def _hii_resource(package_list: bytes, address: int) -> bytes:
    """The tree type "HII", number 1, language en-US, where the image loader looks for the list."""
    directory = struct.Struct("<12xHHII")  # With its one entry, which is named or numbered.
    leaf = struct.Struct("<II8x")
    indirect, en_us = 0x80000000, 0x409
    name = struct.pack("<H", 3) + "HII".encode("utf-16-le")
    leaf_at = 3 * directory.size
    name_at = leaf_at + leaf.size
    return (
        directory.pack(1, 0, indirect | name_at, indirect | directory.size)
        + directory.pack(0, 1, 1, indirect | 2 * directory.size)
        + directory.pack(0, 1, en_us, leaf_at)
        + leaf.pack(address + name_at + len(name), len(package_list))
        + name
        + package_list
    )


def _next_page(sections: list[Section]) -> int:
    return _align(sections[-1].end, PAGE_SIZE)


def _pack(sections: list[Section], entry: int, subsystem: int) -> bytes:
    places = {section.name: (section.address, section.size) for section in sections}
    directories = b"".join(
        _DIRECTORY.pack(*places.get(_DIRECTORIES.get(index), (0, 0)))
        for index in range(_DIRECTORY_COUNT)
    )
    optional_size = _OPTIONAL_HEADER.size + len(directories)
    table_at = _DOS_HEADER_SIZE + _COFF_HEADER.size + optional_size
    headers_size = _align(table_at + len(sections) * _SECTION_HEADER.size, FILE_ALIGNMENT)

    table, body = b"", b""
    for section in sections:
        data = _pad(section.data, FILE_ALIGNMENT)
        stored = (len(data), headers_size + len(body) if data else 0)
        table += _SECTION_HEADER.pack(
            section.name.encode(), section.size, section.address, *stored, section.flags
        )
        body += data

    code = sections[0]
    code_size = _align(code.size, FILE_ALIGNMENT)
    dos = struct.pack("<2s58xI", b"MZ", _DOS_HEADER_SIZE)
    coff = _COFF_HEADER.pack(
        b"PE", _MACHINE_X64, len(sections), optional_size, _EXECUTABLE_LARGE_ADDRESS_AWARE
    )
    optional = _OPTIONAL_HEADER.pack(
        _PE32_PLUS,
        code_size,
        len(body) - code_size,
        entry,
        code.address,
        PAGE_SIZE,
        FILE_ALIGNMENT,
        _next_page(sections),
        headers_size,
        subsystem,
        _NX_COMPATIBLE,
        _DIRECTORY_COUNT,
    )
    return _pad(dos + coff + optional + directories + table, FILE_ALIGNMENT) + body


def convert(elf: bytes, application: bool = False, package_list: bytes = b"") -> bytes:
    entry, elf_sections = _read_elf(elf)
    sections = _program_sections(elf_sections)
    relocations = elf_sections[".rela.dyn"].data if ".rela.dyn" in elf_sections else b""
    places = _store_addresses(sections, relocations)

    def append(name: str, data: bytes, flags: int) -> None:
        sections.append(Section(name, _next_page(sections), bytearray(data), len(data), flags))

    if package_list:
        append(".rsrc", _hii_resource(package_list, _next_page(sections)), _CONSTANTS)
    if places:
        append(".reloc", _relocation_table(places), _CONSTANTS | _DISCARDABLE)
    return _pack(sections, entry, _APPLICATION if application else _BOOT_SERVICE_DRIVER)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("elf", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--application", action="store_true", help="not a boot-service driver")
    parser.add_argument("--hii", type=Path, help="a package list to carry as a resource")
    parser.add_argument("--limit", type=int, metavar="KIB", help="print the size and hold it down")
    arguments = parser.parse_args()

    package_list = arguments.hii.read_bytes() if arguments.hii else b""
    try:
        image = convert(arguments.elf.read_bytes(), arguments.application, package_list)
    except ImageError as error:
        sys.exit(f"{arguments.elf}: {error}")
    if arguments.limit:
        size = _align(len(image), 1024) // 1024
        print(f"{arguments.output.name}: {size} KiB of at most {arguments.limit}")
        if size > arguments.limit:
            sys.exit(f"{arguments.output}: the image is too large")
    arguments.output.write_bytes(image)


if __name__ == "__main__":
    main()
