"""Drivers that report the health of their controllers, as setup lists and repairs them."""

import re

import pytest

from tests.system.rig import DEFAULT_LOADER, application, keep

REPAIRABLE_DEVICE_VENDOR = "B15AE7F6-DE80-4DAF-B611-8ACE3B014FD9"


def health_lines(machine, round_name: str) -> list[str]:
    return re.findall(rf"^health {round_name} ([^\r\n]*)", machine.debug_log, re.MULTILINE)


@pytest.mark.parametrize("fault", [True, False])
def test_a_controller_that_needs_repair_is_repaired_and_reads_healthy(machine, fault):
    if fault:
        machine.plant("SimulateHealthFault", b"\1", vendor=REPAIRABLE_DEVICE_VENDOR)
    machine.add_usb_drive({DEFAULT_LOADER: application("driver_health")})
    machine.power_on()
    machine.wait_for_debug("health done")

    ours = [line for line in health_lines(machine, "driver") if "Repairable" in line]
    if not fault:
        assert ours == [], "the stand-in stays away unless the board asks for it"
        return
    assert ours == ["Repairable Device Driver     Repair Required"]
    assert "Repairable Device     Repair Required" in health_lines(machine, "before")
    assert "Repairable Device     Healthy" in health_lines(machine, "after")


def test_the_health_rows_speak_the_setup_language(machine):
    """The state behind the driver's name is the driver's own text, here in German."""
    machine.plant("SimulateHealthFault", b"\1", vendor=REPAIRABLE_DEVICE_VENDOR)
    machine.plant("PlatformLang", b"de-DE\0")
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: "QX Setup: entering setup" in machine.debug_log, "setup")
    machine.wait_for_text("Bootreihenfolge")
    machine.press("f7")
    machine.click("Erweitert")
    machine.click("Treiberstatus")
    machine.wait_for_text("Repairable Device Driver Reparatur")  # OCR drops the umlaut.
    screen = machine.settle()
    keep(screen, "de-DE_driver_health")
    assert not screen.find("Repair Required")
