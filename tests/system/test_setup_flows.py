"""Setup entered more than once in one boot: by another driver's SendForm, and again after a
loader, a boot override or the platform's shell has returned; each time it works by key."""

import re

from tests.system.rig import Partition, application
from tests.system.rig.boot_options import boot_option, order
from tests.system.test_advanced_page import HELP_LINE, keep, open_setup, page_reads

SEND_FORM = "EFI/test/send_form.efi"
WITNESS = "EFI/test/witness.efi"
ENTERING_SETUP = "QX Setup: entering setup"
QUIT_WITHOUT_SAVING = "Quit without saving?"
NO_CHANGES = "You have not made any changes"
# The rows of the language list below its first, where the fallback fonts draw the East Asian names.
LANGUAGE_ROWS = (442, 78, 688, 258)
SHELL_PROMPT = "Shell>"


def send_form_reports(machine):
    """What the caller saw after each of its SendForm calls."""
    reports = re.findall(r"^send_form (round=.*)", machine.debug_log, re.MULTILINE)
    return [dict(field.split("=") for field in report.split()) for report in reports]


def entries(machine):
    return machine.debug_log.count(ENTERING_SETUP)


def quit_without_saving(machine):
    machine.press("esc")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    machine.press("enter")
    machine.wait_until_gone(QUIT_WITHOUT_SAVING)


def test_send_form_shows_the_callers_form_twice_and_hands_back_what_was_saved(machine):
    disk = Partition({SEND_FORM: application("send_form")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Lamp", disk, SEND_FORM))
    machine.plant("BootOrder", order(1))
    machine.plant("Timeout", bytes(2))
    machine.power_on()

    # Only the caller's formset is a tab, and its title fits it.
    page_reads(machine, "Night Light")
    machine.wait_for_text("Dims the lamp at night", within=HELP_LINE)
    screen = machine.settle()
    keep(screen, "send_form_page")
    assert screen.find("Lamp Controller")
    assert not screen.find("Boot Priority") and not screen.find("Tuning")
    machine.press("enter")
    # The save ends setup and hands control back; the caller resets if it must.
    machine.press("f10")
    machine.wait_for_text("Save configuration and exit?")
    keep(machine.settle(), "send_form_save")
    machine.press("enter")
    machine.wait_for(lambda: send_form_reports(machine), "the first SendForm to return")
    assert machine.resets == 0

    # The second call shows the stored value; leaving without saving keeps it.
    page_reads(machine, "Night Light")
    keep(machine.settle(), "send_form_second_call")
    quit_without_saving(machine)
    machine.wait_for_shutdown()
    first, second = send_form_reports(machine)
    assert first == {"round": "1", "status": "EFI_SUCCESS", "request": "0", "night_light": "1"}
    assert second == {"round": "2", "status": "EFI_SUCCESS", "request": "0", "night_light": "1"}
    assert entries(machine) == 2


def open_language_list(machine):
    machine.click("English")
    machine.wait_for_text("Deutsch")
    rows = machine.settle().part(LANGUAGE_ROWS)
    machine.press("esc")
    machine.wait_until_gone("Deutsch")
    return rows


def test_setup_comes_back_whole_when_the_only_loader_returns(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Returning", disk, WITNESS, b"fail"))
    machine.plant("BootOrder", order(1))
    open_setup(machine, loader=False)
    first_list = open_language_list(machine)
    entered = entries(machine)

    # With nothing left to boot, setup opens again by itself.
    quit_without_saving(machine)
    machine.wait_for_debug("witness")
    machine.wait_for(lambda: entries(machine) == entered + 1, "setup to open again")
    page_reads(machine, "System Information")
    keep(machine.settle(), "setup_after_returning_loader")
    machine.press("f10")
    machine.wait_for_text(NO_CHANGES)
    keep(machine.settle(), "setup_after_returning_loader_popup")
    machine.press("esc")
    machine.wait_until_gone(NO_CHANGES)
    machine.press("right")
    page_reads(machine, "Performance Boost")
    # The same fonts draw the same names.
    assert open_language_list(machine) == first_list


def focus_row(machine, help_text):
    """Steps down the page until the help line tells of the row."""
    machine.press_until(
        "down", lambda: machine.screen().part(HELP_LINE).find(help_text), repr(help_text)
    )


def test_a_boot_override_and_the_shell_return_to_setup_which_keys_still_drive(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Returning", disk, WITNESS, b"fail"))
    machine.plant("BootOrder", order(1))
    open_setup(machine)
    # Main, Tuning, Advanced, Monitor, Boot.
    machine.press("right", "right", "right", "right")
    page_reads(machine, "Boot Override")
    focus_row(machine, "Boot from this device now")
    keep(machine.settle(), "boot_override")
    machine.press("enter")
    machine.wait_for_debug("witness")
    page_reads(machine, "Boot Override")
    assert re.findall(r"^witness .*data=(\S*)", machine.debug_log, re.MULTILINE) == ["fail"]

    machine.press("right")
    page_reads(machine, "Start the UEFI Shell")
    focus_row(machine, "A command line that is built into the firmware")
    machine.press("enter")
    countdown = machine.wait_for_text("startup.nsh")
    below = (0, countdown.bottom, *machine.screen().size)
    machine.press_until("esc", lambda: machine.screen().part(below).find(SHELL_PROMPT), "a prompt")
    keep(machine.settle(), "shell")
    machine.type("exit")
    machine.press("enter")
    page_reads(machine, "Start the UEFI Shell")
    keep(machine.settle(), "setup_after_shell")
    machine.press("f10")
    machine.wait_for_text(NO_CHANGES)
    machine.press("esc")
    machine.wait_until_gone(NO_CHANGES)
    assert entries(machine) == 1


def test_the_start_page_its_popups_and_its_shell_after_a_driver_leaves_its_form(machine):
    disk = Partition({SEND_FORM: application("send_form"), WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("Lamp", disk, SEND_FORM))
    machine.plant("Boot0002", boot_option("Returning", disk, WITNESS, b"fail"))
    machine.plant("BootOrder", order(1, 2))
    machine.plant("Timeout", bytes(2))
    machine.power_on()

    # The driver's action asks to leave its top form: setup asks, and then shows the start page.
    page_reads(machine, "Night Light")
    focus_row(machine, "Asks the browser to leave this form")
    machine.press("enter")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    machine.press("enter")
    machine.wait_for_text("BBS Menu")
    screen = machine.settle()
    keep(screen, "start_page")
    for tile in ("Enter Setup", "Exit", "Shell", "Boot Order"):
        assert screen.find(tile), tile

    # The boot-order popup: the dragged order is stored when its Close is confirmed.
    machine.press("right", "right", "right", "enter")
    second = machine.wait_for_text("Returning (QEMU HARDDISK)")
    first = machine.wait_for_text("Lamp (QEMU HARDDISK)")
    keep(machine.settle(), "start_page_boot_order")
    machine.drag(second, (second.centre[0], second.top - 10), (first.centre[0], first.top - 4))
    machine.move((second.centre[0], second.bottom + 120))
    machine.wait_for(
        lambda: (s := machine.screen()).find("Returning (").top < s.find("Lamp (").top,
        "the dragged tile on top",
    )
    machine.click("Close")
    machine.wait_for_text("Save configuration and exit?")
    keep(machine.settle(), "start_page_boot_order_close")
    machine.press("enter")
    machine.wait_until_gone("Save configuration and exit?")
    machine.wait_for_text("BBS Menu")

    # The BBS menu boots a row; the loader returns to the start page.
    machine.press("right", "enter")
    machine.wait_for_text("Returning")
    keep(machine.settle(), "start_page_bbs_menu")
    machine.click(machine.wait_for_text("Returning"))
    machine.wait_for_debug("witness")
    machine.wait_for_text("Enter Setup")

    # The shell, and back.
    machine.press("left", "left", "enter")
    countdown = machine.wait_for_text("startup.nsh")
    below = (0, countdown.bottom, *machine.screen().size)
    machine.press_until("esc", lambda: machine.screen().part(below).find(SHELL_PROMPT), "a prompt")
    machine.type("exit")
    machine.press("enter")
    machine.wait_for_text("Enter Setup")

    # Exit ends setup, and SendForm returns to its caller.
    machine.press("left", "enter")
    machine.wait_for(lambda: send_form_reports(machine), "SendForm to return")
    page_reads(machine, "Night Light")
    quit_without_saving(machine)
    machine.wait_for_shutdown()
    assert [report["night_light"] for report in send_form_reports(machine)] == ["0", "0"]
    assert machine.variable("BootOrder") == order(2, 1)
