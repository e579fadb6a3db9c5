"""One emulated machine: what is plugged in, its keys and pointer, and what can be seen of it."""

import datetime
import os
import shutil
import socket
import subprocess
import tempfile
import time
from pathlib import Path
from typing import Callable, Sequence, TypeVar

from PIL import Image

from tests.system.rig.clock import ProcessClock
from tests.system.rig.keyboard import stroke_events
from tests.system.rig.qmp import Monitor
from tests.system.rig.screen import Box, Screen
from tools import rom as rom_tool
from tools.disk_image import FatVolume, Files, Partition, make_fat_disk, make_gpt_disk
from tools.emulator import ISOLATED_NETWORK, Board, escaped
from tools.variable_store import DEFAULT_ATTRIBUTES, GLOBAL_VARIABLE, VariableStore

BUILD = Path(__file__).resolve().parents[3] / "build"
ROM = Path(os.environ.get("QX_ROM", BUILD / "firmware.rom"))
# The same ROM with the board's drive-lock stand-in on: the first SATA disk is locked with these
# passwords (CMakePresets.json, "firmware-locked-drive").
LOCKED_DRIVE_ROM = Path(os.environ.get("QX_LOCKED_DRIVE_ROM", BUILD / "firmware-locked-drive.rom"))
LOCKED_DRIVE_USER_PASSWORD = "KESTREL42"
LOCKED_DRIVE_MASTER_PASSWORD = "HARRIER77"
# The platform's variable store with Secure Boot keys enrolled, as Debian installs it.
SECURE_BOOT_STORE = Path("/usr/share/OVMF/OVMF_VARS_4M.ms.fd")
# Its keys and the platform's switches that go with them; its boot options stay behind.
_SECURE_BOOT_VARIABLES = {
    *("PK", "KEK", "db", "dbx"),
    *("SecureBootEnable", "CustomMode", "VendorKeysNv", "certdb"),
}

# All times are seconds of the emulator's ProcessClock.
TIMEOUT = 60
_POLL_INTERVAL = 0.02
# How long an input may take to show, and how long a screen must stand to count as finished.
_REACTION_TIME = 0.6
_QUIET_TIME = 0.08
_TABLET_RANGE = 0x7FFF
# The emulated USB keyboard queues 16 key events and drops the newest when full; the platform's
# keyboard driver takes one of them with each report, every 8 to 10 ms. A lost release leaves its
# key held, and the driver then repeats it as for a person holding it. So strokes wait until the
# events sent before them may have been taken: a plain key every 25 ms, faster than anyone types.
_KEY_EVENT_TIME = 0.0125
# The platform reports a processor exception on the serial port, under this heading.
_EXCEPTION_HEADING = "Exception Type"
# Leaves no emulator behind when the tests themselves are killed.
_ENDS_WITH_US = ["setpriv", "--pdeathsig", "KILL"]

T = TypeVar("T")
Place = str | Box | tuple[int, int]


class MachineError(AssertionError):
    """The machine crashed, or did not do what was waited for."""


def application(name: str) -> Path:
    """The image built from tests/system/apps/<name>."""
    return BUILD / "firmware" / "images" / f"{name}.efi"


class Machine:
    def __init__(self, rom: Path = ROM):
        self.folder = Path(tempfile.mkdtemp(prefix="qx-machine-"))
        self.rom = self.folder / "firmware.rom"
        shutil.copyfile(rom, self.rom)
        self.board = Board(self.rom, headless=True, debug_log=self.folder / "debug.log")
        # Further QEMU arguments, and a command to run QEMU through, such as nsenter.
        self.arguments: list[str] = []
        self.launcher: list[str] = []
        self.monitor: Monitor | None = None
        self._process: subprocess.Popen | None = None
        self._last_screen: Screen | None = None
        self._resets_seen = 0
        self._keyboard_free_at = 0.0

    def __enter__(self) -> "Machine":
        return self

    def __exit__(self, *_) -> None:
        self.power_off()
        shutil.rmtree(self.folder)

    # Before power-on

    def add_usb_drive(
        self, files: Files | None = None, read_only: bool = False, **options
    ) -> FatVolume:
        """A drive that is one FAT volume; the options are those of make_fat_disk. A read-only
        drive keeps the files it was made with, and the host can still change them."""
        image = self._new_image(self.board.usb_drives, "usb")
        if read_only:
            self.board.read_only.add(image)
        return make_fat_disk(image, files, **options)

    def add_sata_disk(self, *partitions: Partition, disk_mib: int = 0) -> list[FatVolume]:
        return make_gpt_disk(self._new_image(self.board.sata_disks, "sata"), partitions, disk_mib)

    def add_nvme_disk(self, *partitions: Partition) -> list[FatVolume]:
        return make_gpt_disk(self._new_image(self.board.nvme_disks, "nvme"), partitions)

    def add_network_card(self, back_end: str = ISOLATED_NETWORK) -> None:
        self.board.network = back_end

    def plant(
        self, name: str, data: bytes, vendor=GLOBAL_VARIABLE, attributes=DEFAULT_ATTRIBUTES
    ) -> None:
        if self.is_on:
            raise MachineError("variables can be planted only while the machine is off")
        with rom_tool.edit_variables(self.rom) as store:
            store.set(name, data, vendor, attributes)

    def enroll_secure_boot_keys(self) -> None:
        """Takes the enrolled keys of the installed store into this machine's copy of the ROM,
        which turns Secure Boot on."""
        if self.is_on:
            raise MachineError("keys can be enrolled only while the machine is off")
        enrolled = VariableStore(SECURE_BOOT_STORE.read_bytes()).variables
        with rom_tool.edit_variables(self.rom) as store:
            for key, variable in enrolled.items():
                if key[0] in _SECURE_BOOT_VARIABLES:
                    store.variables[key] = variable

    # Power

    @property
    def is_on(self) -> bool:
        return self._process is not None

    def power_on(self) -> "Machine":
        ours, theirs = socket.socketpair()
        command = [*self.launcher, *_ENDS_WITH_US, *self.board.command_line()]
        command += ["-action", "shutdown=pause"]
        command += ["-chardev", f"socket,id=qmp,fd={theirs.fileno()}", "-mon", "qmp,mode=control"]
        command += ["-chardev", f"file,id=serial,path={escaped(self.folder / 'serial.log')}"]
        command += ["-serial", "chardev:serial", *self.arguments]
        with theirs, (self.folder / "emulator.log").open("w") as log:
            self._process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stderr=log, pass_fds=[theirs.fileno()]
            )
        self._clock = ProcessClock(self._process.pid)
        self._resets_seen = 0
        self._keyboard_free_at = 0.0
        self.monitor = Monitor(ours)
        try:
            self.monitor.greet()
        except ConnectionError as error:
            raise MachineError(f"QEMU did not start: {self._log('emulator')}") from error
        return self

    def power_off(self) -> None:
        """Pulls the plug. The ROM and the disks keep what was written to them."""
        if self._process:
            self._process.terminate()
            self._process.wait()
            self.monitor.close()
            self._process = self.monitor = None

    def now(self) -> float:
        """Seconds on a clock that stands still while the emulator waits for a processor."""
        return self._clock.now()

    @property
    def resets(self) -> int:
        """How often the machine has reset since power-on."""
        self.monitor.execute("query-status")
        return self.monitor.events.count("RESET")

    def pull_usb_drive(self, index: int = 0) -> None:
        """Takes the index-th USB drive out of the running machine; its image keeps its files."""
        before = self.monitor.events.count("DEVICE_DELETED")
        self.monitor.execute("device_del", id=f"usb{index}")

        def is_out():
            self.monitor.execute("query-status")
            return self.monitor.events.count("DEVICE_DELETED") > before

        self.wait_for(is_out, "the drive to come out")

    # Looking

    def screen(self) -> Screen:
        dump = self.folder / "screen.ppm"
        self.monitor.execute("screendump", filename=str(dump))
        with Image.open(dump) as image:
            screen = Screen(image.convert("RGB"))
        # An unchanged screen keeps the text that was already read from it.
        if screen != self._last_screen:
            self._last_screen = screen
        return self._last_screen

    def variables(self) -> VariableStore:
        """The non-volatile variables as they are in the flash at this moment."""
        return rom_tool.read_variables(self.rom)

    def variable(self, name: str, vendor=GLOBAL_VARIABLE) -> bytes | None:
        return self.variables().get(name, vendor)

    def real_time_clock(self) -> datetime.datetime:
        """The date and time that the emulated real-time clock holds."""
        held = self.monitor.execute("qom-get", path="/machine", property="rtc-time")
        return datetime.datetime(
            held["tm_year"] + 1900, held["tm_mon"] + 1, held["tm_mday"],
            held["tm_hour"], held["tm_min"], held["tm_sec"],
        )

    @property
    def debug_log(self) -> str:
        """What DebugPrint has written since power-on."""
        return self._log("debug")

    @property
    def serial_log(self) -> str:
        return self._log("serial")

    def check_health(self) -> None:
        if self._process.poll() is not None:
            raise MachineError(f"QEMU has ended: {self._log('emulator')}")
        if _EXCEPTION_HEADING in self.serial_log:
            self.pause(_REACTION_TIME)  # The registers and the image follow the heading.
            report = self.serial_log
            raise MachineError("processor exception: " + report[report.find(_EXCEPTION_HEADING) :])

    def save_evidence(self, folder: Path) -> None:
        folder.mkdir(parents=True, exist_ok=True)
        for log in self.folder.glob("*.log"):
            shutil.copy(log, folder)
        if self.is_on and self._process.poll() is None:
            self.screen()
        if self._last_screen:
            self._last_screen.save(folder / "screen.png")

    # Waiting

    def wait_for(self, condition: Callable[[], T], what: str, timeout: float = TIMEOUT) -> T:
        """Returns the condition's first true result."""
        if result := self._poll(condition, timeout):
            return result
        raise MachineError(f"waited in vain for {what}; the screen reads:\n{self.screen().text}")

    def wait_for_text(self, text: str, within=None, timeout: float = TIMEOUT) -> Box:
        """Waits until the text is on the screen, or within (left, top, right, bottom)."""
        return self.wait_for(lambda: self._find(text, within), repr(text), timeout)

    def wait_until_gone(self, text: str, within=None, timeout: float = TIMEOUT) -> None:
        self.wait_for(lambda: not self._find(text, within), f"{text!r} to go", timeout)

    def wait_for_debug(self, text: str, timeout: float = TIMEOUT) -> str:
        """Waits until the debug log holds the text on a line that has ended, and returns the whole
        log. The firmware writes a line a byte at a time, so a line just begun may not be whole."""

        def has_whole_line():
            log = self.debug_log
            at = log.find(text)
            return at >= 0 and (text.endswith("\n") or "\n" in log[at + len(text) :])

        self.wait_for(has_whole_line, f"the debug text {text!r}", timeout)
        return self.debug_log

    def wait_for_reset(self, timeout: float = TIMEOUT) -> None:
        """Waits for a reset that no earlier call has reported."""
        self.wait_for(lambda: self.resets > self._resets_seen, "a reset", timeout)
        self._resets_seen += 1

    def wait_for_shutdown(self, timeout: float = TIMEOUT) -> None:
        def is_shut_down():
            return self.monitor.execute("query-status")["status"] == "shutdown"

        self.wait_for(is_shut_down, "the machine to switch itself off", timeout)

    def settle(self, patience: float = 1.0) -> Screen:
        """Waits for the screen to stand still, as far as it ever does, and returns it."""

        def stands_still():
            before = self.screen()
            self.pause(_QUIET_TIME)
            return self.screen() is before

        self._poll(stands_still, patience)
        return self._last_screen

    def pause(self, seconds: float) -> None:
        """Lets the machine run for a while. Whatever can be waited for should be."""
        end = self._clock.now() + seconds
        while (left := end - self._clock.now()) > 0:
            time.sleep(max(left, _POLL_INTERVAL))

    # Keys and pointer

    def press(self, *keys: str) -> None:
        """Presses keys ("a", "enter", "f10", "shift+tab"), each once the last one has shown.

        Setup drops the keys that pile up while it draws, as it would for a hasty person.
        """
        for key in keys:
            self._act(self._stroke(key))

    def type(self, text: str) -> None:
        self.press(*text)

    def press_until(self, key: str, condition: Callable[[], T], what: str, timeout=TIMEOUT) -> T:
        """Presses a key again and again, as one does for a hot key at power-on."""
        return self.wait_for(lambda: condition() or self.press(key), what, timeout)

    def tap(self, key: str) -> None:
        """Presses a key as soon as the keyboard has room for it, and does not wait for the screen."""
        self.monitor.execute("input-send-event", events=self._stroke(key))

    def move(self, place: Place) -> None:
        """Moves the pointer to a point, or to the middle of a box or of a text on the screen."""
        if isinstance(place, str):
            place = self.wait_for_text(place)
        point = place.centre if isinstance(place, Box) else place
        events = [
            {"type": "abs", "data": {"axis": axis, "value": int((at + 0.5) * _TABLET_RANGE / size)}}
            for axis, at, size in zip("xy", point, self.screen().size)
        ]
        self._act(events)

    def click(self, place: Place | None = None, button: str = "left") -> None:
        """The button is "left", "right" or "middle"."""
        if place is not None:
            self.move(place)
        self._act(_button_events(button, [True, False]))

    def drag(self, *places: Place) -> None:
        """Holds the left button from the first place through the others to the last."""
        self.move(places[0])
        self.set_button(True)
        for place in places[1:]:
            self.move(place)
        self.set_button(False)

    def set_button(self, down: bool, button: str = "left") -> None:
        self._act(_button_events(button, [down]))

    def scroll(self, steps: int) -> None:
        """Turns the wheel down, or up for a negative number of steps."""
        for _ in range(abs(steps)):
            self.click(button="wheel-down" if steps > 0 else "wheel-up")

    def _stroke(self, key: str) -> list[dict]:
        """The events of a key stroke, once the keyboard has room for them."""
        events = stroke_events(key)
        while (left := self._keyboard_free_at - self._clock.now()) > 0:
            time.sleep(left)
        self._keyboard_free_at = self._clock.now() + len(events) * _KEY_EVENT_TIME
        return events

    def _act(self, events: list[dict]) -> None:
        before = self.screen()
        # The tablet reports once for each command, so a click must not be a single one.
        for batch in [[event] for event in events] if events[0]["type"] == "btn" else [events]:
            self.monitor.execute("input-send-event", events=batch)
        if self._poll(lambda: self.screen() is not before, _REACTION_TIME):
            self.settle()

    def _poll(self, condition: Callable[[], T], timeout: float) -> T:
        deadline = self._clock.now() + timeout
        while True:
            self.check_health()
            # A slow condition gets one more look after the time is up.
            is_last = self._clock.now() >= deadline
            if (result := condition()) or is_last:
                return result
            time.sleep(_POLL_INTERVAL)

    def _find(self, text: str, within) -> Box | None:
        screen = self.screen()
        return (screen.part(within) if within else screen).find(text)

    def _new_image(self, drives: list[Path], bus: str) -> Path:
        drives.append(self.folder / f"{bus}{len(drives)}.img")
        return drives[-1]

    def _log(self, name: str) -> str:
        path = self.folder / f"{name}.log"
        return path.read_text(errors="replace") if path.exists() else ""


def _button_events(button: str, states: Sequence[bool]) -> list[dict]:
    return [{"type": "btn", "data": {"button": button, "down": down}} for down in states]
