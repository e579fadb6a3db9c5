"""The boot menu that F8 brings up, and the graphical setup that it leads into."""

import re

from tests.system.rig import DEFAULT_LOADER, Partition, application, keep
from tests.system.rig.boot_options import boot_option, order

WITNESS = "EFI/test/witness.efi"
TITLE = "Please select boot device:"
LEGEND = "ESC to boot using defaults"
ENTERING_SETUP = "QX Setup: entering setup"
QUIT_WITHOUT_SAVING = "Quit without saving?"
AMBER = 0xF2B700
PAGE_COLOUR = 0x15171B
# The board's "Setup" choice opens setup on the QX Mode page.
QX_MODE_TEXT = "Boot Priority"


def witnessed(machine):
    """The data of each loader that ran."""
    return re.findall(r"^witness .*data=(\S*)", machine.debug_log, re.MULTILINE)


def open_boot_menu(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("First disk", disk, WITNESS, b"first"))
    machine.plant("Boot0002", boot_option("Second disk", disk, WITNESS, b"second"))
    machine.plant("Boot0003", boot_option("Switched off", disk, WITNESS, b"off", active=False))
    machine.plant("BootOrder", order(1, 3, 2))
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("f8", lambda: machine.screen().find(TITLE), "the boot menu")
    return machine.wait_for_text(LEGEND)


def test_enter_on_a_row_boots_that_option(machine):
    open_boot_menu(machine)
    screen = machine.settle()
    keep(screen, "boot_menu")
    for row in ("First disk", "Enter Setup", "Ok", "Cancel"):
        assert screen.find(row), row
    assert not screen.find("Switched off")
    assert screen.count(AMBER, tolerance=8) > 1000, "the highlighted row in the theme's accent"

    machine.press("down")
    machine.press("enter")
    machine.wait_for_shutdown()
    assert witnessed(machine) == ["second"]


def test_esc_boots_the_default(machine):
    open_boot_menu(machine)
    machine.press("esc")
    machine.wait_for_shutdown()
    assert witnessed(machine) == ["first"]


def test_enter_setup_shows_the_themed_qx_mode_page_which_esc_leaves(machine):
    open_boot_menu(machine)
    machine.press("down", "down", "enter")
    machine.wait_for_debug(ENTERING_SETUP)
    machine.wait_until_gone(TITLE)
    machine.wait_for_text(QX_MODE_TEXT)
    screen = machine.settle()
    keep(screen, "setup_qx_mode")
    width, height = screen.size
    assert screen.count(PAGE_COLOUR, tolerance=2) > width * height * 0.05
    assert witnessed(machine) == []

    machine.press("esc")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    machine.press("enter")
    machine.wait_for_shutdown()
    assert witnessed(machine) == ["first"]


def test_delete_opens_setup_on_the_qx_mode_page_and_esc_boots_on(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text(QX_MODE_TEXT)
    assert "witness" not in machine.debug_log

    machine.press("esc")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    machine.press("enter")
    machine.wait_for_shutdown()
    assert "witness" in machine.debug_log
