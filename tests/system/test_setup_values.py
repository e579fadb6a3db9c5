"""Values that setup sets beyond a single option: the clock through its popup, the user defaults
that the exit tab saves and restores, the boot delay that waits for a key, a text with the
characters that step a number, and keys that come faster than setup draws."""

from tests.system.test_advanced_page import (
    BOOST_CHANGED,
    ENTERING_SETUP,
    HELP_LINE,
    PAGE_AREA,
    SWITCH_OFF_X,
    SWITCH_ON_X,
    keep,
    open_setup,
    page_reads,
    set_switch,
)
from tests.system.test_drives import setup_guid
from tests.system.test_profiles import ASSET_TAG_FIELD, asset_tag

# The frame's clock, which opens the popup.
FRAME_CLOCK = (126, 54)
CLOCK_TITLE = "System Date & Time setting"
USER_DEFAULTS_GUID = "9B27E4C8-71D3-4A6F-85B0-E3C94D0A2F17"
NO_CHANGES = "You have not made any changes"


def set_clock(machine, year=None, month=None, day=None, hour=None, minute=None, save=True):
    """Fills the popup's fields: the year first, so that the month and day may be any of it."""
    machine.click(FRAME_CLOCK)
    machine.wait_for_text(CLOCK_TITLE)
    # The focus starts on the month, the first of month, day and year.
    for moves, value in ((("right", "right"), year), (("left", "left"), month), (("right",), day)):
        machine.press(*moves)
        if value is not None:
            machine.type(str(value))
    machine.press("down")
    for moves, value in (((), hour), (("right",), minute)):
        machine.press(*moves)
        if value is not None:
            machine.type(str(value))
    screen = machine.settle()
    machine.press("down")
    machine.press("enter" if save else "esc")
    machine.wait_until_gone(CLOCK_TITLE)
    return screen


def test_the_date_and_time_popup_sets_the_clock(machine):
    open_setup(machine)
    machine.click(FRAME_CLOCK)
    machine.wait_for_text(CLOCK_TITLE)
    keep(machine.settle(), "advanced_date_and_time")
    machine.press("esc")
    machine.wait_until_gone(CLOCK_TITLE)

    screen = set_clock(machine, year=2024, month=2, day=29, hour=10, minute=20)
    keep(screen, "advanced_date_and_time_edited")
    keep(machine.settle(), "advanced_date_and_time_saved")
    clock = machine.real_time_clock()
    # The clock runs on once it is set, keeping its seconds, so the minute may have turned since.
    assert (clock.year, clock.month, clock.day, clock.hour) == (2024, 2, 29, 10)
    assert clock.minute in (20, 21)

    # In a common year, 29 February becomes the 28th: the clock never gets a day that is none.
    set_clock(machine, year=2023)
    assert machine.real_time_clock().date().isoformat() == "2023-02-28"
    page_reads(machine, "02/28/2023")

    # Esc leaves the clock as it was.
    set_clock(machine, year=2030, hour=3, save=False)
    clock = machine.real_time_clock()
    assert (clock.year, clock.hour) == (2023, 10)


def change_list_reads(machine, text):
    machine.press("f10")
    machine.wait_for_text(text)
    machine.press("esc")
    machine.wait_until_gone(text)


def exit_row(machine, prompt, question):
    """Answers Ok to the question of a row of the exit tab."""
    machine.click("Exit")
    machine.move(page_reads(machine, "Stay in Setup"))
    row = machine.wait_for(
        lambda: machine.screen().part(PAGE_AREA).find(prompt) or machine.scroll(1), prompt
    )
    machine.click(row)
    machine.wait_for_text(question)
    machine.press("enter")
    machine.wait_until_gone(question)


def test_user_defaults_come_back_after_changes_and_after_a_reset(machine):
    open_setup(machine)
    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_ON_X)
    exit_row(machine, "Save as User Defaults", "Save Values as User Defaults")
    assert machine.variable("UserDefaults", USER_DEFAULTS_GUID)

    machine.click("Tuning")
    set_switch(machine, "Performance Boost", SWITCH_OFF_X)
    change_list_reads(machine, NO_CHANGES)
    exit_row(machine, "Restore User Defaults", "Restore User Defaults?")
    change_list_reads(machine, BOOST_CHANGED)

    # The user defaults are kept in the flash, so they outlast a reset without saving.
    exit_row(machine, "Discard Changes and Reset", "Reset without saving?")
    machine.wait_for_reset()
    machine.press_until("delete", lambda: machine.debug_log.count(ENTERING_SETUP) > 1, "setup")
    machine.wait_for_text("System Information")
    change_list_reads(machine, NO_CHANGES)
    exit_row(machine, "Restore User Defaults", "Restore User Defaults?")
    change_list_reads(machine, BOOST_CHANGED)


def text_in_its_box(screen, text):
    """How much further the text stands from its box's bottom than from its top."""
    words = screen.find(text)
    x, middle = words.right + 40, words.centre[1]
    fill = screen.pixel(x, middle)
    top = next(y for y in range(middle, 0, -1) if screen.pixel(x, y) != fill)
    bottom = next(y for y in range(middle, screen.size[1]) if screen.pixel(x, y) != fill)
    return (bottom - words.bottom) - (words.top - top)


def test_a_boot_delay_that_waits_for_a_key_is_shown_whole(machine):
    # open_setup plants 0xFFFF, with which the power-on screen waits until a key is pressed.
    open_setup(machine)
    machine.click("Boot")
    machine.click(page_reads(machine, "Boot Configuration"))
    prompt = page_reads(machine, "Boot Delay (seconds)")
    screen = machine.settle()
    keep(screen, "advanced_boot_configuration")
    value = screen.part((prompt.right, prompt.top - 8, PAGE_AREA[2], prompt.bottom + 8)).text
    assert value.split() == ["65535"], value
    # The number stands in the middle of its box, as a drop-down's text does.
    assert abs(text_in_its_box(screen, "65535") - text_in_its_box(screen, "Full Screen")) <= 2
    # Below the back row: the logo, the key prompt, then the delay, whose help says what it means.
    machine.press("down", "down", "down")
    machine.wait_for_text("65535 waits until a key is pressed", within=HELP_LINE)
    keep(machine.settle(), "advanced_boot_delay_help")


def test_a_number_out_of_its_range_is_refused_with_a_message(machine):
    open_setup(machine)
    machine.click("Boot")
    machine.click(page_reads(machine, "Boot Configuration"))
    prompt = page_reads(machine, "Boot Delay (seconds)")
    value_area = (prompt.right, prompt.top - 8, PAGE_AREA[2], prompt.bottom + 8)
    machine.press("down", "down", "down")
    delay_help = "65535 waits until a key is pressed"
    machine.wait_for_text(delay_help, within=HELP_LINE)

    # The delay holds what its variable holds, up to 65535.
    machine.type("99999")
    machine.press("enter")
    machine.wait_for_text("Invalid Input Range")
    machine.wait_for_text("ERROR")
    keep(machine.settle(), "advanced_invalid_input_range")
    machine.press("enter")
    machine.wait_until_gone("Invalid Input Range")
    machine.wait_for(
        lambda: machine.screen().part(value_area).text.split() == ["65535"], "the old delay"
    )
    # The focus is back on the box, which takes the next number.
    machine.wait_for_text(delay_help, within=HELP_LINE)
    machine.type("45")
    machine.press("enter")
    machine.wait_for(lambda: machine.screen().part(value_area).text.split() == ["45"], "delay 45")
    # The wait for a key, which its help offers, takes all five digits.
    machine.type("65535")
    machine.press("enter")
    machine.wait_for(
        lambda: machine.screen().part(value_area).text.split() == ["65535"], "the wait for a key"
    )

    # The date and time popup stays open under the message, on the field that was refused.
    machine.click(FRAME_CLOCK)
    machine.wait_for_text(CLOCK_TITLE)
    wanted = (machine.real_time_clock().hour + 2) % 24
    machine.press("down")
    machine.type("25")
    machine.press("enter")
    machine.wait_for_text("Invalid Input Range")
    machine.press("enter")
    machine.wait_until_gone("Invalid Input Range")
    machine.wait_for_text(CLOCK_TITLE)
    machine.type(str(wanted))
    machine.press("down", "enter")
    machine.wait_until_gone(CLOCK_TITLE)
    # Set late in an hour, the clock may have run on into the next one since.
    clock = machine.real_time_clock()
    assert clock.hour == wanted or (clock.hour == (wanted + 1) % 24 and clock.minute == 0)


def test_a_text_keeps_the_hyphens_and_plus_signs_typed_into_it(machine):
    open_setup(machine)
    machine.click("Tools")
    page_reads(machine, "Asset Tag")
    machine.click(ASSET_TAG_FIELD)
    machine.type("Lab-7 Rack+2")
    machine.press("enter")
    machine.press("f10")
    machine.wait_for_text("Asset Tag []->[Lab-7 Rack+2]")
    keep(machine.settle(), "advanced_asset_tag_changed")
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()
    assert asset_tag(machine.variable("Setup", setup_guid())) == "Lab-7 Rack+2"


# More than the field holds, with as few repeated characters as can be.
BACK_TO_BACK = "abcdefghijklmnopqrstuvwxyz0123456789wxyz"


def test_keys_typed_back_to_back_come_at_most_once_each(machine):
    open_setup(machine)
    machine.click("Tools")
    page_reads(machine, "Asset Tag")
    machine.click(ASSET_TAG_FIELD)
    for key in BACK_TO_BACK:
        machine.tap(key)
    machine.press("enter")
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()
    # Keys that pile up while setup draws may be dropped, but none comes that was not typed, and
    # none more often than it was.
    kept = asset_tag(machine.variable("Setup", setup_guid()))
    keys = iter(BACK_TO_BACK)
    assert kept and all(character in keys for character in kept), kept
