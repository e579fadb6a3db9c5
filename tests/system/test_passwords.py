"""The system passwords: set, changed and cleared in setup, and what they let through at
power-on."""

import pytest

from tests.system.rig import BUILD, DEFAULT_LOADER, application

PASSWORD_RECORD_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOOT_TO_SETUP = (1).to_bytes(8, "little")
TPM_BOOT_FLOW_VENDOR = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"
STAY_IN_SETUP = (1).to_bytes(4, "little")
ENTER_PASSWORD = "Enter Password"
INVALID_PASSWORD = "Invalid Password"
ENTERING_SETUP = "QX Setup: entering setup"
STOPPED = "QX Setup: stopped after wrong passwords"

# The board's setting that encodes stored passwords.
MULTIPLIER = 0x6D2B
FIELD_CHARACTERS = 20
LOGO_OFF = 0
SCREENS = BUILD / "screens"


def encoded(password: str) -> bytes:
    """A field of the password record as setup stores it."""
    field = bytearray()
    key = 0
    for character in password.upper().ljust(FIELD_CHARACTERS, "\0"):
        key = (key + MULTIPLIER) & 0xFFFF
        field += (ord(character) ^ key).to_bytes(2, "little")
    return bytes(field)


def keep(screen, name):
    """For a person to look at."""
    SCREENS.mkdir(parents=True, exist_ok=True)
    screen.save(SCREENS / f"{name}.png")


def with_passwords(machine, user: str, administrator: str):
    record = encoded(user) + encoded(administrator) + bytes([LOGO_OFF])
    machine.plant("ORVVQSSetup", record, PASSWORD_RECORD_VENDOR)
    machine.plant("Timeout", (2).to_bytes(2, "little"))
    machine.add_usb_drive({DEFAULT_LOADER: application("access_report")})
    return machine


def test_the_user_password_gives_restricted_access_and_no_way_into_setup(machine, tmp_path):
    with_passwords(machine, "Alpha7", "Bravo8")
    # The firmware itself is told to enter setup at this boot.
    machine.plant("OsIndications", BOOT_TO_SETUP)
    machine.power_on().wait_for_text(ENTER_PASSWORD)
    machine.settle().save(tmp_path / "prompt.png")

    # Hot keys and Escape do not get round the prompt; Escape only begins the text anew.
    machine.press("delete", "f8", "f2", "x", "escape")
    assert ENTER_PASSWORD in machine.screen()
    machine.type("alpha7")
    machine.press("enter")
    machine.press_until("delete", lambda: "access report" in machine.debug_log, "the loader")

    assert "access report: 1" in machine.debug_log
    assert ENTERING_SETUP not in machine.debug_log


def test_a_flow_that_would_stay_in_setup_boots_the_restricted_user(machine):
    with_passwords(machine, "Alpha7", "Bravo8")
    # As another module may ask, for a boot that ends in setup.
    machine.plant("TPMBootFlow", STAY_IN_SETUP, TPM_BOOT_FLOW_VENDOR)
    machine.power_on().wait_for_text(ENTER_PASSWORD)
    machine.type("alpha7")
    machine.press("enter")
    machine.wait_for(lambda: "access report: 1" in machine.debug_log, "the loader")
    assert ENTERING_SETUP not in machine.debug_log


def test_three_wrong_passwords_stop_the_machine(machine, tmp_path):
    with_passwords(machine, "Alpha7", "Bravo8")
    machine.power_on().wait_for_text(ENTER_PASSWORD)
    for attempt in range(3):
        machine.type("wrong")
        machine.press("enter")
        machine.wait_for_text(INVALID_PASSWORD)
        if attempt < 2:
            machine.press("enter")
            machine.wait_until_gone(INVALID_PASSWORD)
    machine.wait_for_debug(STOPPED)
    machine.settle().save(tmp_path / "stopped.png")

    machine.press("enter", "delete")
    machine.type("bravo8")
    machine.press("enter")
    assert INVALID_PASSWORD in machine.settle()
    assert "access report" not in machine.debug_log and ENTERING_SETUP not in machine.debug_log


def test_the_administrator_password_opens_setup(machine):
    with_passwords(machine, "Alpha7", "Bravo8")
    machine.power_on().wait_for_text(ENTER_PASSWORD)
    machine.type("BRAVO8")
    machine.press("enter")
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    assert STOPPED not in machine.debug_log


# Setup, where the passwords are set.
QX_MODE_TEXT = "Boot Priority"
PAGE_AREA = (16, 124, 828, 576)
# A place in the page where nothing is drawn.
CLEAR_SPOT = (PAGE_AREA[2] - 20, PAGE_AREA[3] - 20)
CURRENT_ENTRY = "Enter Current Password"
NEW_ENTRY = "Create New Password"
WRONG_CURRENT = "Invalid Current Password. Retry?"
CLEAR_ASKED = "Clear Old Password. Continue?"
FIELD_BYTES = 2 * FIELD_CHARACTERS
# Where each password lies in the record.
FIELD_OFFSET = {"User": 0, "Administrator": FIELD_BYTES}


def enter_setup(machine, password=None):
    """From power-on to the advanced page, with the password when one is asked for."""
    entries = machine.debug_log.count(ENTERING_SETUP)

    def entered():
        return machine.debug_log.count(ENTERING_SETUP) > entries

    if password:
        machine.press_until("delete", lambda: ENTER_PASSWORD in machine.screen(), "the prompt")
        machine.type(password)
        machine.press("enter")
    machine.press_until("delete", entered, "setup")
    # Setup opens on the QX Mode page; F7 leads to the advanced page.
    machine.wait_for_text(QX_MODE_TEXT)
    machine.press("f7")
    machine.wait_until_gone(QX_MODE_TEXT)


def open_security(machine):
    machine.click("Main")
    machine.click(machine.wait_for_text("Security", within=PAGE_AREA))
    machine.wait_for_text("Administrator Password Status", within=PAGE_AREA)


def status(machine, which):
    """What the page says of the password: "Set" or "Not set"."""
    label = machine.wait_for_text(f"{which} Password Status", within=PAGE_AREA)
    screen = machine.settle()
    text = screen.part((label.right, label.top - 4, PAGE_AREA[2], label.bottom + 4)).text
    return "Not set" if "not" in text.lower() else text.strip()


def answer_popup(machine, which, current, new, confirm, by_keys=False):
    """Opens the password's popup, fills its entries and presses Ok: with the mouse, or by keys
    alone, where Enter leads from each entry to the next and from the last one to Ok."""
    # After a popup answered by keys the pointer still stands on the row that it clicked, where
    # it would hide part of the row's text.
    machine.move(CLEAR_SPOT)
    # The rows of the passwords themselves lie below both statuses.
    last_status = machine.wait_for_text("User Password Status", within=PAGE_AREA)
    below = (PAGE_AREA[0], last_status.bottom + 4, PAGE_AREA[2], PAGE_AREA[3])
    machine.click(machine.wait_for_text(f"{which} Password", within=below))
    machine.wait_for_text(NEW_ENTRY)
    screen = machine.settle()
    assert (CURRENT_ENTRY in screen) == (current is not None)
    next_key = "enter" if by_keys else "down"
    for entry in ([current] if current is not None else []) + [new]:
        machine.type(entry)
        machine.press(next_key)
    machine.type(confirm)
    if by_keys:
        machine.press("enter", "enter")
    else:
        machine.click("Ok")
    return screen


def stored_field(machine, which):
    record = machine.variable("ORVVQSSetup", PASSWORD_RECORD_VENDOR)
    return record[FIELD_OFFSET[which] :][:FIELD_BYTES]


def save_and_reset(machine):
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset?")
    machine.press("enter")
    machine.wait_for_reset()


@pytest.mark.parametrize("which", ["Administrator", "User"])
def test_a_password_is_set_changed_only_with_the_current_one_and_cleared(machine, which):
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    enter_setup(machine)
    open_security(machine)
    assert status(machine, which) == "Not set"
    keep(answer_popup(machine, which, None, "Alpha7", "Alpha7"), f"password_{which}_new")
    machine.wait_until_gone(NEW_ENTRY)
    assert status(machine, which) == "Set"

    # A wrong current password, answered by keys, is refused, and Ok on the message asks again
    # with empty entries; Esc then leaves the popup, which the row opens again.
    keep(
        answer_popup(machine, which, "Alpha8", "Bravo8", "Bravo8", by_keys=True),
        f"password_{which}_change",
    )
    machine.wait_for_text(WRONG_CURRENT)
    keep(machine.settle(), f"password_{which}_wrong_current")
    machine.press("enter")
    machine.wait_for_text(CURRENT_ENTRY)
    assert "*" not in machine.settle().text
    machine.press("esc")
    machine.wait_until_gone(CURRENT_ENTRY)
    answer_popup(machine, which, "alpha7", "Bravo8", "Bravo8")
    machine.wait_until_gone(NEW_ENTRY)
    assert status(machine, which) == "Set"

    save_and_reset(machine)
    # The record holds the encoded text, and no variable holds the clear one.
    assert stored_field(machine, which) == encoded("Bravo8")
    for variable in machine.variables().variables.values():
        for form in ("Bravo8", "BRAVO8", "bravo8"):
            for clear in (form.encode("utf-16-le"), form.encode()):
                assert clear not in variable.data

    # The stored record is what the power-on prompt asks for.
    enter_setup(machine, "bravo8")
    open_security(machine)
    answer_popup(machine, which, "BRAVO8", "", "")
    machine.wait_for_text(CLEAR_ASKED)
    keep(machine.settle(), f"password_{which}_clear")
    machine.press("enter")
    machine.wait_until_gone(CLEAR_ASKED)
    assert status(machine, which) == "Not set"
    save_and_reset(machine)
    assert stored_field(machine, which) == bytes(FIELD_BYTES)
    # Nothing is asked any more.
    enter_setup(machine)
