"""How the forms engine grows with the size of a formset."""

import re
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import DEFAULT_LOADER, Machine, application


def measure(_scratch: Path) -> Iterator[Figure]:
    with Machine() as machine:
        machine.add_usb_drive({DEFAULT_LOADER: application("forms_speed")})
        machine.power_on()
        machine.wait_for_shutdown()
        lines = re.findall(r"^speed (\d+) (\d+) (\d+)", machine.debug_log, re.MULTILINE)

    controls, build, conditions = (int(large) / int(small) for small, large in zip(*lines))
    assert controls > 9, "the large formset was not parsed"
    yield Figure("Building the pages of 5,000 questions", build, "x those of 500", goal=15)
    yield Figure("One page's conditions among 100 pages", conditions, "x among 10", goal=1.25)
