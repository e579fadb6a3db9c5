"""Setup in another language: the QX Mode page and the advanced page that F7 opens from it show
their translated texts and none of the English ones."""

import pytest

from tests.system.rig import Partition, application, keep
from tests.system.rig.boot_options import boot_option, order
from tests.system.rig.updater import TIMEOUT as UPDATER_TIMEOUT
from tests.system.rig.updater import request_updater

ENTERING_SETUP = "QX Setup: entering setup"

# Per language: a text of the QX Mode page and one of the advanced page that OCR can read. No OCR
# reads Japanese here, so its pages are known by what stays in Latin letters amid the translation.
PAGES = [
    ("de-DE", "Bootreihenfolge", "Systeminformationen"),
    ("ja-JP", "K.R.V.T.", "Pinboard(F3)"),
]
ENGLISH_QX_MODE = ("Boot Priority", "Save & Exit")
ENGLISH_ADVANCED = ("System Language", "Last Modified")


@pytest.mark.parametrize(("language", "qx_mode_text", "advanced_text"), PAGES)
def test_qx_mode_and_the_advanced_page_are_translated(machine, language, qx_mode_text,
                                                        advanced_text):
    machine.plant("PlatformLang", language.encode() + b"\0")
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text(qx_mode_text)
    screen = machine.settle()
    keep(screen, f"{language}_qx_mode")
    for english in ENGLISH_QX_MODE:
        assert not screen.find(english), english

    machine.press("f7")
    machine.wait_for_text(advanced_text)
    screen = machine.settle()
    keep(screen, f"{language}_advanced")
    for english in ENGLISH_ADVANCED:
        assert not screen.find(english), english


# The main screens in each language that setup translates. OCR reads none of the translations, so
# the screens are reached by keys and by places, which the layouts fix whatever the language; each
# is kept as <language>_<screen>.png for a person to look at.
TRANSLATED = ("de-DE", "ru-RU", "ja-JP", "fr-FR", "es-ES", "zh-Hans", "zh-Hant", "ko-KR")
DISK_NAME = "First disk"
WITNESS = "EFI/test/witness.efi"
# Places on the QX Mode page.
QX_FAQ_BUTTON = (704, 743)
QX_LANGUAGE_BUTTON = (942, 31)
QX_CLOCK = (735, 25)
QX_KRVT_DROP_DOWN = (109, 372)
# Places on the advanced page.
ADVANCED_CLOCK = (51, 50)
ADVANCED_LANGUAGE_BUTTON = (507, 37)
OC_PROFILE_ROW = (86, 273)
PERFORMANCE_BOOST_ON = (467, 428)  # The switch's left half, on the Tuning tab.
# From the Main tab, where the page opens, to the right: each tab once.
TABS_RIGHT_OF_MAIN = ("tuning", "advanced", "monitor", "boot", "tools", "exit")
# Places on the updater's method popup.
UPDATER_FROM_STORAGE = (351, 368)
UPDATER_NEXT = (758, 542)
PARKING = (1010, 756)


class Shots:
    """Takes each step and keeps the screen it leads to, once that has changed and stands still."""

    def __init__(self, machine, language):
        self.machine = machine
        self.language = language

    def show(self, name, act):
        machine = self.machine
        before = machine.settle()
        act()
        machine.wait_for(lambda: machine.screen() != before, f"the {name} screen")
        screen = machine.settle()
        keep(screen, f"{self.language}_{name}")
        return screen

    def press(self, name, *keys):
        return self.show(name, lambda: self.machine.press(*keys))

    def click(self, name, place):
        return self.show(name, lambda: self.machine.click(place))

    def close(self, *keys):
        """Closes what is open and parks the pointer where it opens nothing."""
        machine = self.machine
        machine.move(PARKING)
        before = machine.settle()
        machine.press(*keys)
        machine.wait_for(lambda: machine.screen() != before, "the screen beneath")


def translated(screen, english):
    for text in english:
        assert not screen.find(text), text


@pytest.mark.parametrize("language", TRANSLATED)
def test_the_main_screens_show_in_each_language(machine, language):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option(DISK_NAME, disk, WITNESS, b"first"))
    machine.plant("BootOrder", order(1))
    machine.add_usb_drive({})  # Where the O.C. profile dialog keeps its profiles.
    machine.plant("PlatformLang", language.encode() + b"\0")
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text(DISK_NAME)
    shots = Shots(machine, language)
    keep(machine.settle(), f"{language}_qx_mode_page")

    translated(shots.show("qx_mode_faq", lambda: machine.move(QX_FAQ_BUTTON)), ENGLISH_QX_MODE)
    translated(shots.click("qx_mode_language_list", QX_LANGUAGE_BUTTON), ENGLISH_QX_MODE)
    shots.close("esc")
    shots.click("qx_mode_date_time", QX_CLOCK)
    shots.close("esc")
    shots.click("qx_mode_drop_down", QX_KRVT_DROP_DOWN)
    shots.close("esc")
    shots.press("fan_control", "f6")
    shots.close("esc")

    translated(shots.press("tab_main", "f7"), ENGLISH_ADVANCED)
    for tab in TABS_RIGHT_OF_MAIN:
        shots.press(f"tab_{tab}", "right")
        if tab == "tuning":
            shots.click("tab_tuning_changed", PERFORMANCE_BOOST_ON)
            shots.press("save_and_exit", "f10")
            shots.close("esc")
        if tab == "tools":
            shots.click("oc_profile", OC_PROFILE_ROW)
            shots.close("esc")
            shots.close("enter")  # Yes, leave the dialog.
    shots.press("tab_pinboard", *["left"] * (len(TABS_RIGHT_OF_MAIN) + 1))
    shots.click("date_time_popup", ADVANCED_CLOCK)
    shots.close("esc")
    shots.click("language_list", ADVANCED_LANGUAGE_BUTTON)
    shots.close("esc")
    shots.press("pinboard_tree_map", "f3")
    shots.close("esc")


@pytest.mark.parametrize("language", TRANSLATED)
def test_the_updaters_first_pages_show_in_each_language(machine, language):
    machine.add_usb_drive({"other.cap": b"\x5a" * 4096})
    request_updater(machine)
    machine.plant("PlatformLang", language.encode() + b"\0")
    machine.power_on()
    machine.wait_for_text("QX Flash", timeout=UPDATER_TIMEOUT)
    shots = Shots(machine, language)
    keep(machine.settle(), f"{language}_updater_method")
    shots.click("updater_method_chosen", UPDATER_FROM_STORAGE)
    shots.click("updater_drives", UPDATER_NEXT)
    shots.press("updater_files", "enter")
