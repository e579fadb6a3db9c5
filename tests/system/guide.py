"""Takes the user guide's screenshots: boots the ROM, walks the main screens by keys and pointer,
and saves each screen to docs/guide/ as a small PNG.

    python3 -m tests.system.guide        (or ./test --guide, which builds the ROM first)
"""

import argparse
import time
from pathlib import Path

from PIL import Image

from tests.system.rig import BUILD, DEFAULT_LOADER, Machine, Partition, application
from tests.system.rig.boot_options import boot_option, order
from tests.system.rig.capsules import next_capsule
from tests.system.rig.updater import TITLE as UPDATER_TITLE
from tests.system.rig.updater import TIMEOUT as UPDATER_TIMEOUT
from tests.system.rig.updater import request_updater

GUIDE = Path(__file__).resolve().parents[2] / "docs" / "guide"
FAILURE = BUILD / "guide-failure"
WITNESS = "EFI/test/witness.efi"
# The disk of the pictures is as large as a real one; all but its first megabytes stay sparse.
GUIDE_DISK_MIB = 500 * 1024
ENTERING_SETUP = "QX Setup: entering setup"
PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
BOOT_MENU_TITLE = "Please select boot device:"
QX_MODE_TEXT = "Boot Priority"
UPDATE_METHOD = "Please select the BIOS update method."
# Where the advanced page's tabs and rows lie.
TAB_BAR = (16, 84, 828, 118)
PAGE_AREA = (16, 124, 828, 576)
POINTER_REST = (1016, 760)
# A palette this small keeps the flat screens sharp and each file a few tens of KiB.
COLOURS = 128


class Guide:
    def __init__(self, machine: Machine, folder: Path):
        self.machine = machine
        self.folder = folder

    def keep(self, name: str) -> None:
        # Off the widgets, so that the pointer covers no text and lights up no button.
        self.machine.move(POINTER_REST)
        screen = self.machine.settle()
        picture = screen.image.quantize(COLOURS, method=Image.Quantize.MEDIANCUT)
        picture.save(self.folder / f"{name}.png", optimize=True)
        print(f"  {name}.png")

    def open_tab(self, name: str, shows: str | None = None) -> None:
        """Clicks a tab of the advanced page and waits for its rows, or for any other rows."""
        machine = self.machine
        before = machine.screen().part(PAGE_AREA)
        machine.click(machine.wait_for_text(name, within=TAB_BAR))
        if shows:
            machine.wait_for_text(shows, within=PAGE_AREA)
        else:
            machine.wait_for(lambda: machine.screen().part(PAGE_AREA) != before, f"the {name} tab")


def plug_in(machine: Machine) -> None:
    """A disk with two boot options, and a USB drive with a loader and the next capsule."""
    machine.board.chipset_sata = True
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk, disk_mib=GUIDE_DISK_MIB)
    machine.plant("Boot0001", boot_option("Debian", disk, WITNESS, b"first"))
    machine.plant("Boot0002", boot_option("Rescue system", disk, WITNESS, b"second"))
    machine.plant("BootOrder", order(1, 2))
    machine.plant("Timeout", b"\xff\xff")
    version, capsule = next_capsule()
    machine.add_usb_drive({DEFAULT_LOADER: application("witness"), f"B810Q{version}.CAP": capsule})


def power_on_and_boot_menu(guide: Guide) -> None:
    machine = guide.machine
    machine.power_on().wait_for_text(PROMPT)
    guide.keep("power_on")
    machine.press_until("f8", lambda: machine.screen().find(BOOT_MENU_TITLE), "the boot menu")
    guide.keep("boot_menu")
    machine.power_off()
    machine.power_on()


def qx_mode(guide: Guide) -> None:
    machine = guide.machine
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text("Rescue system")
    guide.keep("qx_mode")

    machine.press("f6")
    machine.wait_for_text("Optimize All")
    machine.click(machine.screen().find("CHA1 FAN"))
    guide.keep("fan_control")
    machine.press("esc")
    machine.wait_for_text(QX_MODE_TEXT)

    machine.click((708, 32))
    machine.wait_for_text("System Date & Time setting")
    guide.keep("date_and_time")
    machine.click(machine.wait_for_text("Cancel"))
    machine.wait_until_gone("System Date & Time setting")


def advanced_mode(guide: Guide) -> None:
    machine = guide.machine
    machine.press("f7")
    machine.wait_until_gone(QX_MODE_TEXT)
    guide.open_tab("Main", "System Language")
    guide.keep("advanced_main")
    machine.click(machine.wait_for_text("English", within=PAGE_AREA))
    machine.wait_for_text("Deutsch")
    guide.keep("drop_down")
    machine.press("esc")
    machine.wait_until_gone("Deutsch")

    guide.open_tab("Tuning", "Performance Boost")
    guide.keep("advanced_tuning")
    guide.open_tab("Advanced", "Onboard Devices")
    guide.keep("advanced_advanced")
    guide.open_tab("Boot")
    guide.keep("advanced_boot")
    guide.open_tab("Exit")
    guide.keep("advanced_exit")

    # One change, for the save popup to list.
    guide.open_tab("Advanced", "Storage")
    machine.click(machine.wait_for_text("Storage", within=PAGE_AREA))
    machine.wait_for_text("SATA Port 4", within=PAGE_AREA)
    machine.press("down", "enter")
    machine.wait_until_gone("SATA Port 4", within=PAGE_AREA)
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    guide.keep("save_and_reset")
    machine.press("esc")
    machine.wait_until_gone("Save & reset")

    machine.press("f3")
    machine.wait_for_text("Setup Tree Map")
    guide.keep("pinboard")
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")


def updater(guide: Guide) -> None:
    machine = guide.machine
    machine.power_off()
    request_updater(machine)
    machine.power_on()

    # With the internet road offered, its popup hides the page's title.
    def method_or_drives():
        screen = machine.screen()
        return screen.find(UPDATE_METHOD) or screen.find(UPDATER_TITLE) and screen.find("MB]")

    machine.wait_for(method_or_drives, "the updater", UPDATER_TIMEOUT)
    if machine.screen().find(UPDATE_METHOD):
        guide.keep("updater_method")
        # The choice acts on the second press of its button.
        storage = machine.wait_for_text("via Storage Devices")
        machine.click(storage)
        machine.click(storage)
    machine.wait_for_text("MB]")
    guide.keep("updater")
    machine.press("enter")
    machine.wait_for_text("File Path: fs0:")
    # On the capsule, below the folder EFI.
    machine.press("down")
    guide.keep("updater_files")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--folder", type=Path, default=GUIDE)
    folder = parser.parse_args().folder
    folder.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    with Machine() as machine:
        plug_in(machine)
        guide = Guide(machine, folder)
        try:
            for walk in (power_on_and_boot_menu, qx_mode, advanced_mode, updater):
                walk(guide)
        except Exception:
            machine.save_evidence(FAILURE)
            print(f"The last screen and the logs are in {FAILURE}")
            raise
    print(f"Took {time.monotonic() - started:.0f} s")


if __name__ == "__main__":
    main()
