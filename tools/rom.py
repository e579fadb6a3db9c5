"""Puts the 16 MiB flash image together: our volume, the variable store and the platform."""

import argparse
import contextlib
import struct
import sys
from pathlib import Path
from typing import Iterator

from tools.firmware_volume import File, Volume, VolumeError, measure_volume
from tools.variable_store import VariableStore

MIB = 1 << 20
ROM_SIZE = 16 * MIB
# The flash ends at 4 GiB, which puts our volume at 0xFF000000.
VOLUME_SIZE = 12 * MIB

# The platform's own setting for the resolution of its text console. With the console in the
# resolution of the setup screens, the display keeps one mode from power-on to the loader.
_RESOLUTION_VARIABLE = "PlatformConfig"
_RESOLUTION_VENDOR = "7235C51C-0C80-4CAB-87AC-3B084A6304B1"
_RESOLUTION = struct.pack("<II", 1024, 768)


def assemble(volume: Volume, empty_store: bytes, platform: bytes) -> bytes:
    store = VariableStore(empty_store)
    store.set(_RESOLUTION_VARIABLE, _RESOLUTION, _RESOLUTION_VENDOR)
    rom = volume.pack() + store.pack() + platform
    if len(rom) != ROM_SIZE:
        raise VolumeError("the platform and its variable store are not 4 MiB together")
    return rom


def read_volume(rom: Path) -> Volume:
    return Volume.parse(rom.read_bytes())


def read_variables(rom: Path) -> VariableStore:
    with rom.open("rb") as flash:
        flash.seek(VOLUME_SIZE)
        rest = flash.read()
    size, _ = measure_volume(rest)
    return VariableStore(rest[:size])


def read_platform(rom: Path) -> bytes:
    rest = rom.read_bytes()[VOLUME_SIZE:]
    store_size, _ = measure_volume(rest)
    return rest[store_size:]


def write_variables(rom: Path, store: VariableStore) -> None:
    with rom.open("r+b") as flash:
        flash.seek(VOLUME_SIZE)
        flash.write(store.pack())


@contextlib.contextmanager
def edit_variables(rom: Path) -> Iterator[VariableStore]:
    """Changes the variables of a ROM that no emulator is running on."""
    store = read_variables(rom)
    yield store
    write_variables(rom, store)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("--variables", type=Path, required=True, help="an empty variable store")
    parser.add_argument("--platform", type=Path, required=True, help="the repacked platform")
    parser.add_argument("files", type=Path, nargs="*", help="our firmware files, in order")
    arguments = parser.parse_args()

    files = [File.parse(path.read_bytes()) for path in arguments.files]
    if len({file.guid for file in files}) != len(files):
        sys.exit(f"{arguments.output}: two firmware files have the same GUID")
    volume = Volume.create(VOLUME_SIZE, files)
    try:
        rom = assemble(volume, arguments.variables.read_bytes(), arguments.platform.read_bytes())
    except VolumeError as error:
        sys.exit(f"{arguments.output}: {error}")
    arguments.output.write_bytes(rom)
    print(f"{arguments.output.name}: {volume.used / MIB:.1f} of {VOLUME_SIZE // MIB} MiB in use")


if __name__ == "__main__":
    main()
