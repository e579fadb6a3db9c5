"""The freestanding runtime: globals, block copies and the heap."""

import re

from tests.system.rig import DEFAULT_LOADER, application


def test_the_runtime_serves_an_image_from_its_start_to_its_end(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("runtime_check")})
    machine.plant("Timeout", b"\0\0")
    log = machine.power_on().wait_for_debug("runtime: destroyed")
    steps = ["constructed", "blocks right", "heap right", "refusals right", "destroyed"]
    assert re.findall(r"runtime: ([a-z ]+)", log)[: len(steps)] == steps
