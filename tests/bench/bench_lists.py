"""How a settings list's costs grow with its length."""

import re
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import DEFAULT_LOADER, Machine, application

# Two measurements of the same cost differ by about this much.
SAME_COST = 1.25


def measure(_scratch: Path) -> Iterator[Figure]:
    with Machine() as machine:
        machine.add_usb_drive({DEFAULT_LOADER: application("list_speed")})
        machine.power_on()
        machine.wait_for_shutdown()
        lines = re.findall(r"^speed \d+ (\d+) (\d+) (\d+)", machine.debug_log, re.MULTILINE)

    filling, focus, scroll = (int(large) / int(small) for small, large in zip(*lines))
    yield Figure("Filling a list with 1,000 rows", filling, "x 100 rows", goal=15)
    yield Figure("Moving the focus among 1,000 rows", focus, "x among 100", goal=SAME_COST)
    yield Figure("Paging through 1,000 rows", scroll, "x through 100", goal=SAME_COST)
