"""Wraps images and data in one firmware file, ready to go into a volume."""

import argparse
from pathlib import Path
from uuid import UUID

from tools.firmware_volume import File, FileType, Section, SectionType, pack_sections


def _sections(arguments: argparse.Namespace) -> list[Section]:
    sections = []
    if arguments.image:
        sections.append(Section.dependencies(arguments.needs))
        sections.append(Section(SectionType.PE32, arguments.image.read_bytes()))
    if arguments.packed_image:
        packed = [Section(SectionType.PE32, arguments.packed_image.read_bytes())]
        sections.append(Section.lzma(packed))
    sections += [Section(SectionType.RAW, path.read_bytes()) for path in arguments.raw]
    for subtype, path in arguments.freeform:
        sections.append(Section.freeform(UUID(subtype), Path(path).read_bytes()))
    return sections + [Section.name(arguments.name)]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--guid", type=UUID, required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--image", type=Path, help="makes the file a driver")
    parser.add_argument("--needs", type=UUID, nargs="*", default=[], metavar="PROTOCOL")
    parser.add_argument("--packed-image", type=Path, help="an image packed with LZMA, as data")
    parser.add_argument("--raw", type=Path, nargs="*", default=[], help="raw sections")
    parser.add_argument(
        "--freeform", nargs=2, action="append", default=[], metavar=("SUBTYPE", "FILE")
    )
    parser.add_argument("--contents", type=Path, help="makes a raw file, which has no sections")
    arguments = parser.parse_args()

    if arguments.contents:
        file = File(arguments.guid, FileType.RAW, arguments.contents.read_bytes())
    else:
        kind = FileType.DRIVER if arguments.image else FileType.FREEFORM
        file = File(arguments.guid, kind, pack_sections(_sections(arguments)))
    arguments.output.write_bytes(file.pack())


if __name__ == "__main__":
    main()
