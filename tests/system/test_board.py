"""The ROM and the reference board: what starts from our volume, and the options for drives."""

import re
import struct

import pytest

from tests.system.rig import DEFAULT_LOADER, Partition, application
from tools import rom

SETUP_FILE = "5B1C7E52-93A4-4D0F-B6E1-7C20A8D4F351"
INVENTORY = {DEFAULT_LOADER: application("inventory")}


@pytest.fixture
def machine(machine):
    machine.plant("Timeout", bytes(2))
    return machine


def run_inventory(machine):
    machine.power_on()
    machine.wait_for_shutdown()
    assert "The inventory is complete" in machine.screen()
    machine.power_off()
    return machine.debug_log


def boot_options(machine):
    """The number and the name of each entry of BootOrder."""
    store = machine.variables()
    numbers = [number for (number,) in struct.iter_unpack("<H", store.get("BootOrder"))]
    texts = [store.get(f"Boot{n:04X}")[6:].decode("utf-16-le", "replace") for n in numbers]
    return [(number, text.partition("\0")[0]) for number, text in zip(numbers, texts)]


def test_the_driver_starts_from_our_volume_and_registers_its_strings(machine):
    machine.add_usb_drive(INVENTORY)
    log = run_inventory(machine)

    assert re.search(f"image {SETUP_FILE} from FF000000 strings .*en-US", log, re.IGNORECASE), log
    displays = re.findall(r"^modes (.*)", log, re.MULTILINE)
    assert displays
    for modes in displays:
        assert re.search(r"\b1024x\S+", modes)[0] == "1024x768*"


def test_options_follow_the_drives_and_leave_the_rest_alone(machine):
    absent_device = struct.pack("<BBH16s", 1, 4, 20, b"another program!") + b"\x7f\xff\x04\x00"
    name = "Other system\0".encode("utf-16-le")
    foreign = struct.pack("<IH", 1, len(absent_device)) + name + absent_device
    machine.plant("Boot0000", foreign)
    machine.plant("BootOrder", struct.pack("<H", 0))
    machine.add_usb_drive(INVENTORY)
    machine.add_sata_disk(Partition({"notes.txt": b"no loader"}), Partition(INVENTORY))

    run_inventory(machine)
    other, usb, sata = boot_options(machine)
    assert other == (0, "Other system")
    assert usb == (1, "UEFI: QEMU USB HARDDRIVE")
    assert sata == (2, "UEFI: QEMU HARDDISK, Partition 2")

    machine.plant("BootOrder", struct.pack("<3H", 2, 0, 1))
    run_inventory(machine)
    assert boot_options(machine) == [sata, other, usb]

    machine.board.usb_drives.clear()
    machine.add_nvme_disk(Partition(INVENTORY))
    run_inventory(machine)
    assert boot_options(machine) == [sata, other, (3, "UEFI: QEMU NVMe Ctrl, Partition 1")]
    assert machine.variable("Boot0001") is None
    assert machine.variable("Boot0000") == foreign


def test_a_loader_still_starts_when_our_volume_is_erased(machine):
    with machine.rom.open("r+b") as flash:
        flash.write(b"\xff" * rom.VOLUME_SIZE)
    machine.add_usb_drive(INVENTORY)
    assert SETUP_FILE not in run_inventory(machine).upper()


def test_keys_and_pointer_reach_the_driver_interfaces(machine):
    def echoes(*expected):
        """Checks what was delivered since the last call."""
        nonlocal seen

        def lines():
            return re.findall(r"^echo (.*)\n", machine.debug_log, re.MULTILINE)[seen:]

        machine.wait_for(lambda: len(lines()) >= len(expected), f"the echoes {expected}")
        assert tuple(lines()) == expected
        seen += len(expected)

    seen = 0
    machine.add_usb_drive({DEFAULT_LOADER: application("input_echo")})
    machine.power_on()
    echoes("pointer 512 384 0")

    machine.tap("A")
    machine.tap("shift+delete")
    echoes("key 0 41 80000000", "key 8 0 80000002")

    machine.click((1023, 5))
    machine.scroll(-1)
    echoes(*(f"pointer 1023 5 {state}" for state in (0, 6, 0, 7, 0)))

    machine.tap("l")
    echoes("key 0 6C 80000000", "locked 1")
    machine.press("x")
    machine.click(button="middle")
    echoes("pointer 1023 5 4", "locked 1", "pointer 1023 5 0")
    machine.click(button="right")
    echoes("pointer 1023 5 1", "locked 0", "pointer 1023 5 0")
    machine.tap("y")
    echoes("key 0 79 80000000")
