"""The advanced page that Delete opens: tabs by key and pointer, submenus and back rows, a
drop-down and a switch, the help line that follows the focus, and the clock."""

import re
from pathlib import Path

from tests.system.rig import DEFAULT_LOADER, application, keep
from tools.forms.declarations import Declarations

ENTERING_SETUP = "QX Setup: entering setup"
TABS = ("Pinboard", "Main", "Tuning", "Advanced", "Monitor", "Boot", "Tools", "Exit")
BOOT_SERVICE_STORED = 3
AMBER = 0xF2B700
# Where the tabs and the page's rows lie.
TAB_BAR = (16, 84, 828, 118)
PAGE_AREA = (16, 124, 828, 576)
HELP_LINE = (16, 580, 828, 640)


def setup_record():
    declarations = Declarations()
    header = Path(__file__).parents[2] / "uefi/board/setup_variables.h"
    declarations.read_header(header.read_text())
    return declarations.types["SETUP_DATA"]


def open_setup(machine, loader=True):
    """Setup as the advanced page shows it: the board's "Setup" says not to start in QX Mode. The
    loader, which switches the machine off, waits on a drive of its own for setup to end."""
    if loader:
        machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    layout = setup_record()
    setup = bytearray(machine.variable("Setup", layout.variable_guid))
    if setup[layout.locate(".startsInQxMode")[0]] != 0:
        machine.power_off()
        setup[layout.locate(".startsInQxMode")[0]] = 0
        machine.plant("Setup", bytes(setup), layout.variable_guid, BOOT_SERVICE_STORED)
        machine.power_on()
        machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text("System Information")
    return machine.settle()


def page_reads(machine, text):
    return machine.wait_for_text(text, within=PAGE_AREA)


def test_the_tabs_follow_keys_and_pointer_and_submenus_lead_back(machine):
    screen = open_setup(machine)
    keep(screen, "advanced_main")
    tabs = screen.part(TAB_BAR)
    for tab in TABS:
        assert tabs.find(tab), tab
    assert screen.find("Hardware Monitor") and screen.find("Last Modified")

    machine.press("right")
    page_reads(machine, "Performance Boost")
    keep(machine.settle(), "advanced_tuning")
    machine.press("left", "left")
    page_reads(machine, "CPU Core Voltage")
    keep(machine.settle(), "advanced_pinboard")

    machine.click("Advanced")
    page_reads(machine, "Onboard Devices")
    keep(machine.settle(), "advanced_advanced")
    machine.click("Storage")
    page_reads(machine, "SATA Controller")
    keep(machine.settle(), "advanced_storage")
    assert machine.screen().part(PAGE_AREA).find("Advanced\\Storage"), "the back row's way down"
    machine.press("up")
    machine.press("enter")
    page_reads(machine, "Onboard Devices")

    machine.click("Storage")
    page_reads(machine, "SATA Port 1")
    machine.press("esc")
    page_reads(machine, "Onboard Devices")


def test_the_help_line_follows_the_focus_and_the_clock_ticks(machine):
    open_setup(machine)
    machine.wait_for_text("The language of these menus", within=HELP_LINE)
    # The date and the time are only shown on the page; the clock popup sets them.
    machine.press("down")
    machine.wait_for_text("Passwords for this setup", within=HELP_LINE)
    machine.press("up")
    machine.wait_for_text("The language of these menus", within=HELP_LINE)

    def clock():
        found = re.search(r"\d\d:\d\d:\d\d", machine.screen().part(PAGE_AREA).text)
        return found and found.group(0)

    first = machine.wait_for(clock, "the time on the page")
    machine.wait_for(lambda: clock() not in (None, first), "the clock to tick")


def test_a_choice_in_an_open_list_outlasts_the_pages_timed_refreshes(machine):
    """The Main tab reads its clock again every second, just after it is shown as well; the list
    that is open meanwhile keeps the option that the keys moved to, and Enter takes it."""
    open_setup(machine)
    machine.click("Tuning")
    page_reads(machine, "Tuning Mode")
    machine.click("Main")
    page_reads(machine, "System Language")
    machine.press("enter")
    machine.wait_for_text("Deutsch")
    machine.press("down")

    def clock():
        found = re.search(r"\d\d:\d\d:\d\d", machine.screen().part(PAGE_AREA).text)
        return found and found.group(0)

    # The time on the page is the timed refresh itself: two changes are two refreshes.
    for _ in range(2):
        shown = machine.wait_for(clock, "the time on the page")
        machine.wait_for(lambda: clock() not in (None, shown), "the clock to tick")
    keep(machine.settle(), "advanced_drop_down_moved")
    machine.press("enter")
    machine.wait_until_gone("System Language", within=PAGE_AREA)
    assert machine.variable("PlatformLang") == b"fr-FR\0"


def test_a_switch_and_a_drop_down_change_their_settings(machine):
    open_setup(machine)
    machine.click("Advanced")
    machine.click(page_reads(machine, "Storage"))
    page_reads(machine, "SATA Port 4")
    machine.press("down")
    machine.press("enter")
    machine.wait_until_gone("SATA Port 4", within=PAGE_AREA)
    keep(machine.settle(), "advanced_switch_off")

    machine.click("Main")
    page_reads(machine, "System Language")
    machine.press("enter")
    machine.wait_for_text("Deutsch")
    keep(machine.settle(), "advanced_drop_down_open")
    machine.click("Deutsch")
    machine.wait_for_text("Systemsprache", within=PAGE_AREA)
    keep(machine.settle(), "advanced_german")
    assert machine.variable("PlatformLang") == b"de-DE\0"


def test_the_platforms_forms_open_from_other_drivers(machine):
    open_setup(machine)
    machine.click("Advanced")
    page_reads(machine, "Other Drivers")
    for formset in ("OVMF Platform Configuration", "RAM Disk Configuration"):
        assert machine.screen().part(PAGE_AREA).find(formset), formset
    machine.click("RAM Disk Configuration")
    page_reads(machine, "Advanced\\RAM Disk Configuration")
    keep(machine.settle(), "advanced_ram_disk")
    machine.wait_until_gone("Other Drivers", within=PAGE_AREA)
    machine.press("esc")
    page_reads(machine, "Other Drivers")


def test_the_shortcut_buttons_hint_and_open_their_popups(machine):
    open_setup(machine)
    machine.move("Hot Keys")
    machine.wait_for_text("Display the hot keys list")
    keep(machine.settle(), "advanced_hot_keys_hint")

    machine.click("English")
    machine.wait_for_text("Deutsch")
    keep(machine.settle(), "advanced_language_list")
    machine.press("esc")
    machine.wait_until_gone("Deutsch")

    assert not machine.screen().find("Search for more answers")
    machine.move("Search on FAQ")
    machine.wait_for_text("Search for more answers")
    keep(machine.settle(), "advanced_faq")

    machine.click("Last Modified")
    machine.wait_for_text("You have not made any changes")
    keep(machine.settle(), "advanced_last_modified")


TUNING_GUID = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"
PERFORMANCE_BOOST = 15  # Offsets in "VARSTORE_OCMR_SETTINGS_NAME".
POWER_SAVING = 20
# The halves of a switch, across from its prompt.
SWITCH_ON_X = 467
SWITCH_OFF_X = 515
BOTH_ON = "cannot both be on"
BOOST_CHANGED = "Performance Boost [Disabled]->[Enabled]"


def set_switch(machine, prompt, x):
    row = page_reads(machine, prompt)
    machine.click((x, row.centre[1]))


def test_a_change_is_refused_while_unsound_then_saved_listed_and_shown_as_last_modified(machine):
    open_setup(machine)
    before = machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_GUID)
    assert before[PERFORMANCE_BOOST] == 0 and before[POWER_SAVING] == 0
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_ON_X)
    set_switch(machine, "Power Saving Mode", SWITCH_ON_X)

    # The forms forbid both at once: the save is refused and setup stays with both changes.
    machine.press("f10")
    machine.wait_for_text(BOOST_CHANGED)
    keep(machine.settle(), "advanced_save_and_reset_changes")
    machine.press("enter")
    machine.wait_for_text(BOTH_ON)
    keep(machine.settle(), "advanced_save_refused")
    machine.press("enter")
    machine.wait_until_gone(BOTH_ON)
    assert machine.resets == 0
    assert machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_GUID) == before
    machine.press("f10")
    machine.wait_for_text("Power Saving Mode [Disabled]->[Enabled]")
    machine.press("esc")
    machine.wait_until_gone(BOOST_CHANGED)

    set_switch(machine, "Power Saving Mode", SWITCH_OFF_X)
    machine.press("f10")
    machine.wait_for_text(BOOST_CHANGED)
    assert not machine.settle().find("Power Saving Mode [")
    machine.press("enter")
    machine.wait_for_reset()
    after = machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_GUID)
    assert after[PERFORMANCE_BOOST] == 1 and after[POWER_SAVING] == 0

    machine.press_until("delete", lambda: machine.debug_log.count(ENTERING_SETUP) > 1, "setup")
    machine.click(machine.wait_for_text("Last Modified"))
    machine.wait_for_text(BOOST_CHANGED)
    keep(machine.settle(), "advanced_last_modified_after_save")


def test_save_and_exit_refused_from_its_own_box_leaves_setup_answering(machine):
    """The refusal comes up from inside the first box's Ok, a box over a box."""
    open_setup(machine)
    before = machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_GUID)
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_ON_X)
    set_switch(machine, "Power Saving Mode", SWITCH_ON_X)
    machine.click("Exit")
    machine.click(page_reads(machine, "Save Changes and Exit"))
    machine.wait_for_text("Save configuration and exit?")
    machine.press("enter")
    machine.wait_for_text(BOTH_ON)
    keep(machine.settle(), "advanced_save_and_exit_refused")
    machine.press("enter")
    machine.wait_until_gone(BOTH_ON)
    assert machine.resets == 0
    assert machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_GUID) == before

    # The box is whole for the next question, and its Cancel answers it.
    machine.click(page_reads(machine, "Save Changes and Exit"))
    machine.wait_for_text("Save configuration and exit?")
    machine.click(machine.wait_for_text("Cancel"))
    machine.wait_until_gone("Save configuration and exit?")
    assert page_reads(machine, "Save Changes and Exit")


def test_the_boot_tab_names_each_boot_option(machine):
    open_setup(machine)
    machine.click("Boot")
    box = page_reads(machine, "Boot Option #1")
    screen = machine.settle()
    keep(screen, "advanced_boot")
    # The drop-down beside the prompt names an option.
    value = screen.part((box.right, box.top - 8, PAGE_AREA[2], box.bottom + 8)).text
    assert "QEMU USB HARDDRIVE (64MB)" in value, value


def test_the_exit_tab_asks_first_and_boot_override_boots_the_option(machine):
    open_setup(machine)
    machine.click("Exit")
    machine.click(page_reads(machine, "Save as User Defaults"))
    machine.wait_for_text("Save Values as User Defaults")
    keep(machine.settle(), "advanced_exit_user_defaults")
    machine.press("esc")
    machine.wait_until_gone("Save Values as User Defaults")

    # The row boots its option at once; this loader switches the machine off.
    machine.click("Boot")
    override = page_reads(machine, "Boot Override")
    below = (PAGE_AREA[0], override.bottom, PAGE_AREA[2], PAGE_AREA[3])
    machine.click(machine.wait_for_text("UEFI: QEMU USB HARDDRIVE (64MB)", within=below))
    machine.wait_for_debug("witness file=")
    machine.wait_for_shutdown()


EVENT_LOG_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
RUNTIME_STORED = 7


def test_a_damaged_event_log_is_shown_as_far_as_it_is_sound(machine):
    # The operating system may write it: here the last string has no end and an odd byte follows.
    damaged = "[2026/01/02 03:04:05]\0Boot Delay [3]->[5]".encode("utf-16-le") + b"\x41"
    machine.plant("BiosEventLog", damaged, EVENT_LOG_GUID, RUNTIME_STORED)
    open_setup(machine)
    machine.click("Last Modified")
    machine.wait_for_text("Boot Delay [3]->[5]")
    screen = machine.settle()
    keep(screen, "advanced_last_modified_damaged_log")
    assert screen.find("[2026/01/02 03:04:05]")
    machine.press("esc")
    machine.wait_until_gone("Boot Delay [3]->[5]")
    page_reads(machine, "System Information")


def test_f2_and_f5_take_back_a_change(machine):
    open_setup(machine)
    machine.click("Tuning")
    # F2 goes back to the stored values; F5 to the defaults, which also differ from what this
    # test planted for the boot delay.
    for key, question, listed in (
        ("f2", "Load Previous Values?", "You have not made any changes"),
        ("f5", "Load Optimized Defaults?", "Boot Delay (seconds) [65535]->[3]"),
    ):
        set_switch(machine, "Performance Boost", SWITCH_ON_X)
        machine.press("f10")
        machine.wait_for_text(BOOST_CHANGED)
        machine.press("esc")
        machine.wait_until_gone(BOOST_CHANGED)
        machine.press(key)
        machine.wait_for_text(question)
        keep(machine.settle(), f"advanced_{key}_question")
        machine.press("enter")
        machine.wait_until_gone(question)
        machine.press("f10")
        machine.wait_for_text(listed)
        assert not machine.settle().find(BOOST_CHANGED), key
        machine.press("esc")
        machine.wait_until_gone(listed)
        machine.click("Tuning")
    assert machine.resets == 0


def test_the_tuning_page_shows_the_present_voltages_beside_their_questions(machine):
    open_setup(machine)
    machine.click("Tuning")
    page_reads(machine, "Tuning Mode")

    def memory_voltage_read():
        return machine.screen().part(PAGE_AREA).find("1.350V")

    # The board's rails read 1.250 V for the cores and 1.350 V for the memory.
    machine.press_until("down", memory_voltage_read, "the memory voltage's readout")
    screen = machine.settle()
    keep(screen, "advanced_tuning_readouts")
    assert screen.part(PAGE_AREA).find("1.250V")


def test_power_off_asks_only_while_a_change_is_pending(machine):
    open_setup(machine)
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_ON_X)
    machine.click("Exit")
    machine.click(page_reads(machine, "Power Off"))
    machine.wait_for_text("Power off without saving?")
    keep(machine.settle(), "advanced_power_off_question")
    machine.click("Cancel")
    machine.wait_until_gone("Power off without saving?")

    # Without the change there is nothing to lose: the row switches off at once.
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_OFF_X)
    machine.click("Exit")
    machine.click(page_reads(machine, "Power Off"))
    machine.wait_for_shutdown()


def test_power_off_after_save_changes_switches_off_at_once(machine):
    open_setup(machine)
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_ON_X)
    machine.click("Exit")
    stay = page_reads(machine, "Stay in Setup")
    rows = machine.screen().find_all("Save Changes")
    machine.click(min((row for row in rows if row.top > stay.top), key=lambda row: row.top))
    machine.wait_for_text("Save configuration?")
    machine.press("enter")
    machine.wait_until_gone("Save configuration?")

    # The change is stored: nothing is lost, and no question says otherwise.
    machine.click(page_reads(machine, "Power Off"))
    machine.wait_for_shutdown()
