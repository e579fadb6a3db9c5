"""Refuses linked code that needs an operating system: system calls, thread-local storage, or the
red zone below the stack pointer, which the firmware's interrupts overwrite."""

import argparse
import re
import subprocess
import sys
from pathlib import Path
from typing import Iterator

_FUNCTION = re.compile(r"^<(.+)>:$", re.MULTILINE)
_RED_ZONE = "uses the red zone"
_FAULTS = {
    "makes a system call": re.compile(r"\t(syscall|sysenter)\b"),
    "uses thread-local storage": re.compile(r"%fs:"),
    _RED_ZONE: re.compile(r"\t(?!lea).*-0x[0-9a-f]+\(%rsp\)"),
}
_SETS_FRAME_POINTER = re.compile(r"\tmov +%rsp,%rbp$", re.MULTILINE)
_MOVES_STACK_POINTER = re.compile(r",%rsp$", re.MULTILINE)
_LOCAL_VARIABLE = re.compile(r"-0x([0-9a-f]+)\(%rbp\)")


def _has_locals_below_stack(code: str) -> bool:
    """A function with a frame pointer reaches the red zone without naming the stack pointer."""
    if not _SETS_FRAME_POINTER.search(code) or _MOVES_STACK_POINTER.search(code):
        return False
    reserved = 8 * (code.count("\tpush") - 1)
    return any(int(offset, 16) > reserved for offset in _LOCAL_VARIABLE.findall(code))


def find_faults(elf: Path) -> Iterator[str]:
    disassemble = ["objdump", "-d", "--demangle", "--no-addresses", "--no-show-raw-insn", elf]
    listing = subprocess.run(disassemble, stdout=subprocess.PIPE, text=True, check=True).stdout
    _, *functions = _FUNCTION.split(listing)
    for name, code in zip(functions[::2], functions[1::2]):
        faults = [fault for fault, pattern in _FAULTS.items() if pattern.search(code)]
        if _RED_ZONE not in faults and _has_locals_below_stack(code):
            faults.append(_RED_ZONE)
        yield from (f"{name} {fault}" for fault in faults)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("elf", type=Path)
    elf = parser.parse_args().elf
    if faults := [f"{elf.name}: {fault}" for fault in find_faults(elf)]:
        sys.exit("\n".join(faults))


if __name__ == "__main__":
    main()
