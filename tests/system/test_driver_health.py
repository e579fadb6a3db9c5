"""Drivers that report the health of their controllers, as setup lists and repairs them."""

import re

import pytest

from tests.system.rig import DEFAULT_LOADER, application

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
