"""The QX Mode page, which setup opens on: the board's facts, the boot tiles and the fan page."""

import re
import struct
from pathlib import Path
from uuid import UUID

import numpy

from tests.system.rig import Partition, application, keep
from tests.system.rig.boot_options import boot_option, order
from tools.forms.declarations import Declarations

ENTERING_SETUP = "QX Setup: entering setup"
WITNESS = "EFI/test/witness.efi"
HIDDEN = 0x8
SETUP_VARIABLES = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
CALIBRATION = UUID("948343AC-A700-4FAB-91C1-AC27C16A0CC3")
# "Airo" holds a block of 18 bytes a fan, the profile second; the first chassis fan is the second.
CHA1_PROFILE = 18 + 1
SILENT = 1
POWER_SAVING = 0
SETUP_HEADER = Path(__file__).parents[2] / "uefi/board/setup_variables.h"
TUNING_SETTINGS = UUID("C05FBA7D-7A92-49E0-BCEE-233B14DCA803")
# The tuning store keeps the memory profile at byte 6: 0 for none, else the option + 1.
MEMORY_PROFILE = 6
NO_PROFILE, FIRST_PROFILE = 0, 1
SIMULATED_READINGS = UUID("3D1C6A52-8B0E-4F27-9C45-7A2E61B0D9F3")
RED = 0xFF0037
BESIDE_THE_BUTTONS = (1000, 750)  # In the bottom bar, right of its last button.
MIDDLE = (512, 384)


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
    machine.move(BESIDE_THE_BUTTONS)  # The picture is the README's first; the pointer stays out.
    screen = machine.settle()
    keep(screen, "qx_mode")
    for text in ("Information", "DRAM Status", "SATA Information", "QEMU HARDDISK", "FAN Profile",
                 "First disk"):
        assert screen.find(text), text
    for text in ("Hidden one", "Switched off"):
        assert not screen.find(text), text
    # The small test disk reads in megabytes, not as an empty "0.0GB".
    disk = screen.find("QEMU HARDDISK")
    size = screen.part((disk.right, disk.top - 4, disk.right + 120, disk.bottom + 4)).text
    assert "MB" in size and "0.0GB" not in size, size

    machine.move(MIDDLE)  # The hint shows where the pointer comes in from the left.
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
    # The next boot follows the new order: the second disk's option starts first.
    machine.power_off()
    machine.plant("Timeout", bytes(2))
    machine.power_on()
    machine.wait_for_debug("witness file=")
    started = re.findall(r"^witness .*data=(\S*)", machine.debug_log, re.MULTILINE)
    assert started == ["second"], started


def cha1_rpm(machine):
    row = machine.wait_for_text("CHA1 FAN")
    text = machine.screen().part((row.left, row.top - 6, row.left + 300, row.bottom + 6)).text
    found = re.search(r"(\d+) RPM", text)
    return int(found[1]) if found else None


def test_f6_opens_fan_control_where_silent_slows_the_chassis_fan_at_once_and_is_saved(machine):
    open_qx_mode(machine)
    before = machine.wait_for(lambda: cha1_rpm(machine), "the chassis fan's speed")
    machine.press("f6")
    assert machine.variable("FanCalibrateData", CALIBRATION) is None
    machine.click(machine.wait_for_text("Optimize All"))
    machine.wait_for(lambda: machine.variable("FanCalibrateData", CALIBRATION), "a calibration")
    machine.click(machine.screen().find("CHA1 FAN"))
    machine.click("Silent")
    keep(machine.settle(), "qx_fan_control")
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.wait_for(lambda: (rpm := cha1_rpm(machine)) and rpm < before, "a slower chassis fan")
    assert machine.variable("Airo", SETUP_VARIABLES)[CHA1_PROFILE] != SILENT
    machine.press("f10")
    machine.click(machine.wait_for_text("Ok"))
    machine.wait_for_reset()
    assert machine.variable("Airo", SETUP_VARIABLES)[CHA1_PROFILE] == SILENT


def stored_memory_profile(machine):
    value = machine.variable("VARSTORE_OCMR_SETTINGS_NAME", TUNING_SETTINGS)
    return value[MEMORY_PROFILE] if value else NO_PROFILE


def test_the_tuning_mode_and_memory_profile_are_changed_and_kept_after_saving(machine):
    open_qx_mode(machine)
    name = machine.wait_for_text("Normal")
    machine.click((name.centre[0], name.top - 30))  # The mode's picture steps to the next mode.
    machine.wait_for_text("Power Saving")
    machine.click(machine.screen().find("K.R.V.T.") and machine.wait_for_text("Disabled"))
    machine.click(machine.wait_for_text("Profile#1"))
    machine.wait_for_text("DDR4-3200")
    keep(machine.settle(), "qx_mode_changed")
    assert stored_memory_profile(machine) == NO_PROFILE  # Only a save stores it.
    machine.press("f10")
    machine.click(machine.wait_for_text("Ok"))
    entries = machine.debug_log.count(ENTERING_SETUP)
    machine.wait_for_reset()
    declarations = Declarations()
    declarations.read_header(SETUP_HEADER.read_text())
    layout = declarations.types["SETUP_DATA"]
    setup = machine.variable("Setup", layout.variable_guid)
    assert setup[layout.locate(".ocMode")[0]] == POWER_SAVING
    assert stored_memory_profile(machine) == FIRST_PROFILE
    machine.press_until(
        "delete", lambda: machine.debug_log.count(ENTERING_SETUP) > entries, "setup again"
    )
    machine.wait_for_text("Boot Priority")
    for text in ("Power Saving", "DDR4-3200"):
        assert machine.wait_for_text(text), text


def test_a_memory_profile_chosen_and_then_quit_without_saving_is_not_kept(machine):
    open_qx_mode(machine)
    machine.click(machine.wait_for_text("K.R.V.T.") and machine.wait_for_text("Disabled"))
    machine.click(machine.wait_for_text("Profile#2"))
    machine.wait_for_text("DDR4-3000")
    machine.press("esc")
    machine.wait_for_text("Quit without saving?")
    machine.press("enter")
    machine.wait_for_debug("witness")
    assert stored_memory_profile(machine) == NO_PROFILE


def test_a_high_core_voltage_shows_red_and_a_stopped_fan_and_an_empty_slot_not_available(
    machine,
):
    # The board reads 1631 mV on the core and stops the first chassis fan (bit 1).
    machine.plant("SimulateReadings", struct.pack("<HB", 1631, 0b010), vendor=SIMULATED_READINGS)
    open_qx_mode(machine)
    voltage = machine.wait_for_text("1.631 V")
    screen = machine.settle()
    keep(screen, "qx_mode_readings")
    assert screen.part(voltage).count(RED, tolerance=60) > 10
    for name in ("CHA1 FAN", "DIMM_B1"):
        label = screen.find(name)
        row = screen.part((label.left, label.top - 6, label.left + 320, label.bottom + 6))
        assert "N/A" in row.text, (name, row.text)
    fan = screen.find("CHA2 FAN")  # Turning as before.
    row = screen.part((fan.left, fan.top - 6, fan.left + 320, fan.bottom + 6))
    assert re.search(r"\d+ RPM", row.text), row.text


def changes(machine, box, what):
    """Waits for the part of the screen within the box to show something new."""
    before = machine.screen().part(box)
    machine.wait_for(lambda: machine.screen().part(box) != before, what)


def test_the_temperature_chart_moves_and_the_fans_turn(machine):
    open_qx_mode(machine)
    chart = machine.wait_for_text("CPU Temperature")
    plot = (chart.left, chart.bottom + 2, chart.left + 150, chart.bottom + 52)
    changes(machine, plot, "the chart")
    fan = machine.wait_for_text("CHA1 FAN")  # "CPU FAN" is also the curve chart's title.
    changes(machine, (fan.left - 42, fan.top - 12, fan.left - 4, fan.bottom + 12), "a turning fan")


def test_f7_opens_the_advanced_mode_whose_monitor_is_live_and_goes_back(machine):
    open_qx_mode(machine)
    machine.press("f7")
    voltage = machine.wait_for_text("Core Voltage")
    keep(machine.settle(), "qx_advanced_mode")
    monitor = (voltage.left - 10, voltage.top - 4, machine.screen().size[0], voltage.bottom + 40)
    changes(machine, monitor, "a new reading in the monitor column")
    machine.press("f7")
    machine.wait_for_text("Boot Priority")
    assert machine.wait_for_text("FAN Profile")


# The animated strips behind the header's right and the bottom bar's left (left, top, right,
# bottom), and the picture that each shows in turn, 62 ms apiece.
HEADER_STRIP = (654, 0, 1024, 80)
BAR_STRIP = (0, 688, 370, 768)
STRIP_PICTURES = 28
# The debug setting that has setup write a line for each frame that it draws.
SETUP_TRACE_VENDOR = SETUP_VARIABLES
BOOT_SERVICE_STORED = 3
TRACED_FRAME = re.compile(r"^trace frame (\d+) ", re.MULTILINE)
WATCHED_SECONDS = 2
STRIP_FRAMES_WATCHED = WATCHED_SECONDS * 16 // 2  # Half of what the strips draw alone.


def pictures_shown(machine, box, count):
    """Waits for the part of the screen within the box to have shown that many different pictures."""
    seen = set()

    def enough():
        seen.add(machine.screen().part(box).image.tobytes())
        return len(seen) >= count

    machine.wait_for(enough, f"{count} pictures in {box}")


def frames_drawn(machine, seconds):
    """The frames that setup draws while it is left alone for the time given."""
    before = len(TRACED_FRAME.findall(machine.debug_log))
    machine.pause(seconds)
    return len(TRACED_FRAME.findall(machine.debug_log)) - before


def test_the_header_animates_while_qx_mode_is_in_front_and_stops_after_f7(machine):
    machine.plant("SetupTrace", b"\1", SETUP_TRACE_VENDOR, BOOT_SERVICE_STORED)
    open_qx_mode(machine)
    machine.move(MIDDLE)
    # Both strips run through their pictures: many of them within a few seconds.
    for box in (HEADER_STRIP, BAR_STRIP):
        pictures_shown(machine, box, STRIP_PICTURES // 2)
    screen = machine.screen()
    keep(screen, "qx_mode_header")
    for text in ("English", "Default(F5)", "Save & Exit(F10)"):  # Still read over the strips.
        assert screen.find(text), text
    # The strips alone draw some sixteen frames a second, the fans more.
    alone = frames_drawn(machine, WATCHED_SECONDS)
    assert alone > STRIP_FRAMES_WATCHED, alone

    machine.press("f7")
    machine.wait_for_text("Core Voltage")
    machine.settle()
    # Behind the advanced page nothing runs on: its clock and monitor draw a few frames a second.
    advanced = frames_drawn(machine, WATCHED_SECONDS)
    assert advanced < STRIP_FRAMES_WATCHED, (advanced, alone)

    machine.press("f7")
    machine.wait_for_text("Boot Priority")
    pictures_shown(machine, HEADER_STRIP, 4)


AMBER = (0xF2, 0xB7, 0x00)
CURVE_GRAPH = (272, 116, 780, 374)  # The fan page's graph, left, top, right, bottom.


def curve_handles(screen, box):
    """The centres of the curve's square handles, left to right: amber blocks wider than a line."""
    pixels = numpy.asarray(screen.part(box).image.convert("RGB"), int)
    amber = numpy.abs(pixels - AMBER).sum(axis=2) < 40
    solid = amber[:-6, :-6] & amber[6:, 6:] & amber[:-6, 6:] & amber[6:, :-6] & amber[3:-3, 3:-3]
    rows, columns = numpy.nonzero(solid)
    handles = []
    for x in sorted(set(columns)):
        if handles and x - handles[-1][-1][0] < 12:
            handles[-1].append((x, rows[columns == x].mean()))
        else:
            handles.append([(x, rows[columns == x].mean())])
    return [
        (box[0] + 3 + round(numpy.mean([x for x, _ in h])),
         box[1] + 3 + round(numpy.mean([y for _, y in h])))
        for h in handles
    ]


def lowest(machine, text):
    return max(machine.screen().find_all(text), key=lambda found: found.top)


def test_a_dragged_manual_curve_is_undone(machine):
    open_qx_mode(machine)
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.wait_for_text("Fan off")
    machine.click(max(machine.screen().find_all("Manual"), key=lambda found: found.top))
    box = CURVE_GRAPH
    handles = machine.wait_for(lambda: curve_handles(machine.screen(), box), "the curve's handles")
    before = machine.settle().part(box)
    x, y = handles[len(handles) // 2]

    machine.drag((x, y), (x, y - 30), (x, y - 60))
    machine.wait_for(lambda: machine.screen().part(box) != before, "a dragged curve")
    machine.click("Undo")
    machine.wait_for(lambda: machine.screen().part(box) == before, "the curve as it was")

    # Once applied, the dragged curve is the one that Undo brings back.
    machine.drag((x, y), (x, y - 30), (x, y - 60))
    machine.wait_for(lambda: machine.screen().part(box) != before, "a dragged curve")
    machine.click(lowest(machine, "Apply"))  # The page's instructions name it too.
    applied = machine.settle().part(box)
    x, y = curve_handles(machine.screen(), box)[len(handles) // 2]
    machine.drag((x, y), (x, y + 20), (x, y + 40))
    machine.wait_for(lambda: machine.screen().part(box) != applied, "a curve dragged again")
    machine.click(lowest(machine, "Undo"))
    machine.wait_for(lambda: machine.screen().part(box) == applied, "the applied curve")


def test_a_focused_fan_button_greys_the_details_until_the_focus_moves_on(machine):
    open_qx_mode(machine)
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    turbo = machine.wait_for_text("Turbo")
    box = (turbo.left - 30, turbo.top - 8, turbo.right + 30, turbo.bottom + 8)
    free = machine.settle().part(box)
    keep(machine.screen(), "qx_fan_details_free")

    machine.press("left", "up")  # From the profile, past the drive switch, onto a fan button.
    machine.wait_for(lambda: machine.screen().part(box) != free, "greyed details")
    keep(machine.settle(), "qx_fan_details_locked")
    machine.press("enter")  # The fan is shown and the focus goes to its profile.
    machine.wait_for(lambda: machine.screen().part(box) == free, "the details back")
    machine.click("Turbo")
    machine.wait_for(lambda: machine.screen().part(box) != free, "Turbo chosen")


QX_CHANGES = (
    "QX System Tuning [Normal]->[Power Saving]",
    "K.R.V.T. [Disabled]->[Profile#1]",
    "Boot Priority [First disk, Second disk]->[Second disk, First disk]",
)


def test_the_change_list_names_qx_modes_choices_and_f5_takes_them_back(machine):
    second = open_qx_mode(machine)
    first = machine.wait_for_text("First disk")
    machine.drag(second, (second.centre[0], second.top - 10), first, (first.centre[0], first.top - 4))
    name = machine.wait_for_text("Normal")
    machine.click((name.centre[0], name.top - 30))
    machine.wait_for_text("Power Saving")
    machine.click(machine.screen().find("K.R.V.T.") and machine.wait_for_text("Disabled"))
    machine.click(machine.wait_for_text("Profile#1"))
    machine.wait_for_text("DDR4-3200")
    machine.press("f10")
    for line in QX_CHANGES:
        machine.wait_for_text(line)
    keep(machine.settle(), "qx_mode_change_list")
    machine.press("esc")
    machine.wait_until_gone(QX_CHANGES[0])

    machine.press("f5")
    machine.wait_for_text("Load Optimized Defaults?")
    machine.press("enter")
    machine.wait_until_gone("Load Optimized Defaults?")
    krvt = machine.wait_for_text("K.R.V.T.")
    profile = (krvt.left, krvt.bottom, krvt.left + 340, krvt.bottom + 50)
    machine.wait_for(lambda: "Profile" not in machine.screen().part(profile).text, "no profile")
    assert machine.wait_for_text("Normal")
    keep(machine.settle(), "qx_mode_after_defaults")
    machine.press("f10")
    machine.wait_for_text("Save configuration and reset?")
    listed = machine.settle().text
    for line in QX_CHANGES[:2]:
        assert line not in listed, line
    assert "Power Saving" not in listed


def test_the_fans_turn_and_are_listed_as_the_fan_page_set_them(machine):
    open_qx_mode(machine)
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.wait_for_text("Fan off")
    machine.click("Standard")  # Programs the standard curve, which the defaults come back to.
    machine.press("esc")
    standard = machine.wait_for(lambda: cha1_rpm(machine), "the chassis fan's speed")

    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.wait_for_text("Fan off")
    machine.click(max(machine.screen().find_all("Manual"), key=lambda found: found.top))
    handles = machine.wait_for(lambda: curve_handles(machine.screen(), CURVE_GRAPH), "handles")
    x, y = handles[len(handles) // 2]
    machine.drag((x, y), (x, y - 30), (x, y - 60))
    machine.click(lowest(machine, "Apply"))
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.wait_for(lambda: (rpm := cha1_rpm(machine)) and rpm != standard, "a faster fan")

    # Each line names its fan, and the drive that was never touched is not listed.
    machine.press("f10")
    machine.wait_for_text("Chassis Fan 1 Profile [Standard]->[Manual]")
    screen = machine.settle()
    keep(screen, "qx_fan_change_list")
    assert "Chassis Fan 1: Middle" in screen.text, screen.text
    assert "Fan Control [" not in screen.text, screen.text
    machine.press("esc")
    machine.wait_until_gone("Chassis Fan 1 Profile")

    # The defaults bring the fan back to its standard curve at once.
    machine.press("f5")
    machine.wait_for_text("Load Optimized Defaults?")
    machine.press("enter")
    machine.wait_until_gone("Load Optimized Defaults?")
    machine.wait_for(lambda: cha1_rpm(machine) == standard, "the chassis fan's standard speed")


def test_discard_changes_brings_the_fan_back_to_its_stored_speed(machine):
    open_qx_mode(machine)
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.wait_for_text("Fan off")
    machine.click("Standard")  # Programs the stored profile, as a discard programs it.
    machine.press("esc")
    stored = machine.wait_for(lambda: cha1_rpm(machine), "the chassis fan's speed")
    machine.press("f6")
    machine.click(machine.wait_for_text("Optimize All") and machine.screen().find("CHA1 FAN"))
    machine.wait_for_text("Fan off")
    machine.click("Silent")
    machine.press("esc")
    machine.wait_for_text("Boot Priority")
    machine.wait_for(lambda: (rpm := cha1_rpm(machine)) and rpm < stored, "a slower chassis fan")

    # "Discard Changes" takes the stored profile back, and the fan turns by it at once.
    machine.press("f7")
    machine.click(machine.wait_for_text("Exit"))
    stay = machine.wait_for_text("Stay in Setup")
    rows = machine.screen().find_all("Discard Changes")
    machine.click(min((row for row in rows if row.top > stay.top), key=lambda row: row.top))
    machine.wait_for_text("Load Previous Values?")
    machine.press("enter")
    machine.wait_until_gone("Load Previous Values?")
    machine.press("f7")
    machine.wait_for_text("Boot Priority")
    machine.wait_for(lambda: cha1_rpm(machine) == stored, "the chassis fan's stored speed")
    keep(machine.settle(), "qx_fan_after_discard")
