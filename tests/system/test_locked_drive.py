"""A drive locked with the ATA security feature: the password prompt at power-on, unlocking it,
and what wrong passwords lead to. The board's drive-lock stand-in locks the first SATA disk of
the ROM variant that ./test builds for this."""

import re

import pytest

from tests.system.rig import (
    LOCKED_DRIVE_MASTER_PASSWORD,
    LOCKED_DRIVE_ROM,
    LOCKED_DRIVE_USER_PASSWORD,
    Partition,
    application,
    keep,
)
from tests.system.rig.boot_options import boot_option, order

WITNESS = "EFI/test/witness.efi"
USER_PROMPT = "Enter User password:"
MASTER_PROMPT = "Enter Master password:"
INVALID_PASSWORD = "Invalid Password"
STAYS_LOCKED = "Invalid Password. HDD is Locked"
USER_TRIES = 3
DRIVE_NAME = "HARDDISK"
ROW_HEIGHT = 19


pytestmark = pytest.mark.rom(LOCKED_DRIVE_ROM)


@pytest.fixture
def machine(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Locked disk", disk, WITNESS, b"locked"))
    machine.plant("BootOrder", order(1))
    machine.plant("Timeout", bytes(2))
    return machine


def witnessed(machine):
    return re.findall(r"^witness .*data=(\S*)", machine.debug_log, re.MULTILINE)


def prompt(machine):
    """The line below the box's title, the drive's name, where the prompt stands. Read alone, as
    the field and the frame next to it put the reader off."""
    screen = machine.screen()
    title = screen.find(DRIVE_NAME)
    if not title:
        return ""
    return screen.part((0, title.bottom + 4, screen.size[0], title.bottom + ROW_HEIGHT + 4)).text


def wait_for_prompt(machine, text):
    machine.wait_for(lambda: text in prompt(machine), repr(text))


def enter(machine, password):
    machine.type(password)
    machine.press("enter")


def refused(machine):
    """The wrong password's message, which waits for Enter."""
    machine.wait_for_text(INVALID_PASSWORD)
    machine.press("enter")
    machine.wait_until_gone(INVALID_PASSWORD)


@pytest.mark.parametrize("master", [False, True], ids=["user", "master"])
def test_the_right_password_unlocks_the_drive_and_it_boots(machine, master):
    machine.power_on()
    wait_for_prompt(machine, USER_PROMPT)
    keep(machine.settle(), "locked_drive_prompt")
    if master:
        machine.press("escape")
        wait_for_prompt(machine, MASTER_PROMPT)
    # The drive is sent the password upper-cased.
    enter(machine, (LOCKED_DRIVE_MASTER_PASSWORD if master else LOCKED_DRIVE_USER_PASSWORD).lower())
    machine.wait_for_shutdown()
    assert witnessed(machine) == ["locked"]
    assert LOCKED_DRIVE_USER_PASSWORD not in machine.debug_log + machine.serial_log
    assert LOCKED_DRIVE_MASTER_PASSWORD not in machine.debug_log + machine.serial_log


def test_three_user_and_two_master_tries_leave_the_drive_locked(machine):
    machine.power_on()
    wait_for_prompt(machine, USER_PROMPT)
    for _ in range(USER_TRIES):
        enter(machine, "wrong")
        refused(machine)
    wait_for_prompt(machine, MASTER_PROMPT)
    enter(machine, "wrong")
    refused(machine)
    wait_for_prompt(machine, MASTER_PROMPT)
    # The last try is answered by the drive's state alone.
    enter(machine, LOCKED_DRIVE_USER_PASSWORD)
    machine.wait_for_text(STAYS_LOCKED)
    keep(machine.settle(), "locked_drive_stays_locked")
    assert witnessed(machine) == []
    machine.press("enter")
    machine.wait_until_gone(STAYS_LOCKED)
