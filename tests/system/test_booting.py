"""The boot manager: which option starts, what it is handed, and a real operating system."""

import re

import pytest

from tests.system.rig import DEFAULT_LOADER, Partition, application, debian
from tests.system.rig.boot_options import boot_option, order
from tools.variable_store import GLOBAL_VARIABLE

WITNESS = "EFI/test/witness.efi"


@pytest.fixture
def machine(machine):
    machine.plant("Timeout", bytes(2))
    return machine


def boot(machine):
    """What each loader saw that ran between power-on and power-off."""
    machine.power_on()
    machine.wait_for_shutdown()
    machine.power_off()
    reports = re.findall(r"^witness (.*)", machine.debug_log, re.MULTILINE)
    return [dict(field.split("=") for field in report.split()) for report in reports]


def test_the_order_is_repaired_and_boot_next_is_used_once(machine):
    disk = Partition({WITNESS: application("witness")})
    machine.add_sata_disk(disk)
    machine.plant("Boot0001", boot_option("One", disk, WITNESS, b"one"))
    machine.plant("Boot0002", boot_option("Two", disk, WITNESS, b"two", active=False))
    machine.plant("Boot0004", boot_option("Four", disk, WITNESS, b"four"))
    machine.plant("BootOrder", order(4, 9, 1))
    machine.plant("BootNext", order(1))
    seen = {"file": r"\EFI\test\witness.efi", "order": "4,1,2", "next": ""}

    assert boot(machine) == [{**seen, "current": "1", "data": "one"}]
    assert boot(machine) == [{**seen, "current": "4", "data": "four"}]


def test_damaged_and_failing_options_lead_on_to_the_default_loader(machine):
    disk = Partition({WITNESS: application("witness"), DEFAULT_LOADER: application("witness")})
    machine.add_nvme_disk(disk)
    sound = boot_option("Cut short", disk, WITNESS)
    options = [
        sound[:5],
        sound[:-8],
        sound[:-2] + bytes(2),  # Its last node has no length.
        boot_option("Unplugged", Partition(), WITNESS),
        boot_option("Missing file", disk, "EFI/gone.efi"),
        boot_option("Fails", disk, WITNESS, b"fail"),
        boot_option("Names no file", disk),
    ]
    for number, option in enumerate(options):
        machine.plant(f"Boot{number:04X}", option)
    machine.plant("BootOrder", order(0, 1, 2, 3, 3, 4, 5, 6) + b"\x07")
    machine.plant("BootNext", b"\x05")

    failed, fallback = boot(machine)
    assert (failed["current"], failed["data"]) == ("5", "fail")
    assert (fallback["current"], fallback["file"]) == ("6", r"\EFI\BOOT\BOOTX64.EFI")
    assert fallback["order"].startswith("3,4,5,6")


def test_grub_starts_linux_from_a_disk_never_seen_before(machine):
    report = f"""
        cd /sys/firmware
        echo tables: $(ls acpi/tables)
        echo logo: $(head -c 2 acpi/bgrt/image) $(cat acpi/bgrt/status)
        echo current: $(tail -c 2 efi/efivars/BootCurrent-{str(GLOBAL_VARIABLE).lower()} | od -An -tu2)
        printf '\\7\\0\\0\\0\\52\\0' > efi/efivars/BootNext-{str(GLOBAL_VARIABLE).lower()}
    """
    files = {
        DEFAULT_LOADER: debian.grub(),
        "EFI/debian/grub.cfg": b"linux /vmlinuz console=ttyS0 quiet\ninitrd /initrd\nboot\n",
        "vmlinuz": debian.kernel(),
        "initrd": debian.initial_ram_disk(report),
    }
    machine.add_sata_disk(Partition(files))

    # Switching off takes ACPI too.
    machine.power_on().wait_for_shutdown(timeout=180)
    seen = dict(re.findall(r"(tables|logo|current): *(.*?)\s*$", machine.serial_log, re.MULTILINE))
    assert {"APIC", "BGRT", "DSDT", "FACP"} <= set(seen["tables"].split())
    assert seen["logo"] == "BM 1"
    assert order(int(seen["current"])) == machine.variable("BootOrder")
    assert machine.variable("BootNext") == order(42)
