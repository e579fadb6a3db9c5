"""A download through the network client, from real servers in a namespace of their own: how its
time grows with the archive's size."""

import random
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import Machine
from tests.system.rig.network_peers import NetworkPeers

SMALL_MIB = 1.2
LARGE_MIB = 12


def _download_seconds(folder: Path, mebibytes: float) -> float:
    """From the index's arrival to the member unpacked and copied, for an archive of that size."""
    folder.mkdir()
    generator = random.Random(1402)
    with NetworkPeers(folder) as peers, Machine() as machine:
        # Noise barely compresses, so the archive is about as large as the member.
        peers.publish(generator.randbytes(int(mebibytes * 2**20)))
        peers.join(machine)
        machine.power_on().wait_for_debug("net: index", timeout=120)
        start = machine.now()
        machine.wait_for_debug("net: downloaded", timeout=600)
        return machine.now() - start


def measure(scratch: Path) -> Iterator[Figure]:
    small = _download_seconds(scratch / "small", SMALL_MIB)
    large = _download_seconds(scratch / "large", LARGE_MIB)
    yield Figure(f"Download of {SMALL_MIB} MiB", small, "s")
    unit = f"downloads of {SMALL_MIB} MiB"
    yield Figure(f"Download of {LARGE_MIB} MiB", large / small, unit, goal=15)
