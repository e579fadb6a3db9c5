"""The QEMU command line of the reference board, for ./run and for the system tests."""

import argparse
import os
from dataclasses import dataclass, field
from pathlib import Path

# check=off only keeps QEMU from listing the processor features that it cannot emulate.
MACHINE = "qemu-system-x86_64 -machine q35,max-fw-size=16M -cpu EPYC,check=off -m 512".split()

# The port to which the board's status-code sink writes the driver's debug text.
DEBUG_CONSOLE_PORT = 0x402

# Network back ends: QEMU's own DHCP and DNS with nothing behind them, or with the host's network.
ISOLATED_NETWORK = "user,restrict=on"
OPEN_NETWORK = "user"


def escaped(path: Path) -> str:
    """A path as the value of a QEMU option."""
    return str(path).replace(",", ",,")


@dataclass
class Board:
    """The reference board and what is plugged into it."""

    rom: Path
    usb_drives: list[Path] = field(default_factory=list)
    # Drives whose medium refuses every write, as a locked SD card does.
    read_only: set[Path] = field(default_factory=set)
    # In the order of their ports, from port 0.
    sata_disks: list[Path] = field(default_factory=list)
    nvme_disks: list[Path] = field(default_factory=list)
    # Puts the SATA disks on a desktop chipset's controller, behind bus-0 bridge 2.4, instead of
    # the emulator's own.
    chipset_sata: bool = False
    # The value of a -netdev option without its id; None leaves the network card out.
    network: str | None = None
    pointer: bool = True
    headless: bool = False
    debug_log: Path | None = None

    def command_line(self) -> list[str]:
        command = [*MACHINE, "-name", "QX Setup", "-nodefaults", "-vga", "std"]
        command += ["-drive", f"if=pflash,format=raw,file={escaped(self.rom)}"]
        sata = "ide-hd,bus=ide.{index}"
        if self.chipset_sata:
            command += _CHIPSET
            sata = "ide-hd,bus=chipset-sata.{index}"
        # With the default of four ports, QEMU would put further drives behind a slow hub.
        command += ["-device", "qemu-xhci,p2=8,p3=8", "-device", "usb-kbd"]
        if self.pointer:
            command += ["-device", "usb-tablet,id=tablet"]
        command += self._drives("usb", self.usb_drives, "usb-storage,removable=on")
        command += self._drives("sata", self.sata_disks, sata)
        command += self._drives("nvme", self.nvme_disks, "nvme,serial=QXNVME{index}")
        if self.network:
            command += ["-netdev", f"{self.network},id=lan"]
            command += ["-device", "virtio-net-pci,netdev=lan,romfile="]
        if self.debug_log:
            command += ["-chardev", f"file,id=debug,path={escaped(self.debug_log)}"]
            command += ["-device", f"isa-debugcon,chardev=debug,iobase={DEBUG_CONSOLE_PORT:#x}"]
        if self.headless:
            command += ["-display", "none"]
        return command

    def _drives(self, bus: str, images: list[Path], device: str) -> list[str]:
        options = []
        for index, image in enumerate(images):
            name = f"{bus}{index}"
            medium = f"if=none,id={name}-medium,format=raw,file={escaped(image)}"
            if image in self.read_only:
                medium += ",readonly=on"
            options += ["-drive", medium]
            options += ["-device", f"{device.format(index=index)},id={name},drive={name}-medium"]
        return options


# Bridge 2.4 needs a function 0 in its slot, and the chipset's SATA function 1 one in its own.
_CHIPSET = [
    *("-device", "pcie-root-port,id=gpp,bus=pcie.0,addr=0x2.0x0,multifunction=on,chassis=20"),
    *("-device", "pcie-root-port,id=chipset,bus=pcie.0,addr=0x2.0x4,chassis=24"),
    *("-device", "pci-testdev,bus=chipset,addr=0x0.0x0,multifunction=on"),
    *("-device", "ich9-ahci,id=chipset-sata,bus=chipset,addr=0x0.0x1"),
]


def main() -> None:
    parser = argparse.ArgumentParser(description="Boots a ROM on the reference board.")
    parser.add_argument("--rom", type=Path, required=True, help="is written to: pass a copy")
    parser.add_argument("--usb-drive", type=Path, action="append", default=[])
    parser.add_argument("--online", action="store_true", help="let the guest reach the network")
    parser.add_argument("--headless", action="store_true")
    parser.add_argument("--debug-log", type=Path)
    parser.add_argument("qemu", nargs="*", help="further QEMU arguments, after --")
    arguments = parser.parse_args()

    board = Board(
        arguments.rom,
        usb_drives=arguments.usb_drive,
        network=OPEN_NETWORK if arguments.online else ISOLATED_NETWORK,
        headless=arguments.headless,
        debug_log=arguments.debug_log,
    )
    command = board.command_line() + arguments.qemu
    os.execvp(command[0], command)


if __name__ == "__main__":
    main()
