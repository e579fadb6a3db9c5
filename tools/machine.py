"""Keeps the machine that ./run boots: a working copy of the ROM, and a USB drive."""

import argparse
import hashlib
from pathlib import Path

from tools import disk_image, platform_firmware, rom

_DRIVE_SIZE_MIB = 128


def refresh_flash(built: Path, flash: Path) -> None:
    """Gives the flash the code of a new build and keeps its variables.

    The build is compared with the one that was last copied and not with the flash, so a firmware
    update made inside the machine lasts until there is a new build.
    """
    image = built.read_bytes()
    digest = hashlib.sha256(image).hexdigest()
    record = flash.with_suffix(".origin")
    if flash.exists() and record.exists() and record.read_text() == digest:
        return
    staging = flash.with_suffix(".partial")
    staging.write_bytes(image)
    if flash.exists():
        rom.write_variables(staging, rom.read_variables(flash))
    staging.replace(flash)
    record.write_text(digest)


def make_usb_drive(built: Path, drive: Path) -> None:
    """A drive that boots the platform's shell."""
    staging = drive.with_suffix(".partial")
    files = {disk_image.DEFAULT_LOADER: platform_firmware.shell_image(rom.read_platform(built))}
    disk_image.make_fat_disk(staging, files, _DRIVE_SIZE_MIB)
    staging.replace(drive)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("rom", type=Path, help="the ROM as it was built")
    parser.add_argument("directory", type=Path, help="where the machine is kept")
    parser.add_argument("--fresh", action="store_true", help="forget the settings and the drive")
    arguments = parser.parse_args()

    arguments.directory.mkdir(parents=True, exist_ok=True)
    flash, drive = arguments.directory / "firmware.rom", arguments.directory / "usb.img"
    if arguments.fresh:
        flash.unlink(missing_ok=True)
        drive.unlink(missing_ok=True)
    refresh_flash(arguments.rom, flash)
    if not drive.exists():
        make_usb_drive(arguments.rom, drive)


if __name__ == "__main__":
    main()
