"""Power-on to the loader with a timeout of 0, against the platform's unmodified firmware."""

import re
from pathlib import Path
from statistics import median
from typing import Iterator

from tests.bench import BUILD, Figure
from tests.system.rig import DEFAULT_LOADER, Machine, Partition, application

ROUNDS = 5


def _stock_rom(scratch: Path) -> Path:
    settings = (BUILD / "firmware/CMakeCache.txt").read_text()
    paths = dict(re.findall(r"^QX_PLATFORM_(CODE|VARS):\w+=(.*)", settings, re.MULTILINE))
    rom = scratch / "stock.rom"
    rom.write_bytes(Path(paths["VARS"]).read_bytes() + Path(paths["CODE"]).read_bytes())
    return rom


def _time_to_loader(machine: Machine) -> float:
    """The loader switches the machine off at once."""
    start = machine.power_on().now()
    machine.wait_for_shutdown()
    seconds = machine.now() - start
    machine.power_off()
    return seconds


def measure(scratch: Path) -> Iterator[Figure]:
    with Machine(_stock_rom(scratch)) as stock, Machine() as ours:
        ours.plant("Timeout", bytes(2))
        for machine in stock, ours:
            machine.add_sata_disk(Partition({DEFAULT_LOADER: application("witness")}))
            _time_to_loader(machine)  # The first boot also makes the variables.
        rounds = [(_time_to_loader(stock), _time_to_loader(ours)) for _ in range(ROUNDS)]

    yield Figure("A stock boot", median(stock for stock, _ in rounds), "s")
    ratio = median(ours / stock for stock, ours in rounds)
    yield Figure("Power-on to the loader", ratio, "stock boots", goal=1.0)
