"""The setup's commands from the keyboard: "Save & reset" with nothing changed, and leaving setup
without saving, which leaves the variable store as it was."""

from tests.system.rig import DEFAULT_LOADER, application, keep

ENTERING_SETUP = "QX Setup: entering setup"
NO_CHANGES = "You have not made any changes to the BIOS settings."
QUIT_WITHOUT_SAVING = "Quit without saving?"
QX_MODE_TEXT = "Boot Priority"


def stored(machine):
    return {key: variable.data for key, variable in machine.variables().variables.items()}


def open_setup(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    # Setup opens on the QX Mode page; F7 changes to the advanced mode, whose keys these are.
    machine.wait_for_text(QX_MODE_TEXT)
    machine.press("f7")
    machine.wait_until_gone(QX_MODE_TEXT)
    machine.settle()


def test_f10_without_changes_and_quitting_without_saving_change_nothing(machine):
    open_setup(machine)
    before = stored(machine)

    machine.press("f10")
    machine.wait_for_text("You have not made any changes")
    screen = machine.settle()
    keep(screen, "setup_save_and_reset_unchanged")
    for text in ("Save & reset", "Ok", "Cancel"):
        assert screen.find(text), text
    machine.press("esc")
    machine.wait_until_gone("You have not made any changes")

    # The other setup keys ask first; Esc answers as Cancel does.
    for key, question, name in (
        ("f1", "F10: Save & Reset", "setup_general_help"),
        ("f2", "Load Previous Values?", "setup_load_previous_values"),
        ("f5", "Load Optimized Defaults?", "setup_load_optimized_defaults"),
    ):
        machine.press(key)
        machine.wait_for_text(question)
        keep(machine.settle(), name)
        machine.press("esc")
        machine.wait_until_gone(question)

    machine.press("esc")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    screen = machine.settle()
    keep(screen, "setup_quit_without_saving")
    assert screen.find("Exit Without Saving")
    # Cancel stays in setup; Ok leaves it, and the machine boots on.
    machine.press("esc")
    machine.wait_until_gone(QUIT_WITHOUT_SAVING)
    assert "witness" not in machine.debug_log
    machine.press("esc")
    machine.wait_for_text(QUIT_WITHOUT_SAVING)
    machine.press("enter")
    machine.wait_for_debug("witness")
    assert stored(machine) == before
