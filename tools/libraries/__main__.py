"""Makes sure that every library is built, and optionally describes them to CMake."""

import argparse
import sys
from pathlib import Path

from tools.libraries import builder, recipes
from tools.libraries.sources import LibraryError


def describe_to_cmake(entries):
    lines = [
        f"set(QX_FIRMWARE_FLAGS {' '.join(builder.FIRMWARE_FLAGS)})",
        f"set(QX_FIRMWARE_CXX_FLAGS {' '.join(builder.FIRMWARE_CXX_FLAGS)})",
    ]
    for recipe, entry in entries:
        defines = " ".join(recipe.defines.split())
        uses = " ".join(other.name for other in recipe.uses)
        lines.append(f'qx_import_library({recipe.name} "{entry}" DEFINES {defines} USES {uses})')
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(prog="tools.libraries", description=__doc__)
    parser.add_argument("--cmake", type=Path, help="write the description to this file")
    arguments = parser.parse_args()
    try:
        entries = [(recipe, builder.ensure_built(recipe)) for recipe in recipes.ALL]
    except LibraryError as error:
        sys.exit(f"error: {error}")
    except KeyboardInterrupt:
        sys.exit("error: interrupted")
    if arguments.cmake:
        arguments.cmake.write_text(describe_to_cmake(entries))


if __name__ == "__main__":
    main()
