"""Keeps the machine that ./run boots: a working copy of the ROM, and a USB drive."""

import argparse
import hashlib
from pathlib import Path

from tools import capsule, disk_image, platform_firmware, rom

_DRIVE_SIZE_MIB = 128


def refresh_flash(built: Path, flash: Path) -> bool:
    """Gives the flash the code of a new build and keeps its variables.

    The build is compared with the one that was last copied and not with the flash, so a firmware
    update made inside the machine lasts until there is a new build.
    """
    image = built.read_bytes()
    digest = hashlib.sha256(image).hexdigest()
    record = flash.with_suffix(".origin")
    if flash.exists() and record.exists() and record.read_text() == digest:
        return False
    staging = flash.with_suffix(".partial")
    staging.write_bytes(image)
    if flash.exists():
        rom.write_variables(staging, rom.read_variables(flash))
    staging.replace(flash)
    record.write_text(digest)
    return True


def make_usb_drive(built: Path, drive: Path) -> None:
    """A drive that boots the platform's shell."""
    staging = drive.with_suffix(".partial")
    files = {disk_image.DEFAULT_LOADER: platform_firmware.shell_image(rom.read_platform(built))}
    disk_image.make_fat_disk(staging, files, _DRIVE_SIZE_MIB)
    staging.replace(drive)


def put_newer_capsule(built: Path, drive: Path, key: Path) -> None:
    """Puts the capsule of the build's next version on the drive, in place of older ones."""
    volume = built.read_bytes()[: rom.VOLUME_SIZE]
    model, version, _ = capsule.read_facts(volume)
    newer = f"{int(version) + 1:04d}"
    signed = capsule.build_capsule(capsule.with_version(volume, newer), capsule.load_key(key))
    fat = disk_image.FatVolume(drive)
    for name in fat.files():
        if name.upper().endswith(".CAP"):
            fat.delete(name)
    fat.write({capsule.capsule_name(model, newer): signed})
    print(f"{drive.name}: {capsule.capsule_name(model, newer)} updates the build to {newer}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("rom", type=Path, help="the ROM as it was built")
    parser.add_argument("directory", type=Path, help="where the machine is kept")
    parser.add_argument("--fresh", action="store_true", help="forget the settings and the drive")
    parser.add_argument("--update-key", type=Path, help="signs a newer capsule for the drive")
    arguments = parser.parse_args()

    arguments.directory.mkdir(parents=True, exist_ok=True)
    flash, drive = arguments.directory / "firmware.rom", arguments.directory / "usb.img"
    if arguments.fresh:
        flash.unlink(missing_ok=True)
        drive.unlink(missing_ok=True)
    built_anew = refresh_flash(arguments.rom, flash)
    if not drive.exists():
        make_usb_drive(arguments.rom, drive)
        built_anew = True
    if built_anew and arguments.update_key and arguments.update_key.exists():
        put_newer_capsule(arguments.rom, drive, arguments.update_key)


if __name__ == "__main__":
    main()
