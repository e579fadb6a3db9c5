"""The QX Mode page left alone with its animations, and a key on it, against one full frame.

The page runs on the host build's desktop, where one run gives a full frame and the work of the
page's turns; a frame of the emulator (7.5 ms) turns the ratio into the page's share of its time.
"""

import re
import subprocess
from pathlib import Path
from typing import Iterator

from tests.bench import BUILD, Figure

HOST_TESTS = BUILD / "host/tests/host/frontend_tests"
EMULATOR_FRAME_MS = 7.5


def measure(_scratch: Path) -> Iterator[Figure]:
    run = subprocess.run(
        [HOST_TESTS, "--gtest_filter=QxModePageTest.DISABLED_Timings", "--gtest_also_run_disabled_tests"],
        capture_output=True, text=True, check=True,
    )
    timings = {name: int(value) for name, value in re.findall(r"timing (\w+) (\d+)", run.stdout)}
    frames_alone = (timings["alone"] - timings["idle"]) / timings["frame"]
    share = frames_alone * EMULATOR_FRAME_MS / timings["span"] * 100

    yield Figure("QX Mode left alone: time spent drawing", share, "%", goal=25)
    yield Figure("QX Mode: a key answered", timings["key"] / timings["frame"], "frames", goal=4)
