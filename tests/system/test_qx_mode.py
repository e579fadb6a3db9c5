"""The QX Mode page, which setup opens on: the board's facts, the boot tiles and the fan page."""

import re
import struct

from tests.system.rig import BUILD, Partition, application
from tests.system.rig.boot_options import boot_option, order

ENTERING_SETUP = "QX Setup: entering setup"
WITNESS = "EFI/test/witness.efi"
SCREENS = BUILD / "screens"
HIDDEN = 0x8


def keep(screen, name):
    """For a person to look at."""
    SCREENS.mkdir(parents=True, exist_ok=True)
    screen.save(SCREENS / f"{name}.png")


def hidden(option):
    (attributes,) = struct.unpack_from("<I", option)
    return struct.pack("<I", attributes | HIDDEN) + option[4:]


def open_qx_mode(machine):
    machine.board.chipset_sata = True
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("First disk", disk, WITNESS, b"first"))
    machine.plant("Boot0002", hidden(boot_option("Hidden one", disk, WITNESS, b"hidden")))
    machine.plant("Boot0003", boot_option("Switched off", disk, WITNESS, b"off", active=False))
    machine.plant("Boot0004", boot_option("Second disk", disk, WITNESS, b"second"))
    machine.plant("BootOrder", order(1, 2, 3, 4))
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text("Boot Priority")
    return machine.wait_for_text("Second disk")


def boot_order(machine):
    value = machine.variable("BootOrder")
    return list(struct.unpack(f"<{len(value) // 2}H", value))


def test_delete_opens_qx_mode_with_the_boards_facts(machine):
    open_qx_mode(machine)
    screen = machine.settle()
    keep(screen, "qx_mode")
    for text in ("Information", "DRAM Status", "SATA Information", "QEMU HARDDISK", "FAN Profile",
                 "First disk"):
        assert screen.find(text), text
    for text in ("Hidden one", "Switched off"):
        assert not screen.find(text), text

    machine.move("English")
    machine.wait_for_text("Select your preferred language")


def test_dragging_the_second_tile_to_the_top_swaps_the_two_in_boot_order(machine):
    second = open_qx_mode(machine)
    first = machine.wait_for_text("First disk")
    above = (first.centre[0], first.top - 4)
    machine.drag(second, (second.centre[0], second.top - 10), first, above)
    machine.move((second.centre[0], second.bottom + 120))
    machine.wait_for(
        lambda: (s := machine.screen()).find("Second disk").top < s.find("First disk").top,
        "the second tile on top",
    )
    before = boot_order(machine)
    machine.click("Save & Exit(F10)")
    machine.click(machine.wait_for_text("Ok"))
    machine.wait_for_reset()
    after = boot_order(machine)
    swapped = {1: 4, 4: 1}
    assert after == [swapped.get(number, number) for number in before], (before, after)
    assert after.index(2) == before.index(2) and after.index(3) == before.index(3)


def cha1_rpm(machine):
    row = machine.wait_for_text("CHA1 FAN")
    text = machine.screen().part((row.left, row.top - 6, row.left + 300, row.bottom + 6)).text
    found = re.search(r"(\d+) RPM", text)
    return int(found[1]) if found else None


def test_f6_opens_fan_control_where_silent_slows_the_chassis_fan_at_once(machine):
    open_qx_mode(machine)
    before = machine.wait_for(lambda: cha1_rpm(machine), "the chassis fan's speed")
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.click("Silent")
    keep(machine.settle(), "qx_fan_control")
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.wait_for(lambda: (rpm := cha1_rpm(machine)) and rpm < before, "a slower chassis fan")
