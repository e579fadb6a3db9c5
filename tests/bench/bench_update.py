"""The internet update's download under its progress popup, against the network client's download
of the same archive from the same server with nothing on the screen. The popup redraws from a
timer at callback priority, where it could starve the connection. The member is noise of the
network benchmark's large size, so that the download, not the popup's opening, takes the time; the
member is never flashed."""

import random
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import Machine
from tests.bench.bench_network import LARGE_MIB
from tests.system.rig.capsules import next_capsule
from tests.system.rig.network_peers import NetworkPeers
from tests.system.test_internet_update import connect_over_dhcp, enter_updater, publish

_TIMEOUT = 600


def _bare_download(folder: Path, image: bytes) -> float:
    """From the index's arrival to the archive downloaded and unpacked, by the fetching app."""
    folder.mkdir()
    with NetworkPeers(folder) as peers, Machine() as machine:
        peers.publish(image)
        peers.join(machine)
        machine.power_on().wait_for_debug("net: index", timeout=120)
        start = machine.now()
        machine.wait_for_debug("net: downloaded", timeout=_TIMEOUT)
        return machine.now() - start


def _download_under_popup(folder: Path, version: str, image: bytes) -> float:
    """From the "OK" under "Latest BIOS file:" to the download's end; the flash is not started."""
    folder.mkdir()
    with NetworkPeers(folder) as peers, Machine() as machine:
        publish(peers, version, image)
        enter_updater(machine, peers)
        machine.power_on()
        connect_over_dhcp(machine)
        machine.wait_for_text("Latest BIOS file:", timeout=120)
        start = machine.now()
        machine.press("enter")  # on the focused "OK"
        machine.wait_for_debug("telvdownload->Download_File", timeout=_TIMEOUT)
        seconds = machine.now() - start
        machine.power_off()
        return seconds


def measure(scratch: Path) -> Iterator[Figure]:
    version, _ = next_capsule()  # newer than the running firmware, so that it is offered
    member = random.Random(1402).randbytes(LARGE_MIB * 2**20)
    bare = _bare_download(scratch / "bare", member)
    popup = _download_under_popup(scratch / "popup", version, member)
    yield Figure(f"Bare download of {LARGE_MIB} MiB", bare, "s")
    yield Figure("The same under the progress popup", popup / bare, "bare downloads", goal=1.5)
