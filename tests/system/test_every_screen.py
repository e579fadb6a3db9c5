"""A tour of every page and popup that a user reaches, by keyboard and pointer, in English: each
screen is kept in build/screens/tour_*.png for a person to look at, and is known by a text of its
own. One machine walks from the power-on screen through the boot menu into setup; the updater's
page needs a boot of its own."""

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
QUIT_WITHOUT_SAVING = "Quit without saving?"
TAB_BAR = (16, 84, 828, 118)
PAGE_AREA = (16, 124, 828, 576)
HELP_LINE = (16, 580, 828, 640)
# Each tab, and a text that only its page shows.
TABS = (
    ("Main", "Language and Clock"),
    ("Tuning", "Frequencies"),
    ("Advanced", "Onboard Devices"),
    ("Monitor", "Readings"),
    ("Boot", "Boot Option Priorities"),
    ("Tools", "QX Flash"),
    ("Exit", "Leave Setup"),
    ("Pinboard", "CPU Core Voltage"),
)


class Tour:
    """Keeps each screen under its name once it reads its known text."""

    def __init__(self, machine):
        self.machine = machine
        SCREENS.mkdir(parents=True, exist_ok=True)

    def keep(self, name: str, text: str, within=None, timeout: float = 60) -> None:
        self.machine.wait_for_text(text, within=within, timeout=timeout)
        self.machine.settle().save(SCREENS / f"tour_{name}.png")

    def close(self, key: str, text: str) -> None:
        self.machine.press(key)
        self.machine.wait_until_gone(text)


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
        machine.click(machine.screen().part(TAB_BAR).find(tab))
        tour.keep(f"tab_{tab.lower()}", text, within=PAGE_AREA)


def walk_the_controls(tour):
    machine = tour.machine
    machine.click(machine.screen().part(TAB_BAR).find("Boot"))
    machine.click(machine.wait_for_text("Boot Configuration", within=PAGE_AREA))
    tour.keep("submenu", "Boot Delay", within=PAGE_AREA)
    # A number is edited in its own box, in place.
    machine.click("Boot Delay")
    tour.keep("numeric_edit_box", "How long the power-on screen waits", within=HELP_LINE)
    machine.press("esc")
    machine.wait_for_text("Boot Option Priorities", within=PAGE_AREA)

    machine.click(machine.screen().part(TAB_BAR).find("Main"))
    machine.click(machine.wait_for_text("System Language", within=PAGE_AREA))
    machine.press("enter")
    tour.keep("drop_down", "Deutsch")
    tour.close("esc", "Deutsch")


def walk_the_buttons_and_keys(tour):
    machine = tour.machine
    machine.press("f1")
    tour.keep("hot_keys_help", "F10: Save & Reset")
    machine.press("esc")
    machine.settle()
    machine.click("Search on FAQ")
    tour.keep("faq", "FAQ")
    machine.press("esc")
    machine.settle()


def test_every_setup_screen_reads_its_own_text(machine):
    plug_in(machine)
    tour = Tour(machine)
    walk_power_on_into_qx_mode(tour)
    walk_the_tabs(tour)
    walk_the_controls(tour)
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
