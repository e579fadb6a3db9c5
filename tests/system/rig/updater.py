"""The firmware updater's page as a user reaches it: asked for at the next boot, then the USB
drive and a file of it chosen by keys."""

from tools import rom
from tools.variable_store import BOOT_SERVICE_ACCESS, NON_VOLATILE

ENTER_UPDATER = ("EnterQxUpdate", "96569704-FCF8-4D11-9972-95C0E1FF65B7")
TITLE = "TELV QX Flash 3 Utility"
TIMEOUT = 120
_BOARD_ITEMS = ("SIBoardItemControl", "0024FD50-3BC1-436C-BDDD-2C92515C1285")
_BOARD_ITEMS_SIZE = 35
_INTERNET_UPDATE = 24


def request_updater(machine) -> None:
    """What setup's exit action and the internet road leave for the next boot."""
    attributes = NON_VOLATILE | BOOT_SERVICE_ACCESS
    machine.plant(ENTER_UPDATER[0], b"\x01", ENTER_UPDATER[1], attributes=attributes)


def enter_updater(machine, files: dict[str, bytes], internet: bool = True) -> None:
    """Boots into the updater as setup's exit action and the internet road leave it asked for.
    Without the internet road the page opens no update-method popup: only the drives are left."""
    machine.add_usb_drive(files)
    if not internet:
        items = rom.read_variables(machine.rom).get(*_BOARD_ITEMS) or bytes(_BOARD_ITEMS_SIZE)
        items = bytearray(items)
        items[_INTERNET_UPDATE] = 0
        machine.plant(_BOARD_ITEMS[0], bytes(items), _BOARD_ITEMS[1])
    request_updater(machine)
    machine.power_on().wait_for_text(TITLE, timeout=TIMEOUT)


def choose_file(machine, row: int, from_drives: bool = True) -> None:
    """From the drive list, where the page starts, the USB drive; then a row of its files."""
    if from_drives:
        machine.wait_for_text("MB]")
        machine.press("enter")
        machine.wait_for_text("File Path: fs0:")
    machine.press(*["down"] * row, "enter")
    machine.wait_for_text("Do you want to read this file?")
    machine.press("enter")
