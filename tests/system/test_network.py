"""The network client against real servers in a namespace of their own (tests/system/rig/
network_peers.py): a lease, the server's address, the update index and the archive."""

import os
import re
import socket
import subprocess
import zlib

import pytest

from tests.system.rig.namespace import NetworkNamespace, needs_network_namespace
from tests.system.rig.network_peers import (
    ARCHIVE_PATH,
    INDEX_PATH,
    LEASES,
    MEMBER,
    SERVER,
    TAP,
    NetworkPeers,
    firmware_image,
)

pytestmark = needs_network_namespace


@pytest.fixture
def peers(tmp_path):
    with NetworkPeers(tmp_path) as peers:
        yield peers


def test_the_client_takes_a_lease_resolves_fetches_the_index_and_unpacks_the_archive(
    machine, peers
):
    image = firmware_image(3000)
    peers.publish(image)
    usb = peers.join(machine)
    try:
        log = machine.power_on().wait_for_debug("net: done", timeout=180)
    finally:
        print(peers.log("dnsmasq.log"), peers.log("nginx-access.log"))

    steps = dict(re.findall(r"^net: (\w+) (.*?)\r?$", log, re.MULTILINE))
    assert steps["cards"] == "1"  # connected by the boot phase, since the switch is on
    # One card, with the old IP4 Config protocol; it reports the interface with its routes.
    assert re.fullmatch(r"1 EFI_SUCCESS EFI_SUCCESS EFI_SUCCESS (\d+) EFI_SUCCESS", steps["ip4config"])
    lease = re.fullmatch(r"EFI_SUCCESS (192\.168\.77\.\d+)", steps["lease"])
    assert lease and LEASES[0] <= lease[1] <= LEASES[1]
    assert steps["resolved"] == f"EFI_SUCCESS {SERVER}"
    assert steps["index"] == f"EFI_SUCCESS 1402 /{ARCHIVE_PATH}"
    assert steps["downloaded"] == f"EFI_SUCCESS {len(image)} {zlib.crc32(image):08x} {MEMBER}"
    assert steps["done"] == "EFI_SUCCESS"

    machine.power_off()
    assert usb.read(MEMBER) == image
    requests = re.findall(r"^GET (\S+) HTTP/1.1 200 ", peers.log("nginx-access.log"), re.MULTILINE)
    assert requests == [f"/{INDEX_PATH}", f"/{ARCHIVE_PATH}"]


def test_without_the_network_stack_switch_the_boot_phase_leaves_the_card_alone(machine, peers):
    peers.publish(firmware_image(1))
    peers.join(machine, stack_on=False)
    log = machine.power_on().wait_for_debug("net: done", timeout=180)
    steps = dict(re.findall(r"^net: (\w+) (.*?)\r?$", log, re.MULTILINE))
    # The switch governs the boot phase alone: the loader's own connecting still finds the card.
    assert steps["cards"] == "0"
    assert steps["lease"].startswith("EFI_SUCCESS")


def test_the_servers_namespace_is_apart_from_the_tests_own():
    """What the servers do inside, a DHCP server above all, never reaches this machine's network."""
    with NetworkNamespace() as namespace:
        namespace.run("ip", "tuntap", "add", "dev", TAP, "mode", "tap")
        inside = subprocess.run(namespace.inside("readlink", "/proc/self/ns/net"),
                                check=True, capture_output=True, text=True).stdout.strip()
        assert inside != os.readlink("/proc/self/ns/net")
        assert TAP not in [name for _, name in socket.if_nameindex()]
