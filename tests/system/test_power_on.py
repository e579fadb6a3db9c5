"""The power-on screen and its hot keys."""

import numpy

from tests.system.rig import DEFAULT_LOADER, application
from tests.system.rig.machine import BUILD

PROMPT = "Please press DEL or F2 to enter UEFI BIOS setting"
ANNOUNCEMENT = "Entering Boot Menu..."
NO_OPTION = "No option to boot to."
ENTERING_SETUP = "QX Setup: entering setup"

PROMPT_AREA = (256, 680, 768, 716)
LOGO_AREA = (307, 170, 717, 420)
HEADER_AREA = (112, 89, 912, 165)
MESSAGE_AREA = (104, 160, 912, 400)
AMBER = 0xF2B700

KEEP_TRYING_FLOW = (5).to_bytes(4, "little")
TPM_BOOT_FLOW_VENDOR = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"
NO_PASSWORDS_NO_LOGO = bytes(81)
PASSWORD_RECORD_VENDOR = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"


def shows_logo(machine):
    return machine.screen().part(LOGO_AREA).count(AMBER, tolerance=8) > 500


def test_the_logo_gives_way_to_the_text_screen_and_delete_ends_the_wait(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on().wait_for_text(PROMPT, within=PROMPT_AREA)
    assert shows_logo(machine)

    machine.press("shift+delete")
    machine.press_until("tab", lambda: not shows_logo(machine), "the logo to go")
    machine.wait_for_text("Boot Menu", within=HEADER_AREA)
    assert PROMPT not in machine.screen().part(PROMPT_AREA)
    assert ENTERING_SETUP not in machine.debug_log and "witness" not in machine.debug_log

    machine.press("delete")
    machine.wait_for_debug(ENTERING_SETUP)


def test_the_boot_menu_is_announced_once_and_f2_requests_setup(machine):
    # With nothing to boot, this flow answers every key with one more complaint and reads on. It
    # also outranks the boot menu, so the menu's announcement stays on the screen.
    machine.plant("TPMBootFlow", KEEP_TRYING_FLOW, TPM_BOOT_FLOW_VENDOR)
    machine.plant("ORVVQSSetup", NO_PASSWORDS_NO_LOGO, PASSWORD_RECORD_VENDOR)
    machine.power_on().wait_for_text(NO_OPTION)

    def messages(text):
        return len(machine.screen().part(MESSAGE_AREA).find_all(text))

    machine.press("f8")
    machine.wait_for_text(ANNOUNCEMENT, within=MESSAGE_AREA)
    machine.press_until("f8", lambda: messages(NO_OPTION) > 1, "an answer to the second F8")
    assert messages(ANNOUNCEMENT) == 1

    assert ENTERING_SETUP not in machine.debug_log
    machine.press("f2")
    machine.wait_for_debug(ENTERING_SETUP)


def test_a_damaged_logo_leaves_the_machine_booting(machine):
    # The header claims far more rows than the file holds.
    image = bytearray(machine.rom.read_bytes())
    logo = (BUILD / "firmware/board/post_pictures/logo.bmp").read_bytes()
    height = image.index(logo) + 22
    image[height : height + 4] = (20000).to_bytes(4, "little")
    machine.rom.write_bytes(image)
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", bytes(2))

    machine.power_on().wait_for_shutdown()
    assert "witness" in machine.debug_log


def test_an_os_indication_requests_setup_once(machine):
    boot_to_firmware_ui, other_request = 1, 4
    machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    machine.plant("Timeout", bytes(2))
    machine.plant("OsIndications", (boot_to_firmware_ui | other_request).to_bytes(8, "little"))

    machine.power_on().wait_for_debug(ENTERING_SETUP)
    assert machine.variable("OsIndications") == other_request.to_bytes(8, "little")


def test_the_prompt_follows_the_platform_language(machine):
    machine.plant("PlatformLang", b"de-DE\0")
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on().wait_for_text("DEL oder F2", within=PROMPT_AREA)
    assert PROMPT not in machine.screen()


def test_the_text_screen_follows_the_platform_language(machine):
    machine.plant("PlatformLang", b"de-DE\0")
    machine.plant("TPMBootFlow", KEEP_TRYING_FLOW, TPM_BOOT_FLOW_VENDOR)
    machine.plant("ORVVQSSetup", NO_PASSWORDS_NO_LOGO, PASSWORD_RECORD_VENDOR)
    machine.power_on().wait_for_text("Kein Boot-Ger")
    machine.press("f8")
    machine.wait_for_text("Boot-Men", within=MESSAGE_AREA)
    assert NO_OPTION not in machine.screen() and ANNOUNCEMENT not in machine.screen()


def _text_rows(screen) -> list[numpy.ndarray]:
    """The lines of text in the message area, each cut to its ink and aligned on its left."""
    ink = numpy.asarray(screen.part(MESSAGE_AREA).image.convert("L")) > 96
    inked = ink.any(axis=1)
    rows, top = [], None
    for y, has_ink in enumerate([*inked, False]):
        if has_ink and top is None:
            top = y
        elif not has_ink and top is not None:
            line = ink[top:y]
            columns = numpy.flatnonzero(line.any(axis=0))
            rows.append(line[:, columns[0] : columns[-1] + 1])
            top = None
    return rows


def _holds_behind_its_start(row: numpy.ndarray, line: numpy.ndarray) -> bool:
    height, width = line.shape
    if row.shape[0] != height:
        return False
    offsets = range(1, row.shape[1] - width + 1)
    return any(numpy.array_equal(row[:, x : x + width], line) for x in offsets)


def test_the_platforms_messages_leave_a_japanese_announcement_whole(machine):
    # The platform's console counts wide glyphs in its own way, so its message must not start
    # where its cursor stopped in ours. No OCR reads Japanese here: the platform's message is
    # known by its picture, which is first on the screen alone.
    machine.plant("PlatformLang", b"ja-JP\0")
    machine.plant("TPMBootFlow", KEEP_TRYING_FLOW, TPM_BOOT_FLOW_VENDOR)
    machine.plant("ORVVQSSetup", NO_PASSWORDS_NO_LOGO, PASSWORD_RECORD_VENDOR)
    machine.power_on().wait_for_text("Boot Menu", within=HEADER_AREA)
    (no_option,) = _text_rows(machine.settle())

    def after_two_answers():
        rows = _text_rows(machine.screen())
        answers = sum(numpy.array_equal(row, no_option) for row in rows)
        return rows if answers >= 3 else None

    machine.press("f8")
    rows = machine.press_until("f8", after_two_answers, "the answers to two presses of F8")
    others = [row for row in rows if not numpy.array_equal(row, no_option)]
    assert len(others) == 1, "the announcement stands on a row of its own"
    assert not _holds_behind_its_start(others[0], no_option)
