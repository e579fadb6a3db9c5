"""The system passwords at power-on, and what they let through."""

from tests.system.rig import DEFAULT_LOADER, application

PASSWORD_RECORD_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"
BOOT_TO_SETUP = (1).to_bytes(8, "little")
ENTER_PASSWORD = "Enter Password"
INVALID_PASSWORD = "Invalid Password"
ENTERING_SETUP = "QX Setup: entering setup"
STOPPED = "QX Setup: stopped after wrong passwords"

# The board's setting that encodes stored passwords.
MULTIPLIER = 0x6D2B
FIELD_CHARACTERS = 20
LOGO_OFF = 0


def encoded(password: str) -> bytes:
    """A field of the password record as setup stores it."""
    field = bytearray()
    key = 0
    for character in password.upper().ljust(FIELD_CHARACTERS, "\0"):
        key = (key + MULTIPLIER) & 0xFFFF
        field += (ord(character) ^ key).to_bytes(2, "little")
    return bytes(field)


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
