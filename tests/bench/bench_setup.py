"""The setup pages, timed inside the firmware: with the debug setting "SetupTrace" on, setup writes
a time stamp for each key it reads and each frame it draws, from its render pass to its blit
(toolkit/desktop/frame_trace.h). Setup is made to open on the advanced page, not in QX Mode.
From the start of setup to the advanced page's first complete picture, against a stock boot; a
tab switch, from the key to the end of the last frame that it causes; a focus move, from the key
to the end of the frame that draws it; and the pool that setup holds after 200 tab switches and
popups against after the first 20. What setup holds is its heap's count of bytes handed out and not
freed (runtime/heap_use.h); the platform's own pool pages, which it keeps or gives back as it
pleases, are shown beside it.

The frames that a key causes follow one another closely; the clock's, once a second, may come
between them. A switch has ended when no frame has come for QUIET_SECONDS.
"""

import re
from dataclasses import dataclass
from pathlib import Path
from statistics import median
from typing import Iterator

from tests.bench import Figure
from tests.bench.bench_boot import _stock_rom, _time_to_loader
from tests.system.rig import DEFAULT_LOADER, Machine, Partition, application
from tests.system.test_advanced_page import setup_record

ENTERING_SETUP = "QX Setup: entering setup"
SETUP_VENDOR = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"
BOOT_SERVICE_STORED = 3
# Without a full frame in the trace, the design's figure for one.
FRAME_SECONDS = 0.0075
FULL_FRAME_PIXELS = 1024 * 768
PAGE_SIZE_KIB = 4
BYTES_PER_KIB = 1024
ROUNDS = 3
# Each round is two tab switches and a popup opened and closed.
CHURN_ROUND = ("right", "left", "f10", "esc")
EARLY_ACTIONS, LATE_ACTIONS = 20, 200
# The rounds whose readings settle the figure: all before the early reading but the first, which
# builds the pages, and more of them late, where a leak would have to show in every one.
EARLY_ROUNDS, LATE_ROUNDS = 5, 10
# Far longer than the gap between two frames of one change, far shorter than the clock's second.
QUIET_SECONDS = 0.2
_TRACE = re.compile(r"^trace (key|frame|mark) (\d+) ?([^\r\n]*)", re.MULTILINE)


@dataclass(frozen=True)
class Event:
    kind: str
    time: int  # microseconds
    rest: str

    @property
    def frame_end(self) -> int:
        return int(self.rest.split()[0])

    @property
    def frame_pixels(self) -> int:
        return int(self.rest.split()[1])

    @property
    def frame_composing(self) -> int:
        """When composing began, after the render pass that began the frame."""
        return int(self.rest.split()[2])


def _events(log: str) -> list[Event]:
    return [Event(kind, int(time), rest) for kind, time, rest in _TRACE.findall(log)]


def _first_frame_after(events: list[Event], index: int) -> Event | None:
    return next((event for event in events[index + 1 :] if event.kind == "frame"), None)


def _answered(events: list[Event], since: int) -> bool:
    keys = [i for i in range(since, len(events)) if events[i].kind == "key"]
    return bool(keys) and _first_frame_after(events, keys[0]) is not None


def _last_frame_of(events: list[Event], key: int) -> Event | None:
    """The last of the frames that follow the key with no gap of QUIET_SECONDS between them."""
    last = None
    end = events[key].time
    for event in events[key + 1 :]:
        if event.kind == "key" or (event.kind == "frame" and event.time - end > QUIET_SECONDS * 1e6):
            break
        if event.kind == "frame":
            last, end = event, event.frame_end
    return last


def _quiet(machine: Machine):
    """A condition that holds once the trace has gained no frame for QUIET_SECONDS."""
    seen = {"frames": -1, "since": 0.0}

    def holds() -> bool:
        frames = machine.debug_log.count("trace frame")
        if frames != seen["frames"]:
            seen.update(frames=frames, since=machine.now())
        return machine.now() - seen["since"] >= QUIET_SECONDS

    return holds


def _press(machine: Machine, key: str, to_the_end: bool = True) -> int:
    """Presses the key and returns the index of its event once its first frame is drawn and, unless
    animations never let the screen rest, once the trace is quiet again."""
    since = len(_events(machine.debug_log))
    machine.tap(key)
    machine.wait_for(lambda: _answered(_events(machine.debug_log), since), f"{key} to be drawn")
    if to_the_end:
        machine.wait_for(_quiet(machine), f"{key} to be drawn to the end")
    events = _events(machine.debug_log)
    return next(i for i in range(since, len(events)) if events[i].kind == "key")


def _seconds_to_draw(events: list[Event], key: int) -> float:
    return (_first_frame_after(events, key).frame_end - events[key].time) / 1e6


def _seconds_to_finish(events: list[Event], key: int) -> float:
    return (_last_frame_of(events, key).frame_end - events[key].time) / 1e6


def _open_on_the_advanced_page(machine: Machine) -> None:
    """Setup opens in QX Mode unless the board's "Setup" says otherwise. The tab switch is timed
    without its page slide, which the same variable turns off."""
    layout = setup_record()
    setup = bytearray(machine.variable("Setup", layout.variable_guid))
    setup[layout.locate(".startsInQxMode")[0]] = 0
    setup[layout.locate(".pageAnimationOff")[0]] = 1
    machine.plant("Setup", bytes(setup), layout.variable_guid, BOOT_SERVICE_STORED)


def _seconds_to_picture(machine: Machine) -> float:
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")

    def picture():
        events = _events(machine.debug_log)
        marks = {event.rest: i for i, event in enumerate(events) if event.kind == "mark"}
        if "setup" not in marks or "advanced page" not in marks:
            return None
        frame = _first_frame_after(events, marks["advanced page"])
        return frame and (frame.frame_end - events[marks["setup"]].time) / 1e6

    seconds = machine.wait_for(picture, "the advanced page")
    machine.power_off()
    return seconds


def _frame_seconds(events: list[Event]) -> float:
    """The quickest full-screen frame, composed and blitted: popups over a blurred page compose far
    more than a layer."""
    full = [
        event.frame_end - event.frame_composing
        for event in events
        if event.kind == "frame" and event.frame_pixels >= FULL_FRAME_PIXELS
    ]
    return min(full) / 1e6 if full else FRAME_SECONDS


def _settled(readings: list[int], actions: int, rounds: int) -> int:
    """A reading as it stands when the next key comes after so many actions: the least of the
    readings at the same step of the last rounds up to there. A page may still hold a text for a
    while after a key, and the platform's pool comes and goes by a page or two with its ticks; a
    single reading would take either for growth, a leak stays in every one."""
    step = len(CHURN_ROUND)
    return min(readings[actions - (rounds - 1) * step : actions + 1 : step])


def _growth(readings: list[int]) -> int:
    return (_settled(readings, LATE_ACTIONS, LATE_ROUNDS)
            - _settled(readings, EARLY_ACTIONS, EARLY_ROUNDS))


def measure(scratch: Path) -> Iterator[Figure]:
    with Machine(_stock_rom(scratch)) as stock, Machine() as ours:
        ours.plant("Timeout", b"\xff\xff")
        ours.plant("SetupTrace", b"\1", SETUP_VENDOR, BOOT_SERVICE_STORED)
        for machine in stock, ours:
            machine.add_sata_disk(Partition({DEFAULT_LOADER: application("witness")}))
        _time_to_loader(stock)
        boots = [_time_to_loader(stock) for _ in range(ROUNDS)]
        _seconds_to_picture(ours)  # The first start also makes the variables.
        _open_on_the_advanced_page(ours)
        pictures = [_seconds_to_picture(ours) for _ in range(ROUNDS)]

        ours.power_on()
        ours.press_until("delete", lambda: ENTERING_SETUP in ours.debug_log, "setup")
        ours.wait_for(lambda: "advanced page" in ours.debug_log, "the advanced page")
        ours.settle()
        for key in ("right", "left"):
            _press(ours, key)
        tab_keys = [_press(ours, key) for key in ("right", "left") * ROUNDS]
        row_keys = [_press(ours, key) for key in ("down", "up") * ROUNDS]
        churn = [_press(ours, key) for key in CHURN_ROUND * (LATE_ACTIONS // len(CHURN_ROUND))]
        churn.append(_press(ours, "down"))
        events = _events(ours.debug_log)

    frame = _frame_seconds(events)
    tabs = [_seconds_to_finish(events, key) for key in tab_keys]
    rows = [_seconds_to_draw(events, key) for key in row_keys]
    pool_pages, heap_bytes = zip(*(map(int, events[key].rest.split()) for key in churn))

    yield Figure("Setup to its first complete picture", median(pictures) / median(boots),
                 "stock boots", goal=0.25)
    yield Figure("Switching to a tab already visited", median(tabs) / frame, "frames", goal=20)
    yield Figure("Moving the focus one row", median(rows) / frame, "frames", goal=4)
    yield Figure("Pool growth from 20 to 200 tab switches and popups",
                 _growth(heap_bytes) / BYTES_PER_KIB, "KiB", goal=0)
    yield Figure("The platform's pool pages over the same", _growth(pool_pages) * PAGE_SIZE_KIB,
                 "KiB")
    yield Figure("A full frame, composed and blitted", frame * 1000, "ms")
