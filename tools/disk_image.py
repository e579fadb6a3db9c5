"""Makes and reads disk images with FAT volumes, through mtools."""

import argparse
import os
import struct
import subprocess
import uuid
import zlib
from dataclasses import dataclass, field
from pathlib import Path, PurePosixPath
from typing import Mapping, Sequence

DEFAULT_LOADER = "EFI/BOOT/BOOTX64.EFI"
SECTOR_SIZE = 512

_SECTORS_PER_MIB = (1 << 20) // SECTOR_SIZE
_SYSTEM_PARTITION = uuid.UUID("C12A7328-F81F-11D2-BA4B-00A0C93EC93B")
_MBR_TABLE_OFFSET, _MBR_TABLE_SIZE = 446, 64
_GPT_REVISION = 0x10000
_GPT_HEADER = struct.Struct("<8sIII4xQQQQ16sQIII")
_GPT_ENTRY = struct.Struct("<16s16sQQ8x72s")
_GPT_ENTRY_COUNT = 128
_GPT_TABLE_SECTORS = _GPT_ENTRY_COUNT * _GPT_ENTRY.size // SECTOR_SIZE

# Paths within a volume, with "/" between their parts, and what the files hold or are copied from.
Files = Mapping[str, bytes | Path]


@dataclass(frozen=True)
class FatVolume:
    """A FAT file system somewhere in a disk image."""

    image: Path
    first_sector: int = 0

    def format(self, sectors: int, label: str) -> None:
        self._run("mformat", "-T", str(sectors), "-h", "64", "-s", "32", "-v", label, "::")
        # mformat enters the volume as a partition of itself, which the firmware would believe.
        with self.image.open("r+b") as disk:
            disk.seek(self.first_sector * SECTOR_SIZE + _MBR_TABLE_OFFSET)
            disk.write(bytes(_MBR_TABLE_SIZE))

    def write(self, files: Files) -> None:
        made = set()
        for name, contents in files.items():
            for folder in reversed(PurePosixPath(name).parents[:-1]):
                if folder in made:
                    continue
                # Making a folder that is there already counts as a failure.
                self._run("mmd", "-D", "s", f"::/{folder}", check=False)
                made.add(folder)
            data = contents.read_bytes() if isinstance(contents, Path) else contents
            self._run("mcopy", "-D", "o", "-", f"::/{name}", data=data)

    def delete(self, name: str) -> None:
        self._run("mdel", f"::/{name}")

    def read(self, name: str) -> bytes:
        return self._run("mcopy", f"::/{name}", "-")

    def free_bytes(self) -> int:
        # A line reads "  2 076 672 bytes free", grouped by the locale.
        lines = self._run("mdir", "::").decode().splitlines()
        free = next(line for line in lines if line.endswith("bytes free"))
        return int("".join(character for character in free if character.isdigit()))

    def fill(self, name: str, leave: int = 0) -> None:
        """Takes all free space but `leave` bytes with one file."""
        self.write({name: bytes(self.free_bytes() - leave)})

    def files(self) -> list[str]:
        """The paths of all files, in every folder."""
        # Listing an empty volume counts as a failure.
        lines = self._run("mdir", "-/", "-b", "::", check=False).decode().splitlines()
        return sorted(line.removeprefix("::/") for line in lines if not line.endswith("/"))

    def _run(self, tool: str, *arguments: str, data: bytes = b"", check: bool = True) -> bytes:
        command = [tool, "-i", f"{self.image}@@{self.first_sector * SECTOR_SIZE}", *arguments]
        environment = {**os.environ, "MTOOLS_SKIP_CHECK": "1", "LC_ALL": "C.UTF-8"}
        result = subprocess.run(command, input=data, capture_output=True, env=environment)
        if check and result.returncode != 0:
            raise OSError(f"{tool} failed on {self.image}: {result.stderr.decode().strip()}")
        return result.stdout


@dataclass(frozen=True)
class Partition:
    files: Files = field(default_factory=dict)
    size_mib: int = 32
    label: str = "QX"
    guid: uuid.UUID = field(default_factory=uuid.uuid4)


def make_fat_disk(
    image: Path, files: Files | None = None, size_mib: int = 64, label: str = "QX"
) -> FatVolume:
    """A disk without partitions that is one FAT volume."""
    sectors = size_mib * _SECTORS_PER_MIB
    with image.open("wb") as disk:
        disk.truncate(sectors * SECTOR_SIZE)
    volume = FatVolume(image)
    volume.format(sectors, label)
    volume.write(files or {})
    return volume


def make_gpt_disk(
    image: Path, partitions: Sequence[Partition], disk_mib: int = 0
) -> list[FatVolume]:
    """A disk with a GUID partition table and a FAT volume in each partition. A disk of
    `disk_mib` is as large as that, the space beyond the partitions left sparse."""
    volumes, entries = [], b""
    sector = _SECTORS_PER_MIB
    for partition in partitions:
        volumes.append(FatVolume(image, sector))
        end = sector + partition.size_mib * _SECTORS_PER_MIB
        name = partition.label.encode("utf-16-le")
        entries += _GPT_ENTRY.pack(
            _SYSTEM_PARTITION.bytes_le, partition.guid.bytes_le, sector, end - 1, name
        )
        sector = end
    sectors = max(sector + _SECTORS_PER_MIB, disk_mib * _SECTORS_PER_MIB)
    _write_partition_table(image, entries, sectors)
    for volume, partition in zip(volumes, partitions):
        volume.format(partition.size_mib * _SECTORS_PER_MIB, partition.label)
        volume.write(partition.files)
    return volumes


def _write_partition_table(image: Path, entries: bytes, sectors: int) -> None:
    table = entries.ljust(_GPT_TABLE_SECTORS * SECTOR_SIZE, b"\0")
    last = sectors - 1
    backup_table = last - _GPT_TABLE_SECTORS
    disk_guid = uuid.uuid4().bytes_le

    def header(own: int, other: int, table_at: int) -> bytes:
        lead = (b"EFI PART", _GPT_REVISION, _GPT_HEADER.size)
        places = (own, other, 2 + _GPT_TABLE_SECTORS, backup_table - 1, disk_guid, table_at)
        rest = (*places, _GPT_ENTRY_COUNT, _GPT_ENTRY.size, zlib.crc32(table))
        checksum = zlib.crc32(_GPT_HEADER.pack(*lead, 0, *rest))
        return _GPT_HEADER.pack(*lead, checksum, *rest).ljust(SECTOR_SIZE, b"\0")

    protective_entry = b"\x00\x00\x02\x00\xee\xff\xff\xff" + struct.pack("<II", 1, last)
    with image.open("wb") as disk:
        disk.seek(_MBR_TABLE_OFFSET)
        disk.write(protective_entry.ljust(_MBR_TABLE_SIZE, b"\0") + b"\x55\xaa")
        disk.write(header(1, last, 2) + table)
        disk.seek(backup_table * SECTOR_SIZE)
        disk.write(table + header(last, 1, backup_table))


def main() -> None:
    parser = argparse.ArgumentParser(description="Makes a disk image that is one FAT volume.")
    parser.add_argument("image", type=Path)
    parser.add_argument("files", nargs="*", metavar="PATH=SOURCE", help="files to put on it")
    parser.add_argument("--size", type=int, default=64, metavar="MIB")
    parser.add_argument("--label", default="QX")
    arguments = parser.parse_intermixed_args()

    pairs = (text.split("=", 1) for text in arguments.files)
    files = {name: Path(source) for name, source in pairs}
    make_fat_disk(arguments.image, files, arguments.size, arguments.label)


if __name__ == "__main__":
    main()
