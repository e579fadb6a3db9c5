"""Makes the image package, and the header that names its numbers, from the picture manifest.

The manifest's own head describes its lines; board/pictures/image_package.h describes the package.
"""

import argparse
import re
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ICONS = Path("/usr/share/bootstrap-icons/svg")
LINE = re.compile(
    r"(?P<name>[A-Z]\w*)\s+(?P<number>\d+)\s+(?P<source>\S+)\s+(?P<width>\d+)x(?P<height>\d+)"
    r"(\s+(?P<colour>#[0-9A-Fa-f]{6}))?(\s+frames=(?P<frames>\d+)(\s+turn=(?P<turn>-?\d+))?)?"
)


@dataclass(frozen=True)
class Picture:
    name: str
    number: int
    source: Path
    width: int
    height: int
    colour: str
    frames: int
    turn: int

    @property
    def numbers(self):
        return range(self.number, self.number + self.frames)


def parse_line(line, folder):
    fields = LINE.fullmatch(line)
    if not fields:
        raise ValueError("not a picture")
    source = fields["source"]
    icon = source.removeprefix("icon:")
    path = ICONS / f"{icon}.svg" if icon != source else folder / "art" / source
    if not path.is_file():
        raise ValueError(f"there is no {path}")
    return Picture(
        fields["name"],
        int(fields["number"]),
        path,
        int(fields["width"]),
        int(fields["height"]),
        fields["colour"] or "#FFFFFF",
        int(fields["frames"] or 1),
        int(fields["turn"] or 360),
    )


def read_manifest(manifest):
    pictures, taken = [], set()
    for row, line in enumerate(manifest.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        try:
            picture = parse_line(line.strip(), manifest.parent)
            claims = {picture.name, *picture.numbers}
            if claims & taken:
                raise ValueError(f"{(claims & taken).pop()} is taken")
        except ValueError as fault:
            sys.exit(f"{manifest}:{row}: {fault}")
        taken |= claims
        pictures.append(picture)
    return pictures


def render(picture, number):
    progress = (number - picture.number) / picture.frames
    drawing = picture.source.read_text().replace("currentColor", picture.colour)
    drawing = drawing.replace("{angle}", f"{progress * picture.turn:.2f}")
    drawing = drawing.replace("{progress}", f"{progress:.4f}")
    command = ["rsvg-convert", f"--width={picture.width}", f"--height={picture.height}"]
    return subprocess.check_output(command, input=drawing.encode())


def package(pictures):
    frames = [(picture, number) for picture in pictures for number in picture.numbers]
    with ThreadPoolExecutor() as pool:
        files = pool.map(lambda frame: render(*frame), frames)
        return b"".join(
            struct.pack("<HI", number, len(file)) + file for (_, number), file in zip(frames, files)
        )


def header(pictures):
    names = "".join(f"  {picture.name} = {picture.number},\n" for picture in pictures)
    return (
        "// Generated from the board's picture manifest.\n#pragma once\n\n#include <cstdint>\n\n"
        f"namespace qx {{\n\nenum class PictureId : uint16_t {{\n{names}}};\n\n"
        "}  // namespace qx\n"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("product", choices=("package", "header"))
    parser.add_argument("manifest", type=Path)
    parser.add_argument("output", type=Path)
    arguments = parser.parse_args()
    pictures = read_manifest(arguments.manifest)
    contents = package(pictures) if arguments.product == "package" else header(pictures).encode()
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    # A header that is left untouched recompiles nothing.
    unchanged = arguments.output.exists() and arguments.output.read_bytes() == contents
    if arguments.product == "package" or not unchanged:
        arguments.output.write_bytes(contents)


if __name__ == "__main__":
    main()
