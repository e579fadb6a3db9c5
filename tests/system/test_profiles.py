"""The Tools page's "O.C. Profile": the USB file dialog that saves the board's settings as a profile
and as a readable text, and loads a profile back, with the files read on the host. Drives that are
full, read-only or pulled, damaged profiles, a folder of a thousand profiles and long names."""

import re
import struct
import time
import uuid
import zlib
from pathlib import Path

import pytest

from tests.system.test_drives import PROFILE_HEADER_SIZE, setup_guid
from tests.system.test_pinboard_and_capture import keep, open_setup
from tools.forms.declarations import Declarations

DIALOG_TITLE = "TELV O.C. Profile allows"
SAVE_QUESTION = "Save as a new file to the USB drive?"
TEXT_QUESTION = "Save the current BIOS setting as a new file"
LOAD_QUESTION = "Do you want to load the BIOS settings?"
EXIT_QUESTION = "Do you want to exit O.C. Profile?"
SAVED = "BIOS settings saved successfully!"
LOADED = "BIOS settings loaded successfully!"
NOT_SUPPORTED = "USB flash drive with NTFS format is not supported."
NOT_SAVED = "O.C. Profile failed to save the profile."
NO_ROOM = "USB flash drive is out of resources."
CAPTURE_FAILED = "Screen Capture Failed"
# The Tools page's field of the asset tag, a setting of the board's "Setup".
ASSET_TAG_FIELD = (613, 317)
# The reference board's identity in its profiles.
BOARD_ID = uuid.UUID("E5A7C1D3-4B62-4F8E-9A07-3C1D5B8F2E64")
PROFILE_MAGIC = b"QXOCPROF"
PROFILE_VERSION = 1


def open_profiles(machine):
    machine.click("Tools")
    machine.click(machine.wait_for_text("O.C. Profile"))
    machine.wait_for_text(DIALOG_TITLE)
    return machine.settle()


def leave_profiles(machine):
    machine.press("esc")
    machine.wait_for_text(EXIT_QUESTION)
    machine.press("enter")
    machine.wait_until_gone(DIALOG_TITLE)


def ask_to_save(machine, key, question, name="ABC"):
    machine.press(key)
    machine.wait_for_text(question)
    machine.type(name)
    machine.press("enter")
    machine.wait_until_gone(question)


def answer(machine, text):
    """Waits for a message and takes it away with Ok."""
    machine.wait_for_text(text)
    screen = machine.settle()
    machine.press("enter")
    machine.wait_until_gone(text)
    return screen


def set_asset_tag(machine, text, erase=0):
    machine.click(ASSET_TAG_FIELD)
    machine.press(*["backspace"] * erase)
    machine.type(text)
    machine.press("enter")
    machine.wait_for_text(text)


def load_row(machine, row):
    machine.press("home", *["down"] * row, "enter")
    machine.wait_for_text(LOAD_QUESTION)
    machine.press("enter")
    machine.wait_until_gone(LOAD_QUESTION)


ASSET_TAG_LENGTH = 24


def asset_tag(setup):
    declarations = Declarations()
    header = Path(__file__).parents[2] / "uefi/board/setup_variables.h"
    declarations.read_header(header.read_text())
    offset, _ = declarations.types["SETUP_DATA"].locate(".assetTag")
    text = setup[offset : offset + 2 * ASSET_TAG_LENGTH].decode("utf-16-le")
    return text.split("\0")[0]


def test_f2_saves_a_profile_that_brings_changed_settings_back_and_ctrl_f2_their_text(machine):
    usb = machine.add_usb_drive()
    open_setup(machine)
    machine.click("Tools")
    machine.wait_for_text("O.C. Profile")
    set_asset_tag(machine, "Desk7")

    screen = open_profiles(machine)
    keep(screen, "profiles_dialog")
    # A screen capture leaves the dialog its drives.
    machine.press("f12")
    machine.wait_for_text("Please select the USB flash drive")
    machine.press("enter")
    answer(machine, "Screen Capture Successfully")
    ask_to_save(machine, "f2", SAVE_QUESTION)
    assert answer(machine, SAVED).find("fs0:\\ABC.CMO")
    ask_to_save(machine, "ctrl+f2", TEXT_QUESTION)
    keep(answer(machine, SAVED), "profiles_text_saved")
    # Only the profile is listed.
    machine.wait_for_text("ABC.CMO")
    assert not machine.settle().find("ABC_setting")
    leave_profiles(machine)

    set_asset_tag(machine, "Other", erase=len("Desk7"))
    open_profiles(machine)
    load_row(machine, 0)
    keep(answer(machine, LOADED), "profiles_loaded")
    leave_profiles(machine)
    machine.wait_for_text("Desk7")
    machine.press("f10")
    machine.wait_for_text("Asset Tag []->[Desk7]")
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()

    stored = machine.variable("Setup", setup_guid())
    assert asset_tag(stored) == "Desk7"
    pictures = [name for name in usb.files() if name.endswith(".BMP")]
    assert len(pictures) == 1 and usb.files() == sorted(["ABC.CMO", "ABC_setting.txt", *pictures])
    profile = usb.read("ABC.CMO")
    assert profile[:8] == PROFILE_MAGIC and profile[PROFILE_HEADER_SIZE:] == stored

    text = usb.read("ABC_setting.txt")
    assert text[:2] == b"\xff\xfe", text[:2]
    lines = text[2:].decode("utf-16-le").split("\r\n")
    assert re.fullmatch(r"\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]", lines[0]), lines[0]
    assert lines[-1] == "" and all(re.fullmatch(r".+ \[.*\]", line) for line in lines[1:-1])
    # The settings of the board's own formset, its Tools page among them, as they were at the time.
    assert "Asset Tag [Desk7]" in lines, lines
    assert len(lines) > 20, lines


def profile(board=BOARD_ID, cpu_family=0, settings=b"\0" * 16):
    header = struct.pack(
        "<8sHHI16sIII4x",
        PROFILE_MAGIC,
        PROFILE_VERSION,
        PROFILE_HEADER_SIZE,
        len(settings),
        board.bytes_le,
        cpu_family,
        zlib.crc32(settings),
        0,
    )
    header = header[:40] + struct.pack("<I", zlib.crc32(header)) + header[44:]
    return header + settings


LOAD_FAILED = "O.C. Profile failed to load the profile."
OTHER_FAMILY = "(File is not for this CPU family)"
# Files on the drive, in the order that the dialog lists them, and what loading each one says.
BAD_PROFILES = [
    ("DAMAGED.CMO", PROFILE_MAGIC + bytes(range(200)), [LOAD_FAILED, "(File has been damaged)"]),
    ("CUT.CMO", profile()[:-1], [LOAD_FAILED, "(File has been damaged)"]),
    ("BOARD.CMO", profile(board=uuid.uuid4()), [LOAD_FAILED, "(File is not for this platform)"]),
    # No processor has a signature with every family bit set and no model.
    ("FAMILY.CMO", profile(cpu_family=0x0FF00000), [LOAD_FAILED, OTHER_FAMILY]),
    ("EMPTY.CMO", b"", ["O.C. Profile failed to read the profile."]),
]


def test_a_damaged_or_foreign_profile_is_refused_and_leaves_the_settings(machine):
    machine.add_usb_drive({name: data for name, data, _ in BAD_PROFILES})
    open_setup(machine)
    open_profiles(machine)
    for row, (name, _, lines) in enumerate(BAD_PROFILES):
        load_row(machine, row)
        screen = answer(machine, lines[-1])
        keep(screen, f"profiles_refused_{name.lower().removesuffix('.cmo')}")
        assert all(screen.find(line) for line in lines) and not screen.find(LOADED), name
    leave_profiles(machine)
    machine.press("f10")
    machine.wait_for_text("You have not made any changes")


# An older profile and settings text that a failed save must leave as they are.
OLDER = {"ABC.CMO": b"older profile", "ABC_setting.txt": b"older text"}


@pytest.mark.parametrize(
    "drive, profile_message, capture_message",
    [("read-only", NOT_SUPPORTED, NOT_SUPPORTED), ("full", NOT_SAVED, NO_ROOM)],
)
def test_a_full_or_read_only_drive_keeps_its_files_and_nothing_is_announced_as_saved(
    machine, drive, profile_message, capture_message
):
    usb = machine.add_usb_drive(OLDER, read_only=drive == "read-only", size_mib=2)
    if drive == "full":
        usb.fill("FILLER.BIN")
    before = {name: usb.read(name) for name in usb.files()}
    open_setup(machine)
    open_profiles(machine)

    ask_to_save(machine, "f2", SAVE_QUESTION)
    keep(answer(machine, profile_message), f"profiles_{drive}_drive")
    ask_to_save(machine, "ctrl+f2", TEXT_QUESTION)
    if drive == "read-only":
        answer(machine, NOT_SUPPORTED)
    # A settings text that could not be written is not announced.
    machine.wait_for_text(DIALOG_TITLE)
    assert not machine.settle().find(SAVED)

    machine.press("f12")
    machine.wait_for_text("Please select the USB flash drive")
    machine.press("enter")
    machine.wait_for_text(CAPTURE_FAILED)
    assert answer(machine, capture_message).find(CAPTURE_FAILED)
    machine.wait_for_text(DIALOG_TITLE)
    leave_profiles(machine)
    machine.power_off()
    assert {name: usb.read(name) for name in usb.files()} == before


def test_a_drive_pulled_from_the_open_dialog_loads_and_saves_nothing(machine):
    usb = machine.add_usb_drive({"A.CMO": b"first", "B.CMO": b"second"})
    open_setup(machine)
    open_profiles(machine)
    machine.pull_usb_drive()

    def capture_fails():
        """Until the firmware has noticed, the capture still offers the drive."""
        machine.press("f12")
        if machine.screen().find("Please select the USB flash drive"):
            machine.press("esc")
        return machine.screen().find(CAPTURE_FAILED)

    machine.wait_for(capture_fails, "the capture to find no drive")
    answer(machine, CAPTURE_FAILED)
    # The rows still shown lead nowhere.
    machine.press("home", "down", "enter")
    assert not machine.settle().find(LOAD_QUESTION)
    ask_to_save(machine, "f2", SAVE_QUESTION)
    keep(answer(machine, NOT_SUPPORTED), "profiles_pulled_drive")
    machine.wait_until_gone("B.CMO")
    leave_profiles(machine)
    machine.wait_for_text("Asset Tag")
    machine.power_off()
    assert usb.files() == ["A.CMO", "B.CMO"]


# Their path is as long as the platform's file system takes.
LONG_FOLDER = "Profiles of the test bench in the corner " * 2
LONG_PROFILE = "An overclocking profile whose name runs on and on past any column " * 2 + ".CMO"
MANY = 1000


def test_a_folder_of_a_thousand_profiles_and_long_names_are_listed_readably(machine):
    files = {f"MANY/P{index:04d}.CMO": b"x" for index in range(MANY)}
    files[f"{LONG_FOLDER.strip()}/{LONG_PROFILE}"] = profile()
    machine.add_usb_drive(files, size_mib=8)
    open_setup(machine)
    open_profiles(machine)

    # The highlighted row is the one that is not read.
    machine.press("home", "enter")
    started = time.monotonic()
    machine.wait_for_text("P0001.CMO")
    listed = time.monotonic() - started
    keep(machine.settle(), "profiles_thousand")
    machine.press("end")
    machine.wait_for_text("P0998.CMO")
    keep(machine.settle(), "profiles_thousand_end")
    print(f"A folder of {MANY} profiles is listed in {listed:.2f} s")

    machine.press("home", "enter")
    machine.wait_until_gone("P0001.CMO")
    machine.press("home", "down", "enter")
    # The path ends with the folder shown; the name, shortened in its middle, with its extension.
    machine.wait_for_text("File Path: fs0:\\...")
    machine.wait_for_text("bench in the corner\\")
    keep(machine.settle(), "profiles_long_names")
    load_row(machine, 1)
    answer(machine, OTHER_FAMILY)
    leave_profiles(machine)


SCROLL_THUMB = 0x5C636D
FOLDER_LIST = (362, 292, 998, 564)


def thumb_top(screen):
    """The top of the folder list's scroll thumb, and the column it stands in."""
    left, top, right, bottom = FOLDER_LIST
    for y in range(top, bottom):
        for x in range(right - 20, right):
            if screen.pixel(x, y) == SCROLL_THUMB:
                return x, y
    return None


def test_the_thumb_of_a_thousand_profiles_stays_under_the_pointer(machine):
    machine.add_usb_drive({f"MANY/P{index:04d}.CMO": b"x" for index in range(MANY)}, size_mib=8)
    open_setup(machine)
    open_profiles(machine)
    machine.press("home", "enter")
    machine.wait_for_text("P0001.CMO")
    left, top = machine.wait_for(lambda: thumb_top(machine.settle()), "the folder list's thumb")
    # Held in its middle column a little below its top, it follows the pointer down and back up.
    x, grip = left + 1, 5
    machine.move((x, top + grip))
    machine.set_button(True)
    for y in (top + 60, top + 120, top + 180, top + 90):
        machine.move((x, y + grip))
        moved = thumb_top(machine.settle())[1]
        assert abs(moved - y) <= 2, (y, moved)
    machine.set_button(False)
    keep(machine.settle(), "profiles_thumb_dragged")
    leave_profiles(machine)
