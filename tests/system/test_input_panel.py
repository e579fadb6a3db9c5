"""The board's on-screen input panel, opened by a number box and typing into it."""

from tests.system.rig import DEFAULT_LOADER, application

BOX = (100, 100, 340, 140)
PANEL_SIZE = (540, 188)
KEY_FACE = 0x30353D
PRESSED_KEY = 0xF2B700
# Key places in the panel's picture: row, column and width in units of the layout.
KEYS = {"4": (0, 3, 1), "2": (0, 1, 1), "back": (0, 10, 2), "enter": (2, 9, 3)}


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
