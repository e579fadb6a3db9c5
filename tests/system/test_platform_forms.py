"""The forms of the platform's own drivers, which nobody here wrote, become pages."""

import re
import struct
from dataclasses import dataclass, field

from tests.system.rig import DEFAULT_LOADER, application

NETWORK_STACK_VENDOR = "D1405D16-7AFC-4695-BB12-41459D3695A2"
TITLES = ["Platform", "Secure Boot", "RAM Disk", "Tls", "iSCSI", "VLAN", "IPv4", "IPv6", "HTTP Boot"]

FORM = 0x01
QUESTIONS = {0x05, 0x06, 0x07, 0x08, 0x0C, 0x0F, 0x1A, 0x1B, 0x1C, 0x23}


@dataclass
class FormSet:
    title: str
    package: bytes = b""
    # The question ids of each form id, as the engine lists them.
    pages: dict[int, list[int]] = field(default_factory=dict)

    def questions_in_package(self) -> dict[int, list[int]]:
        forms, position = {}, 4
        while position < len(self.package):
            code, length = self.package[position : position + 2]
            if code == FORM:
                form = forms[struct.unpack_from("<H", self.package, position + 2)[0]] = []
            elif code in QUESTIONS:
                form.append(struct.unpack_from("<H", self.package, position + 6)[0])
            position += length & 0x7F
        return forms


def read_rounds(log: str) -> dict[str, list[FormSet]]:
    rounds = {}
    for kind, rest in re.findall(r"^forms (\w+) ([^\r\n]*)", log, re.MULTILINE):
        if kind == "round":
            formsets = rounds[rest] = []
        elif kind == "formset":
            formsets.append(FormSet(rest))
        elif kind == "bytes":
            formsets[-1].package += bytes.fromhex(rest)
        elif kind == "page":
            page = formsets[-1].pages[int(rest)] = []
        elif kind == "question":
            page.append(int(rest.split()[0]))
    return rounds


def test_every_question_of_the_platforms_formsets_is_on_its_page(machine):
    machine.plant("NetworkStackVar", b"\1" + bytes(7), vendor=NETWORK_STACK_VENDOR)
    machine.add_network_card()
    machine.add_usb_drive({DEFAULT_LOADER: application("platform_forms")})
    machine.power_on()
    machine.wait_for_debug("forms done")
    log = machine.debug_log

    rounds = read_rounds(log)
    assert list(rounds) == ["found", "changed"]
    for formsets in rounds.values():
        for title in TITLES:
            (formset,) = [formset for formset in formsets if title in formset.title]
            assert formset.pages == formset.questions_in_package(), title
    assert not re.findall(r"^forms failure.*", log, re.MULTILINE)
    assert re.search(r"^forms question .*VLAN ID: *1234", log, re.MULTILINE)

    routed = re.findall(r"^forms varstore (\S+) (\w+)", log, re.MULTILINE)
    assert len(routed) >= 8
    # The platform formset's driver answers no request for its varstore, even when asked directly.
    assert {name for name, status in routed if status != "EFI_SUCCESS"} <= {"MainFormState"}
    # A save writes what it can, and a varstore that nobody changed does not fail it.
    assert re.search(r"^forms save EFI_SUCCESS", log, re.MULTILINE)
