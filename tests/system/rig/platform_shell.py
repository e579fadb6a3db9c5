"""The platform's shell, taken from the ROM, as a drive's loader that runs a script unattended: it
runs startup.nsh from that drive, as it ordinarily does."""

from pathlib import Path

from tools import platform_firmware, rom
from tools.emulator import DEBUG_CONSOLE_PORT

SCRIPT = "startup.nsh"


def shell_image(rom_path: Path) -> bytes:
    return platform_firmware.shell_image(rom.read_platform(rom_path))


def startup_script(lines: list[str]) -> bytes:
    return "".join(f"{line}\r\n" for line in lines).encode()


def debug_text(text: str) -> list[str]:
    """Script lines that write the text to the debug log, where the rig can wait for it."""
    return [f"mm {DEBUG_CONSOLE_PORT:x} {byte:02x} -IO -w 1 -n" for byte in text.encode()]
