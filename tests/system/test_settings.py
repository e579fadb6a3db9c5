"""The board's settings: created on a blank store, and in effect at the next start."""

import re
from pathlib import Path

from tests.system.rig import DEFAULT_LOADER, Partition, application
from tools.forms.declarations import Declarations

BOOT_SERVICE_STORED = 3


def record(name):
    declarations = Declarations()
    header = Path(__file__).parents[2] / "uefi/board/setup_variables.h"
    declarations.read_header(header.read_text())
    return declarations.types[name]


def report(machine):
    machine.power_on()
    machine.wait_for_shutdown()
    machine.power_off()
    return re.findall(r"^settings (.*?)\r?$", machine.debug_log, re.MULTILINE)[-1]


def test_settings_are_created_and_take_effect(machine):
    machine.add_sata_disk(Partition({DEFAULT_LOADER: application("settings_report")}))
    machine.add_sata_disk(Partition({"second.txt": b""}))
    machine.add_usb_drive({"third.txt": b""})
    assert report(machine) == "volumes=3 numlock=1 alarm=off tag=none"
    assert machine.variable("Timeout") == b"\3\0"
    assert machine.variable("PlatformLang") == b"en-US\0"

    layout = record("SETUP_DATA")
    setup = bytearray(machine.variable("Setup", layout.variable_guid))
    for field, value in {
        ".sataPortEnabled[1]": b"\0", ".usbStorageSupport": b"\0", ".bootNumLock": b"\0",
        ".wakeOnAlarm": b"\1", ".wakeMinute": b"\x1e", ".assetTag": "Desk 7".encode("utf-16-le"),
    }.items():
        offset, _ = layout.locate(field)
        setup[offset:offset + len(value)] = value
    machine.plant("Setup", bytes(setup), layout.variable_guid, BOOT_SERVICE_STORED)
    machine.plant("Timeout", b"\0\0")
    assert report(machine) == "volumes=1 numlock=0 alarm=07:30 tag=Desk 7"
