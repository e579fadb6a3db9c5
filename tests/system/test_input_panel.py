"""The board's on-screen input panel, opened by a number box and typing into it, and closed with
the box in setup, also after a refused number."""

from tests.system.rig import DEFAULT_LOADER, application
from tests.system.test_advanced_page import open_setup, page_reads

BOX = (100, 100, 340, 140)
PANEL_SIZE = (540, 188)
KEY_FACE = 0x30353D
PRESSED_KEY = 0xF2B700
# Key places in the panel's picture: row, column and width in units of the layout.
KEYS = {"4": (0, 3, 1), "2": (0, 1, 1), "back": (0, 10, 2), "enter": (2, 9, 3)}
# A row's value field in setup, across from its prompt.
FIELD_X = 613


def panel_origin(machine):
    width, height = machine.screen().size
    return (width - PANEL_SIZE[0]) // 2, height - PANEL_SIZE[1] - 24


def key_centre(machine, key):
    row, column, units = KEYS[key]
    left, top = panel_origin(machine)
    return left + 8 + column * 44 + (units * 40 + (units - 1) * 4) // 2, top + 8 + row * 44 + 20


def test_a_number_box_opens_the_panel_and_takes_its_keys(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("input_panel_scene")})
    machine.power_on().wait_for_debug("scene shown")
    machine.wait_for_text("7", within=BOX)

    machine.click(((BOX[0] + BOX[2]) // 2, (BOX[1] + BOX[3]) // 2))
    left, top = panel_origin(machine)
    face = (left + 12, top + 12)
    machine.wait_for(lambda: machine.screen().pixel(*face) == KEY_FACE, "the panel's keys")

    # A held key lights up in the accent before it types.
    x, y = key_centre(machine, "back")
    machine.move((x, y))
    machine.set_button(True)
    machine.wait_for(lambda: machine.screen().pixel(x - 30, y - 15) == PRESSED_KEY, "a lit key")
    machine.set_button(False)
    for key in ("4", "2"):
        machine.click(key_centre(machine, key))
    machine.wait_for_text("42", within=BOX)

    machine.click(key_centre(machine, "enter"))
    machine.wait_for_debug("committed 42")
    machine.wait_for(lambda: machine.screen().pixel(*face) != KEY_FACE, "the panel closed")


def test_in_setup_the_panel_closes_with_its_box_after_a_refused_number(machine):
    open_setup(machine)
    machine.click("Boot")
    machine.click(page_reads(machine, "Boot Configuration"))
    delay = (FIELD_X, page_reads(machine, "Boot Delay (seconds)").centre[1])
    left, top = panel_origin(machine)
    face = (left + 12, top + 12)

    def panel_is_up():
        return machine.screen().pixel(*face) == KEY_FACE

    machine.click(delay)
    machine.wait_for(panel_is_up, "the panel")
    # Leaving the box commits what was typed, a number beyond what the delay's variable holds,
    # which is refused with a message that hides the panel for a while.
    machine.type("99999")
    machine.press("down")
    machine.wait_for_text("Invalid Input Range")
    machine.press("enter")
    machine.wait_until_gone("Invalid Input Range")
    machine.wait_for(lambda: not panel_is_up(), "the panel closed as the box was left")
    assert machine.screen().find("65535")

    machine.click(delay)
    machine.wait_for(panel_is_up, "the panel again")
    machine.click(page_reads(machine, "Boot Mode"))
    machine.wait_for(lambda: not panel_is_up(), "the panel closed as the box was left again")
