"""Writing a capsule with the board's flash driver, against a bare erase and write of the same
volume with the same commands; and the same from the updater's page, which draws its progress."""

from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import DEFAULT_LOADER, Machine, application
from tests.system.rig.updater import choose_file, enter_updater
from tests.system.rig.capsules import next_capsule

_TIMEOUT = 600


def flash_from_the_page(signed: bytes) -> float:
    """Seconds from the updater's "Processing..." to its success box."""
    with Machine() as machine:
        enter_updater(machine, {"newer.cap": signed}, internet=False)
        choose_file(machine, 0)
        machine.wait_for_text("Do you really want to update BIOS?", timeout=_TIMEOUT)
        machine.press("enter")
        machine.wait_for_text("Processing", timeout=_TIMEOUT)
        start = machine.now()
        machine.wait_for_text("Update successfully!", timeout=_TIMEOUT)
        return machine.now() - start


def measure(scratch: Path) -> Iterator[Figure]:
    del scratch
    _, signed = next_capsule()
    with Machine() as machine:
        drive = {DEFAULT_LOADER: application("flash_update"), "bare.cap": signed}
        machine.add_usb_drive({**drive, "newer.cap": signed})
        machine.plant("Timeout", b"\0\0")
        machine.power_on().wait_for_debug("flash: bare start", timeout=_TIMEOUT)
        start = machine.now()
        machine.wait_for_debug("flash: bare written", timeout=_TIMEOUT)
        bare = machine.now() - start
        machine.wait_for_debug("flash: newer.cap prepared", timeout=_TIMEOUT)
        start = machine.now()
        machine.wait_for_debug("flash: newer.cap flashed EFI_SUCCESS", timeout=_TIMEOUT)
        flashed = machine.now() - start
    yield Figure("Bare erase and write of 12 MiB", bare, "s")
    yield Figure("Flash of a 12 MiB capsule", flashed / bare, "bare writes", goal=2)
    paged = flash_from_the_page(signed)
    yield Figure("The same from the updater's page", paged / bare, "bare writes", goal=2)
