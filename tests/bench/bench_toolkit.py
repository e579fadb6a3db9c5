"""What small changes cost on the screen, against composing and blitting one full layer."""

import re
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import DEFAULT_LOADER, Machine, application


def measure(_scratch: Path) -> Iterator[Figure]:
    with Machine() as machine:
        machine.add_usb_drive({DEFAULT_LOADER: application("toolkit_scene")})
        machine.power_on().wait_for_debug("scene shown")
        machine.tap("t")
        log = machine.wait_for_debug("timings done")
    timings = {name: int(value) for name, value in re.findall(r"timing (\w+) (\d+)", log)}
    frame = timings["frame"]

    yield Figure("A frame", frame / 1e6, "ms")
    yield Figure("Turns in which nothing changed", timings["idle_blit_count"], "blits", goal=0)
    yield Figure("Moving the cursor", timings["cursor_move"] / frame, "frames", goal=0.1)
    yield Figure("Changing one label", timings["label_change"] / frame, "frames", goal=0.25)
    yield Figure("Composing the whole test scene", timings["full_screen"] / frame, "frames")
    yield Figure("Loading the three fonts", timings["font_loading"] / frame, "frames")
