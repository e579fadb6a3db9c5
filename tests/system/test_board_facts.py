"""The simulated mainboard behind the graphical pages' board facts, read by a loader of ours."""

import re

from tests.system.rig import DEFAULT_LOADER, Partition, application

BOARD_FACTS = {DEFAULT_LOADER: application("board_facts")}


def report(machine):
    machine.plant("Timeout", bytes(2))
    machine.board.chipset_sata = True
    machine.add_sata_disk(Partition(BOARD_FACTS))
    machine.power_on()
    machine.wait_for_shutdown()
    assert "The board facts are reported" in machine.screen()
    machine.power_off()
    log = machine.debug_log
    return dict(re.findall(r"^((?:info|dimm|storage) \d+): (.*)$", log, re.MULTILINE)), log


def test_the_facts_are_the_machines_own_where_it_has_them(machine):
    facts, log = report(machine)

    assert facts["info 1"] == "AMD EPYC Processor"
    assert facts["info 12"] == "512 MB"
    assert facts["dimm 0"] == "<37>DIMM_A1: <45>Kelvar KV4-3200 512MB 3200MHz"
    assert facts["dimm 1"] == "<37>DIMM_B1: <45>N/A"
    # The disk holds one small partition, so its size reads in megabytes.
    assert re.fullmatch(r"<37>SATA6G_1: <45>QEMU HARDDISK \(\d+\.\dMB\)", facts["storage 0"])
    for port in range(1, 4):
        assert facts[f"storage {port}"] == f"<37>SATA6G_{port + 1}: <45>N/A"
    assert facts["storage 4"] == "<37>M.2: <45>N/A"
    assert re.fullmatch(r"1\.2\d\d V", facts["info 5"])
    assert facts["info 4"] == "36x"
    assert facts["info 18"].endswith(" RPM") or facts["info 18"] == "<37>N/A", log


def test_a_programmed_fan_curve_changes_the_fans_speed(machine):
    _, log = report(machine)

    speeds = {
        step: int(rpm) for step, rpm in re.findall(r"^fan (at start|at full speed|on the manual curve): (\d+) RPM", log, re.MULTILINE)
    }
    assert speeds["at full speed"] == 1800, log
    assert 0 < speeds["at start"] < 1800
    assert 0 < speeds["on the manual curve"] < 1800
    assert speeds["on the manual curve"] != speeds["at start"]
