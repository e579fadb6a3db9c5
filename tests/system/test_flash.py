"""The board's flash driver, loaded out of capsules by the updater's steps, and the ROM it
leaves."""

import struct

import pytest
from cryptography.hazmat.primitives.asymmetric import ec

from tests.system.rig import DEFAULT_LOADER, ROM, application, keep
from tests.system.rig.capsules import next_capsule
from tests.system.rig.updater import ENTER_UPDATER, choose_file, enter_updater, request_updater
from tests.system.rig.updater import TIMEOUT as UPDATER_TIMEOUT
from tools import capsule, rom

_SIGNATURE = slice(32, 96)
_BOOT_MODE_REQUEST = "5D0B7A2E-19C4-4F63-8E57-A3D06B1C92F4"
_FLASH_UPDATE_MODE = 0x12
_RECOVERY_MODE = 0x20
_AMBER = 0xF2B700
_MARKER = ("MarkerOfTheTest", b"kept", "4E3A1C52-7B9D-4F06-A1E8-2D5C9B7F0A36")


@pytest.fixture(scope="module")
def newer() -> tuple[str, bytes]:
    return next_capsule()


def refused(signed: bytes) -> dict[str, bytes]:
    tampered = bytearray(signed)
    tampered[capsule.IMAGE_OFFSET + rom.VOLUME_SIZE // 2] ^= 0x01
    unsigned = bytearray(signed)
    unsigned[_SIGNATURE] = bytes(64)
    wrong_key = bytearray(signed)
    capsule.sign(wrong_key, ec.generate_private_key(ec.SECP256R1()))
    return {
        "tampered.cap": bytes(tampered),
        "truncated.cap": signed[: len(signed) - 0x10000],
        "unsigned.cap": bytes(unsigned),
        "wrong-key.cap": bytes(wrong_key),
    }


def test_refused_images_leave_the_volume_as_it_was(machine, newer):
    _, signed = newer
    before = machine.rom.read_bytes()
    machine.add_usb_drive({DEFAULT_LOADER: application("flash_update"), **refused(signed)})
    machine.plant("Timeout", b"\0\0")
    log = machine.power_on().wait_for_debug("flash: done", timeout=120)
    # A truncated image's volume reaches beyond the file, so its driver is not even found.
    outcomes = (
        ("tampered", "SUCCESS"),
        ("truncated", "NOT_FOUND"),
        ("unsigned", "SUCCESS"),
        ("wrong-key", "SUCCESS"),
    )
    for name, prepared in outcomes:
        assert f"flash: {name}.cap prepared EFI_{prepared} verified EFI_UNSUPPORTED" in log, log
        assert f"flash: {name}.cap flashed EFI_UNSUPPORTED, rest of flash untouched" in log
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == before[: rom.VOLUME_SIZE]


def test_a_newer_image_is_written_and_the_variables_stay(machine, newer):
    version, signed = newer
    machine.add_usb_drive({DEFAULT_LOADER: application("flash_update"), "newer.cap": signed})
    machine.plant("Timeout", b"\0\0")
    machine.plant(_MARKER[0], _MARKER[1], _MARKER[2])
    log = machine.power_on().wait_for_debug("flash: newer.cap flashed", timeout=120)
    assert "flash: newer.cap prepared EFI_SUCCESS verified EFI_SUCCESS" in log
    assert "flash: newer.cap flashed EFI_SUCCESS, rest of flash untouched" in log
    machine.wait_for_reset()
    machine.power_off()

    after = machine.rom.read_bytes()
    assert after[: rom.VOLUME_SIZE] == signed[capsule.IMAGE_OFFSET :]
    assert capsule.read_facts(after)[1] == version
    assert rom.read_platform(machine.rom) == rom.read_platform(ROM)
    assert rom.read_variables(machine.rom).get(_MARKER[0], _MARKER[2]) == _MARKER[1]


def test_the_boot_phase_comes_up_in_flash_update_mode_with_a_capsule(machine, newer):
    _, signed = newer
    machine.add_usb_drive({DEFAULT_LOADER: application("flash_update"), "pending.cap": signed})
    machine.plant("Timeout", b"\0\0")
    request = struct.pack("<I", _FLASH_UPDATE_MODE) + "pending.cap\0".encode("utf-16-le")
    machine.plant("QxBootModeRequest", request, _BOOT_MODE_REQUEST)
    log = machine.power_on().wait_for_debug("flash: done", timeout=120)
    assert f"flash: boot mode 12, capsule of {len(signed)} bytes" in log
    machine.power_off()
    assert rom.read_variables(machine.rom).get("QxBootModeRequest", _BOOT_MODE_REQUEST) is None


def test_the_updater_flashes_a_newer_capsule_chosen_by_keys(machine, newer):
    version, signed = newer
    machine.plant(*_MARKER)
    enter_updater(machine, {"B810Q.CAP": signed, "NOTES.TXT": b"not listed"}, internet=False)
    assert "NOTES.TXT" not in machine.screen()
    assert "Internet" not in machine.screen()
    choose_file(machine, 0)
    machine.wait_for_text("Do you really want to update BIOS?")
    assert f"Ver. {version}" in machine.screen()
    keep(machine.settle(), "system_flash_confirm")
    machine.press("enter")
    machine.wait_for_text("Processing", timeout=UPDATER_TIMEOUT)
    keep(machine.screen(), "system_flash_progress")
    machine.wait_for_text("Update successfully! System will be reset!", timeout=UPDATER_TIMEOUT)
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()

    after = machine.rom.read_bytes()
    assert after[: rom.VOLUME_SIZE] == signed[capsule.IMAGE_OFFSET :]
    assert rom.read_platform(machine.rom) == rom.read_platform(ROM)
    variables = rom.read_variables(machine.rom)
    assert variables.get(_MARKER[0], _MARKER[2]) == _MARKER[1]
    assert variables.get(*ENTER_UPDATER) == b"\0"

    # The new firmware tells its own version.
    request_updater(machine)
    machine.power_on().wait_for_text(f"Version: {version}", timeout=UPDATER_TIMEOUT)


def test_clicks_during_a_flash_reach_nothing_and_the_volume_is_written_whole(machine, newer):
    """In the recovery boot mode "Exit" and "Yes" reset the machine, and a file row starts a
    flash: while one writes, none of them may do anything, nor take the bar away."""
    _, signed = newer
    request = struct.pack("<I", _RECOVERY_MODE) + "\0".encode("utf-16-le")
    machine.plant("QxBootModeRequest", request, _BOOT_MODE_REQUEST)
    enter_updater(machine, {"B810Q.CAP": signed}, internet=False)
    drive = machine.wait_for_text("MB]")
    # The button, below the help's "[ESC] Exit"; and the place of "Yes" in the question it asks.
    exit_button = max(machine.screen().find_all("Exit"), key=lambda box: box.top)
    machine.click(exit_button)
    machine.wait_for_text("Do you want to leave QX Flash 3?")
    yes = machine.wait_for_text("Yes")
    machine.click("No")
    machine.wait_until_gone("Do you want to leave QX Flash 3?")
    machine.click(drive)
    file_row = machine.wait_for_text("B810Q.CAP")
    machine.click(file_row)
    machine.wait_for_text("Do you want to read this file?")
    machine.press("enter")
    machine.wait_for_text("Do you really want to update BIOS?", timeout=UPDATER_TIMEOUT)
    machine.press("enter")
    status = machine.wait_for_text("Processing", timeout=UPDATER_TIMEOUT)
    for place in (exit_button, yes, file_row, file_row):
        machine.click(place)
    during = machine.screen()
    keep(during, "system_flash_clicked")
    assert "Processing" in during, "the clicks came after the flash"
    # The bar runs under the status line, right of the image's facts.
    line = status.bottom - status.top
    bar = (status.left, status.bottom, during.size[0], status.bottom + 4 * line)
    assert during.part(bar).count(_AMBER, tolerance=8) > 0, "the bar has gone"

    def written_and_not_reset():
        assert machine.resets == 0, "the machine reset during the flash"
        screen = machine.screen()
        for question in ("Do you want to leave", "Do you want to read this file?"):
            assert question not in screen, f"{question!r} was asked during the flash"
        return "Update successfully! System will be reset!" in screen

    machine.wait_for(written_and_not_reset, "the end of the flash", timeout=UPDATER_TIMEOUT)
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == signed[capsule.IMAGE_OFFSET :]


def test_the_updater_refuses_damaged_files_and_leaves_the_flash_as_it_was(machine, newer):
    _, signed = newer
    before = machine.rom.read_bytes()
    files = {"JUNK.CAP": b"\x5a" * 4096, "TAMPERED.CAP": refused(signed)["tampered.cap"]}
    enter_updater(machine, files, internet=False)
    for row, message in ((0, "Selected file is not a UEFI BIOS!"), (1, "not a proper BIOS!")):
        choose_file(machine, row, from_drives=row == 0)
        machine.wait_for_text(message, timeout=UPDATER_TIMEOUT)
        keep(machine.settle(), f"system_flash_refused_{row}")
        machine.press("enter")
        machine.wait_until_gone(message)
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == before[: rom.VOLUME_SIZE]


def test_the_updater_flashes_a_pending_capsule_unasked_and_resets_by_itself(machine, newer):
    _, signed = newer
    request = struct.pack("<I", _FLASH_UPDATE_MODE) + "pending.cap\0".encode("utf-16-le")
    machine.plant("QxBootModeRequest", request, _BOOT_MODE_REQUEST)
    enter_updater(machine, {"pending.cap": signed})
    machine.wait_for_text("Update successfully! System will be reset!", timeout=UPDATER_TIMEOUT)
    # Nobody closes the box: the timer resets the machine.
    machine.wait_for_reset()
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == signed[capsule.IMAGE_OFFSET :]


def test_the_flash_update_mode_without_a_capsule_tells_so_and_keeps_the_page(machine):
    before = machine.rom.read_bytes()
    request = struct.pack("<I", _FLASH_UPDATE_MODE) + "\0".encode("utf-16-le")
    machine.plant("QxBootModeRequest", request, _BOOT_MODE_REQUEST)
    enter_updater(machine, {"other.cap": b"\x5a" * 4096})
    machine.wait_for_text("Update failed!", timeout=UPDATER_TIMEOUT)
    keep(machine.settle(), "system_flash_capsule_missing")
    machine.press("enter")
    machine.wait_until_gone("Update failed!")
    machine.wait_for_text("other.cap")
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == before[: rom.VOLUME_SIZE]
