"""Files that setup writes onto USB drives, read back on the host: a screen capture and an
overclocking profile."""

import io
import re
import struct
import zlib
from pathlib import Path

from PIL import Image

from tests.system.rig import DEFAULT_LOADER, application
from tools.forms.declarations import Declarations

# Where the loader paints its mark, and the colour.
MARK_CENTRE = (120, 70)
MARK_COLOUR = (0xF2, 0xB7, 0x00)
PROFILE_HEADER_SIZE = 48


def setup_guid():
    declarations = Declarations()
    header = Path(__file__).parents[2] / "uefi/board/setup_variables.h"
    declarations.read_header(header.read_text())
    return declarations.types["SETUP_DATA"].variable_guid


def test_a_capture_and_a_profile_on_the_usb_drive_open_on_the_host(machine):
    usb = machine.add_usb_drive({DEFAULT_LOADER: application("drive_files")})
    machine.plant("Timeout", b"\0\0")
    machine.power_on()
    machine.wait_for_shutdown()
    machine.power_off()
    report = re.findall(r"^drives (.*?)\r?$", machine.debug_log, re.MULTILINE)[-1]
    found = re.fullmatch(r"usb=1 capture=fs\d+:\\(\d{12}\.BMP) (\w+) profile=0 good", report)
    assert found, report
    name, status = found.groups()
    assert status == "EFI_SUCCESS", report
    assert usb.files() == sorted([DEFAULT_LOADER, name, "ABC.CMO"])

    picture = Image.open(io.BytesIO(usb.read(name)))
    picture.load()
    assert picture.format == "BMP"
    assert picture.size[0] >= 640 and picture.size[1] >= 480
    assert picture.convert("RGB").getpixel(MARK_CENTRE) == MARK_COLOUR
    assert picture.convert("RGB").getpixel((0, picture.size[1] - 1)) != MARK_COLOUR

    profile = usb.read("ABC.CMO")
    assert profile[:8] == b"QXOCPROF"
    (settings_size,) = struct.unpack_from("<I", profile, 12)
    (settings_crc,) = struct.unpack_from("<I", profile, 36)
    settings = profile[PROFILE_HEADER_SIZE:]
    assert len(settings) == settings_size
    assert settings_crc == zlib.crc32(settings)
    assert settings == machine.variable("Setup", setup_guid())
