"""Boots the ROM in the emulator and uses it as a person would.

    with Machine() as machine:
        machine.add_usb_drive({DEFAULT_LOADER: application("inventory")})
        machine.power_on()
        machine.wait_for_text("Please press DEL")
        machine.press("delete")
        machine.screen().save("setup.png")
"""

from tests.system.rig.machine import (
    BUILD,
    LOCKED_DRIVE_MASTER_PASSWORD,
    LOCKED_DRIVE_ROM,
    LOCKED_DRIVE_USER_PASSWORD,
    ROM,
    Machine,
    MachineError,
    application,
)
from tests.system.rig.screen import Box, Screen
from tests.system.rig.screenshots import keep
from tools.disk_image import DEFAULT_LOADER, Partition

__all__ = [
    "BUILD",
    "DEFAULT_LOADER",
    "LOCKED_DRIVE_MASTER_PASSWORD",
    "LOCKED_DRIVE_ROM",
    "LOCKED_DRIVE_USER_PASSWORD",
    "ROM",
    "Box",
    "Machine",
    "MachineError",
    "Partition",
    "Screen",
    "application",
    "keep",
]
