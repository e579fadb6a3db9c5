"""A download through the network client, from real servers in a namespace of their own: how its
time grows with the archive's size, how it compares with the platform shell's `http` command for
the same archive from the same server on the same machine and disk, and how much pool memory it
holds at its most."""

import random
import re
from dataclasses import dataclass
from pathlib import Path
from typing import Iterator

from tests.bench import Figure
from tests.system.rig import Machine, MachineError
from tests.system.rig.network_peers import ARCHIVE_PATH, SERVER, NetworkPeers
from tests.system.rig.platform_shell import SCRIPT, debug_text, shell_image, startup_script

SMALL_MIB = 1.2
LARGE_MIB = 12
# Half-second tries while the shell's DHCP takes its lease.
LEASE_TRIES = 60
SHELL_STARTS, SHELL_FETCHED, SHELL_FAILED = "shell: http\n", "shell: fetched\n", "shell: failed\n"


@dataclass(frozen=True)
class Download:
    seconds: float
    pool_peak: int
    archive_size: int


def _publish(peers: NetworkPeers, mebibytes: float) -> bytes:
    """Noise, which barely compresses, so that the archive is about as large as the member. The
    same size always gives the same member."""
    generator = random.Random(1402)
    peers.publish(generator.randbytes(int(mebibytes * 2**20)))
    return (peers.folder / "www" / ARCHIVE_PATH).read_bytes()


def _client_download(folder: Path, mebibytes: float) -> Download:
    """From the index's arrival to the member unpacked and copied, for an archive of that size."""
    folder.mkdir()
    with NetworkPeers(folder) as peers, Machine() as machine:
        archive = _publish(peers, mebibytes)
        peers.join(machine)
        machine.power_on().wait_for_debug("net: index", timeout=120)
        start = machine.now()
        machine.wait_for_debug("net: downloaded", timeout=600)
        seconds = machine.now() - start
        log = machine.wait_for_debug("net: done", timeout=60)
    pool = re.search(r"^net: pool peak (\d+) live \d+ untracked (\d+)", log, re.MULTILINE)
    if not pool or pool[2] != "0":
        raise MachineError(f"the pool was not measured whole: {pool and pool[0]}")
    return Download(seconds, int(pool[1]), len(archive))


def _shell_script() -> list[str]:
    return [
        "fs0:",
        "ifconfig -s eth0 dhcp",
        f"for %a run (1 {LEASE_TRIES})",
        f"  ping -n 1 {SERVER}",
        "  if %lasterror% == 0 then",
        "    goto leased",
        "  endif",
        "  stall 500000",
        "endfor",
        ":leased",
        *debug_text(SHELL_STARTS),
        f"http http://{SERVER}/{ARCHIVE_PATH}",
        "if %lasterror% == 0 then",
        *debug_text(SHELL_FETCHED),
        "else",
        *debug_text(SHELL_FAILED),
        "endif",
        "reset -s",
    ]


def _shell_download_seconds(folder: Path, mebibytes: float) -> float:
    """The platform's shell takes its own lease and then downloads the same archive with `http`,
    into the root of the drive that it was started from."""
    folder.mkdir()
    with NetworkPeers(folder) as peers, Machine() as machine:
        archive = _publish(peers, mebibytes)
        files = {SCRIPT: startup_script(_shell_script())}
        usb = peers.join(machine, files=files, loader=shell_image(machine.rom))
        machine.power_on().wait_for_debug(SHELL_STARTS, timeout=120)
        start = machine.now()
        machine.wait_for(
            lambda: SHELL_FETCHED in machine.debug_log or SHELL_FAILED in machine.debug_log,
            "the shell's download",
            timeout=600,
        )
        seconds = machine.now() - start
        machine.wait_for_shutdown()
        machine.power_off()
        if usb.read(Path(ARCHIVE_PATH).name) != archive:
            raise MachineError(f"the shell's http did not fetch the archive: {machine.debug_log}")
    return seconds


def measure(scratch: Path) -> Iterator[Figure]:
    small = _client_download(scratch / "small", SMALL_MIB)
    large = _client_download(scratch / "large", LARGE_MIB)
    shell = _shell_download_seconds(scratch / "shell", LARGE_MIB)
    yield Figure(f"Download of {SMALL_MIB} MiB", small.seconds, "s")
    unit = f"downloads of {SMALL_MIB} MiB"
    yield Figure(f"Download of {LARGE_MIB} MiB", large.seconds / small.seconds, unit, goal=15)
    yield Figure(f"Shell's http of {LARGE_MIB} MiB", shell, "s")
    unit = "shell http downloads"
    yield Figure(f"Download of {LARGE_MIB} MiB", large.seconds / shell, unit, goal=2)
    yield Figure(
        f"Pool held in the {LARGE_MIB} MiB download",
        large.pool_peak / large.archive_size,
        "archive sizes",
        goal=3,
    )
