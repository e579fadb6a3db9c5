"""A tour of every page and popup that a user reaches, by keyboard and pointer, in English: each
screen is kept in build/screens/tour_*.png for a person to look at, and is known by a text of its
own. One machine walks from the power-on screen through the boot menu into setup; the updater's
page needs a boot of its own."""

import re

from tests.system.rig import BUILD, DEFAULT_LOADER, Partition, application
from tests.system.rig.boot_options import boot_option, order
from tests.system.rig.updater import TIMEOUT as UPDATER_TIMEOUT
from tests.system.rig.updater import request_updater

SCREENS = BUILD / "screens"
WITNESS = "EFI/test/witness.efi"
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
BOOT_MENU_TITLE = "Please select boot device:"
QX_MODE_TEXT = "Boot Priority"
ADVANCED_TEXT = "System Information"
NO_CHANGES = "You have not made any changes"
ASSET_TAG = "Lab"
# Where the advanced page's parts lie.
HEADER = (0, 0, 1024, 76)
TAB_BAR = (16, 84, 828, 118)
PAGE_AREA = (16, 124, 828, 576)
HELP_LINE = (16, 580, 828, 640)
PARKING = (1010, 756)
DATE = re.compile(r"\d{2}/\d{2}/\d{4}")
# Each tab, and a text that only its page shows.
TABS = (
    ("Pinboard", "CPU Core Voltage"),
    ("Main", "Language and Clock"),
    ("Tuning", "Frequencies"),
    ("Advanced", "Onboard Devices"),
    ("Monitor", "Readings"),
    ("Boot", "Boot Option Priorities"),
    ("Tools", "QX Flash"),
    ("Exit", "Leave Setup"),
)
# The questions that hot keys ask, each closed by Esc.
QUESTIONS = (
    ("f10", NO_CHANGES, "save_and_reset"),
    ("f5", "Load Optimized Defaults?", "load_defaults"),
    ("f2", "Load Previous Values?", "load_previous"),
    ("esc", "Quit without saving?", "quit_without_saving"),
)


class Tour:
    """Keeps each screen under its name once it reads its known text."""

    def __init__(self, machine):
        self.machine = machine
        SCREENS.mkdir(parents=True, exist_ok=True)

    def keep(self, name: str, text: str, within=None, timeout: float = 60) -> None:
        self.machine.wait_for_text(text, within=within, timeout=timeout)
        self.machine.settle().save(SCREENS / f"tour_{name}.png")

    def close(self, key: str, text: str, within=None) -> None:
        self.park()
        self.machine.press(key)
        self.machine.wait_until_gone(text, within=within)

    def click_clock(self) -> None:
        """Clicks the date that the page's clock shows in its header, above any other date."""
        machine = self.machine
        date = machine.wait_for(lambda: DATE.search(machine.screen().text), "the date")
        machine.click(machine.screen().find(date[0]))

    def park(self) -> None:
        """Moves the pointer where it covers no text that is read next."""
        self.machine.move(PARKING)

    def tab(self, name: str, text: str) -> None:
        machine = self.machine
        machine.click(machine.screen().part(TAB_BAR).find(name))
        machine.wait_for_text(text, within=PAGE_AREA)

    def row(self, text: str):
        return self.machine.wait_for_text(text, within=PAGE_AREA)


def plug_in(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("First disk", disk, WITNESS, b"first"))
    machine.plant("Boot0002", boot_option("Second disk", disk, WITNESS, b"second"))
    machine.plant("BootOrder", order(1, 2))
    machine.plant("Timeout", b"\xff\xff")
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})


def walk_power_on_into_qx_mode(tour):
    machine = tour.machine
    machine.power_on()
    tour.keep("power_on", PROMPT)
    machine.press_until("f8", lambda: machine.screen().find(BOOT_MENU_TITLE), "the boot menu")
    tour.keep("boot_menu", "ESC to boot using defaults")
    machine.click("Enter Setup")
    tour.keep("qx_mode", QX_MODE_TEXT)

    machine.click("English")
    tour.keep("qx_mode_language", "Deutsch")
    tour.close("esc", "Deutsch")
    machine.click(machine.wait_for_text("Disabled"))
    tour.keep("qx_mode_drop_down", "Profile#2")
    tour.close("esc", "Profile#2")
    tour.click_clock()
    tour.keep("qx_mode_date_time", "Cancel")
    tour.close("esc", "Cancel")
    machine.press("f10")
    tour.keep("qx_mode_save", NO_CHANGES)
    tour.close("esc", NO_CHANGES)
    machine.press("f8")
    tour.keep("qx_mode_boot_menu", "First disk (QEMU HARDDISK)")
    tour.close("esc", "First disk (QEMU HARDDISK)")
    machine.press("f6")
    tour.keep("fan_control", "Optimize All")
    machine.press("esc")
    machine.wait_for_text(QX_MODE_TEXT)


def walk_the_tabs(tour):
    machine = tour.machine
    machine.press("f7")
    tour.keep("advanced_main", ADVANCED_TEXT)
    for tab, text in TABS:
        tour.tab(tab, text)
        tour.keep(f"tab_{tab.lower()}", text, within=PAGE_AREA)


def walk_the_controls(tour):
    machine = tour.machine
    tour.tab("Boot", "Boot Option Priorities")
    machine.click(tour.row("Boot Configuration"))
    tour.keep("submenu", "Boot Delay", within=PAGE_AREA)
    # A number is edited in its own box, in place.
    machine.click(tour.row("Boot Delay"))
    tour.keep("numeric_edit_box", "How long the power-on screen waits", within=HELP_LINE)
    machine.press("esc")
    machine.wait_for_text("Boot Option Priorities", within=PAGE_AREA)

    tour.tab("Tools", "QX Flash")
    machine.click(tour.row("Asset Tag"))
    machine.press("enter")
    machine.type(ASSET_TAG)
    tour.keep("text_edit_box", ASSET_TAG, within=PAGE_AREA)
    # The text goes as it came, and the tag stays as it was. Two more backspaces, which an empty
    # box ignores, make up for a key that a busy machine's setup dropped while it drew.
    machine.press(*["backspace"] * (len(ASSET_TAG) + 2), "enter")
    machine.wait_until_gone(ASSET_TAG, within=PAGE_AREA)

    tour.tab("Main", "Language and Clock")
    machine.click(tour.row("System Language"))
    machine.press("enter")
    tour.keep("drop_down", "Deutsch")
    tour.close("esc", "Deutsch")

    machine.click(tour.row("Security"))
    tour.keep("security", "Administrator Password Status", within=PAGE_AREA)
    # The button stands below the row that reads "User Password Status".
    machine.click(machine.screen().part(PAGE_AREA).find_all("User Password")[-1])
    tour.keep("password_popup", "Create New Password")
    tour.close("esc", "Create New Password")
    tour.close("esc", "Administrator Password Status", within=PAGE_AREA)
    machine.wait_for_text("Language and Clock", within=PAGE_AREA)


def walk_the_header(tour):
    machine = tour.machine
    tour.click_clock()
    tour.keep("date_time_popup", "Cancel")
    tour.close("esc", "Cancel")

    machine.click(machine.screen().part(HEADER).find("English"))
    tour.keep("language_list", "Deutsch")
    tour.close("esc", "Deutsch")
    machine.click("Hot Keys")
    tour.keep("hot_keys", "F10: Save & Reset")
    tour.close("esc", "F10: Save & Reset")


def walk_the_buttons_and_keys(tour):
    machine = tour.machine
    machine.click("Last Modified")
    tour.keep("last_modified", NO_CHANGES)
    tour.close("esc", NO_CHANGES)
    machine.move("Search on FAQ")
    tour.keep("faq", "Search for more answers")
    machine.move((420, 420))
    machine.wait_until_gone("Search for more answers")

    for key, text, name in QUESTIONS:
        machine.press(key)
        tour.keep(name, text)
        tour.close("esc", text)
    machine.press("f1")
    tour.keep("hot_keys_help", "F10: Save & Reset")
    tour.close("esc", "F10: Save & Reset")
    machine.press("f3")
    tour.keep("pinboard", "Setup Tree Map")
    tour.close("esc", "Setup Tree Map")
    machine.press("f12")
    tour.keep("capture_popup", "Please select the USB flash drive")
    machine.press("enter")
    tour.keep("capture_saved", "Screen Capture Successfully")
    tour.close("enter", "Screen Capture Successfully")
    machine.wait_for_text(ADVANCED_TEXT)


def test_every_setup_screen_reads_its_own_text(machine):
    plug_in(machine)
    tour = Tour(machine)
    walk_power_on_into_qx_mode(tour)
    walk_the_tabs(tour)
    walk_the_controls(tour)
    walk_the_header(tour)
    walk_the_buttons_and_keys(tour)


def test_the_updater_page_and_its_method_popup_read_their_texts(machine):
    machine.add_usb_drive({"other.cap": b"\x5a" * 4096})
    request_updater(machine)
    machine.power_on()
    tour = Tour(machine)
    tour.keep("updater_method", "Please select the BIOS update method.", timeout=UPDATER_TIMEOUT)
    machine.click("via Storage Devices(s)")
    machine.click("Next")
    tour.keep("updater", "MB]", timeout=UPDATER_TIMEOUT)
    machine.press("enter")
    tour.keep("updater_files", "other.cap")
