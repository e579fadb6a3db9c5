"""The power-on screen and its hot keys."""

import pytest

from tests.system.rig import DEFAULT_LOADER, application
from tests.system.rig.machine import BUILD

PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
PROMPT_AREA = (256, 680, 768, 716)
LOGO_AREA = (307, 170, 717, 420)
HEADER_AREA = (112, 89, 912, 165)
AMBER = 0xF2B700
WAIT_FOR_A_KEY = b"\xff\xff"


@pytest.fixture
def machine(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", WAIT_FOR_A_KEY)
    return machine


def shows_logo(machine):
    return machine.screen().part(LOGO_AREA).count(AMBER, tolerance=8) > 500


def test_logo_text_screen_and_boot_menu_key(machine):
    machine.power_on().wait_for_text(PROMPT, within=PROMPT_AREA)
    assert shows_logo(machine)

    # Had this asked for setup, no later key would be read.
    machine.press("shift+delete")
    machine.press_until("tab", lambda: not shows_logo(machine), "the logo to go")
    machine.wait_for_text("Boot Menu", within=HEADER_AREA)
    assert PROMPT not in machine.screen().part(PROMPT_AREA)

    # The message soon gives way to the menu, but the serial port mirrors the text screen.
    machine.press("f8", "f8")
    machine.wait_for(lambda: "Entering Boot Menu..." in machine.serial_log, "the message")
    assert machine.serial_log.count("Entering Boot Menu...") == 1


@pytest.mark.parametrize("key", ["delete", "f2"])
def test_a_setup_key_ends_the_wait(machine, key):
    machine.power_on().wait_for_text(PROMPT, within=PROMPT_AREA)
    machine.press(key)
    machine.wait_for_debug("QX Setup: entering setup")


def test_a_damaged_logo_leaves_the_machine_booting(machine):
    image = bytearray(machine.rom.read_bytes())
    logo = (BUILD / "firmware/board/post_pictures/logo.bmp").read_bytes()
    height = image.index(logo) + 22
    image[height : height + 4] = (20000).to_bytes(4, "little")
    machine.rom.write_bytes(image)
    machine.plant("Timeout", bytes(2))

    machine.power_on().wait_for_shutdown()
    assert "witness" in machine.debug_log
