"""The QX Mode page in the emulator, timed inside the firmware by the trace that the setup
benchmark reads (bench_setup): left alone with its animations running, the share of its time
spent drawing, from each frame's render pass to its blit; and a key, from the key to the end of
the frame that answers it, against the quickest full frame.

Setup opens in QX Mode, as the board's "Setup" says by default.
"""

from pathlib import Path
from statistics import median
from typing import Iterator

from tests.bench import Figure
from tests.bench.bench_setup import (BOOT_SERVICE_STORED, ENTERING_SETUP, SETUP_VENDOR,
                                     _events, _frame_seconds, _press, _seconds_to_draw)
from tests.system.rig import DEFAULT_LOADER, Machine, Partition, application

ALONE_SECONDS = 5
KEYS = ("right", "left") * 3


def _share_drawing(events, since: int) -> float:
    frames = [event for event in events[since:] if event.kind == "frame"]
    span = frames[-1].frame_end - frames[0].time
    return sum(frame.frame_end - frame.time for frame in frames) / span


def measure(_scratch: Path) -> Iterator[Figure]:
    with Machine() as machine:
        machine.plant("Timeout", b"\xff\xff")
        machine.plant("SetupTrace", b"\1", SETUP_VENDOR, BOOT_SERVICE_STORED)
        machine.add_sata_disk(Partition({DEFAULT_LOADER: application("witness")}))
        machine.power_on()
        machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
        machine.wait_for_text("QX System Tuning")
        machine.settle()
        since = len(_events(machine.debug_log))
        machine.pause(ALONE_SECONDS)
        share = _share_drawing(_events(machine.debug_log), since)
        keys = [_press(machine, key, to_the_end=False) for key in KEYS]
        events = _events(machine.debug_log)

    frame = _frame_seconds(events)
    answers = [_seconds_to_draw(events, key) for key in keys]
    yield Figure("QX Mode left alone: time spent drawing", share * 100, "%", goal=25)
    yield Figure("QX Mode: a key answered", median(answers) / frame, "frames", goal=4)
