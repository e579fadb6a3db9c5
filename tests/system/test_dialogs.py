"""The POST services' text-mode dialogs, as another module calls them after the power-on."""

import re

import pytest

from tests.system.rig import DEFAULT_LOADER, application



@pytest.fixture
def machine(machine):
    machine.plant("Timeout", bytes(2))
    machine.add_usb_drive({DEFAULT_LOADER: application("post_dialogs")})
    return machine


def answer(machine, name):
    """What the caller reported for the dialog."""
    log = machine.wait_for_debug(f"dialogs {name} ")
    return re.search(rf"^dialogs {name} (.*)$", log, re.MULTILINE)[1]


def shows_text_box(screen) -> bool:
    return "Notice" in screen and "This box closes by itself" in screen


def test_another_modules_dialogs_are_drawn_and_answer_with_the_users_choice(machine):
    machine.power_on()

    box = machine.wait_for_text("Shall the test go on?")
    screen = machine.screen()
    assert "Question" in screen and "Yes" in screen and "No" in screen
    machine.press("right", "enter")
    assert answer(machine, "messagebox") == "EFI_SUCCESS 1"

    # Title and text on one screen, read before the box's own timer ends it.
    machine.wait_for(lambda: shows_text_box(machine.screen()), "the text box with its title")
    assert answer(machine, "textbox") == "EFI_SUCCESS"
    machine.wait_until_gone("This box closes by itself", timeout=20)
    machine.press("enter")

    # An update's text takes the title's place; the text of the opening stays beneath it.
    machine.wait_for_text("Writing the flash")
    machine.wait_for_text("60%")
    screen = machine.screen()
    assert "Erasing the flash" in screen and "Do not switch off" in screen
    assert "Updating" not in screen
    machine.press("k")
    assert answer(machine, "progress") == "EFI_SUCCESS key 0 6b"

    machine.wait_for_text("Enter setup")
    screen = machine.screen()
    assert "Start" in screen and "Boot from disk" in screen and "Shut down" in screen
    assert "Writing the flash" not in screen
    machine.press("down", "down")
    machine.press("enter")
    assert answer(machine, "menu") == "EFI_SUCCESS 4"

    machine.wait_for_text("Owner")
    assert "PIN code" in machine.screen()
    machine.type("e")
    machine.press("enter")
    machine.type("12a34")
    machine.wait_for_text("Anne")
    machine.press("enter")
    assert answer(machine, "edit") == "EFI_SUCCESS Anne 1234"
    machine.wait_for_shutdown()
    assert box
