"""Secure Boot with the keys of the installed platform store enrolled: a loader that is not signed
is refused with "Secure Boot Violation", never runs, and the boot goes on with the next option."""

import re

from tests.system.rig import BUILD, Partition, application
from tests.system.rig.boot_options import boot_option, order

WITNESS = "EFI/test/witness.efi"
VIOLATION = "Secure Boot Violation"
# With no option left, the boot manager opens setup, as the box says.
ENTERING_SETUP = "QX Setup: entering setup"
SCREENS = BUILD / "screens"
# The status code that the boot manager reports for a loader that it could not load.
LOAD_FAILED = "Error code 03051002"


def witnessed(machine):
    return re.findall(r"^witness .*data=(\S*)", machine.debug_log, re.MULTILINE)


def refused(machine, options):
    """The violation's box of the next option, which waits for Enter; the option is given up
    when the box is answered."""
    machine.wait_for_text(VIOLATION)
    screen = machine.settle()
    assert machine.debug_log.count(LOAD_FAILED) == options - 1
    machine.press("enter")
    machine.wait_for(lambda: machine.debug_log.count(LOAD_FAILED) == options, "the next option")
    return screen


def test_an_unsigned_loader_is_refused_and_the_next_option_tried(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Unsigned first", disk, WITNESS, b"first"))
    machine.plant("Boot0002", boot_option("Unsigned second", disk, WITNESS, b"second"))
    machine.plant("BootOrder", order(1, 2))
    machine.plant("Timeout", bytes(2))
    machine.enroll_secure_boot_keys()
    machine.power_on()

    screen = refused(machine, 1)
    SCREENS.mkdir(parents=True, exist_ok=True)
    screen.save(SCREENS / "secure_boot_violation.png")
    refused(machine, 2)
    machine.wait_for_debug(ENTERING_SETUP)
    assert witnessed(machine) == []
