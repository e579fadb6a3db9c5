"""How much of the flash the driver and the board take."""

from pathlib import Path
from typing import Iterator

from tests.bench import BUILD, Figure
from tools import rom


def measure(_scratch: Path) -> Iterator[Figure]:
    driver = BUILD / "firmware/images/qx_setup.efi"
    yield Figure("The driver with its font", driver.stat().st_size / rom.MIB, "MiB", goal=3)
    used = rom.read_volume(BUILD / "firmware.rom").used
    yield Figure("Our volume in use", used / rom.MIB, "MiB", goal=rom.VOLUME_SIZE / rom.MIB)
