"""The setup pages: from Delete taking effect to the advanced page's first complete picture,
against a stock boot, and a tab switch and a focus move, timed from the key to the picture."""

from pathlib import Path
from statistics import median
from typing import Iterator

from tests.bench import Figure
from tests.bench.bench_boot import _stock_rom, _time_to_loader
from tests.system.rig import DEFAULT_LOADER, Machine, Partition, application

ENTERING_SETUP = "QX Setup: entering setup"
FRAME_SECONDS = 0.0075
PANEL = 0x1C1F24
TAB = 0x24282E
ROUNDS = 3
# A pixel of the monitor's column and one of the first tab.
MONITOR_PIXEL = (1000, 600)
TAB_PIXEL = (30, 90)


def _complete(screen) -> bool:
    return screen.pixel(*MONITOR_PIXEL) == PANEL and screen.pixel(*TAB_PIXEL) == TAB


def _seconds_to_picture(machine: Machine) -> float:
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    start = machine.now()
    machine.wait_for(lambda: _complete(machine.screen()), "the advanced page")
    seconds = machine.now() - start
    machine.power_off()
    return seconds


def _seconds_to_change(machine: Machine, key: str) -> float:
    before = machine.settle()
    start = machine.now()
    machine.tap(key)
    machine.wait_for(lambda: machine.screen() is not before, "the picture to change")
    return machine.now() - start


def measure(scratch: Path) -> Iterator[Figure]:
    with Machine(_stock_rom(scratch)) as stock, Machine() as ours:
        ours.plant("Timeout", b"\xff\xff")
        for machine in stock, ours:
            machine.add_sata_disk(Partition({DEFAULT_LOADER: application("witness")}))
        _time_to_loader(stock)
        boots = [_time_to_loader(stock) for _ in range(ROUNDS)]
        _seconds_to_picture(ours)  # The first start also makes the variables.
        pictures = [_seconds_to_picture(ours) for _ in range(ROUNDS)]
        ours.power_on()
        ours.press_until("delete", lambda: ENTERING_SETUP in ours.debug_log, "setup")
        ours.wait_for(lambda: _complete(ours.screen()), "the advanced page")
        ours.tap("right")
        ours.tap("left")
        tabs = [_seconds_to_change(ours, key) for key in ("right", "left") * ROUNDS]
        rows = [_seconds_to_change(ours, key) for key in ("down", "up") * ROUNDS]

    yield Figure("Setup to its first complete picture", median(pictures) / median(boots),
                 "stock boots", goal=0.25)
    yield Figure("Switching to a tab already visited", median(tabs) / FRAME_SECONDS, "frames",
                 goal=20)
    yield Figure("Moving the focus one row", median(rows) / FRAME_SECONDS, "frames", goal=4)
