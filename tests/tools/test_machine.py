from pathlib import Path

from tools import rom
from tools.firmware_volume import Volume
from tools.machine import refresh_flash

EMPTY_STORE = Path("/usr/share/OVMF/OVMF_VARS_4M.fd").read_bytes()
VENDOR = "6F1D2C3B-0A49-4E57-9B68-7D8C9E0F1A2B"


def make_rom(code: bytes) -> bytes:
    platform = code.ljust(rom.ROM_SIZE - rom.VOLUME_SIZE - len(EMPTY_STORE))
    return rom.assemble(Volume.create(rom.VOLUME_SIZE, []), EMPTY_STORE, platform)


def test_an_update_lasts_until_the_next_build_and_settings_outlast_both(tmp_path):
    built, flash = tmp_path / "built.rom", tmp_path / "flash.rom"
    built.write_bytes(make_rom(b"first build"))
    refresh_flash(built, flash)

    flash.write_bytes(make_rom(b"updated"))
    with rom.edit_variables(flash) as store:
        store.set("Setting", b"kept", VENDOR)
    refresh_flash(built, flash)
    assert rom.read_platform(flash).startswith(b"updated")

    built.write_bytes(make_rom(b"second build"))
    refresh_flash(built, flash)
    assert rom.read_platform(flash).startswith(b"second build")
    assert rom.read_variables(flash).get("Setting", VENDOR) == b"kept"
