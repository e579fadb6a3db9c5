"""The network client's PPPoE link, run by a loader, against a concentrator of ours in a network
namespace of its own that a tap device joins to the emulator."""

import json
import re
import subprocess
import sys
import time
import zlib
from pathlib import Path

import pytest

from tests.system.rig import DEFAULT_LOADER, application
from tests.system.rig.namespace import NetworkNamespace, needs_network_namespace
from tests.system.rig.network_peers import (
    ARCHIVE_PATH,
    INDEX_PATH,
    MEMBER,
    NetworkPeers,
    firmware_image,
)

ROOT = Path(__file__).resolve().parents[2]
INTERFACE, TUN = "qxppp0", "qxtun0"
# The servers behind the concentrator: the resolver that the session names, and the web server.
RESOLVER, WEB_SERVER = "10.64.0.53", "10.64.0.80"
NAME, PASSWORD = "qx-user@example.net", "correct horse 7"

pytestmark = needs_network_namespace


class Concentrator:
    def __init__(self, folder: Path):
        self.namespace = NetworkNamespace()
        self.events_file = folder / "concentrator.jsonl"
        self.process: subprocess.Popen | None = None

    def start(self, *options: str) -> None:
        self.process = self.namespace.start(
            sys.executable, "-m", "tests.system.rig.pppoe_peer", "--interface", INTERFACE,
            "--events", str(self.events_file), "--account", f"{NAME}:{PASSWORD}", *options,
            cwd=ROOT,
        )  # fmt: skip

    def serve_behind(self, folder: Path) -> NetworkPeers:
        """Servers of its namespace at the addresses that the session names: the resolver and
        the web server, on the loopback device, which the tun device routes to."""
        self.namespace.run("ip", "link", "set", "lo", "up")
        for address in (RESOLVER, WEB_SERVER):
            self.namespace.run("ip", "addr", "add", f"{address}/32", "dev", "lo")
        return NetworkPeers(folder, namespace=self.namespace)

    def events(self) -> list[str]:
        if not self.events_file.exists():
            return []
        return [json.loads(line)["event"] for line in self.events_file.read_text().splitlines()]

    def wait_for(self, event: str, count: int = 1, timeout: float = 10) -> list[str]:
        """The events once the concentrator has recorded this one `count` times, which it may do
        after the loader has finished."""
        deadline = time.monotonic() + timeout
        while self.events().count(event) < count:
            assert time.monotonic() < deadline, f"no {event} among {self.events()}"
            time.sleep(0.05)
        return self.events()

    def events_with_times(self) -> list[tuple[str, float]]:
        lines = self.events_file.read_text().splitlines()
        return [(event["event"], event["at"]) for event in map(json.loads, lines)]

    def close(self) -> None:
        if self.process:
            self.process.terminate()
            self.process.wait()
        self.namespace.close()


@pytest.fixture
def concentrator(machine):
    peer = Concentrator(machine.folder)
    machine.launcher = peer.namespace.inside()
    machine.add_network_card(f"tap,ifname={INTERFACE},script=no,downscript=no")
    yield peer
    # The emulator keeps the namespace until the machine's own fixture switches it off.
    peer.close()


def run_link(machine, password: str = PASSWORD) -> str:
    account = f"{NAME}\n{password}\n".encode()
    machine.add_usb_drive({DEFAULT_LOADER: application("pppoe_link"), "pppoe-account": account})
    machine.plant("Timeout", b"\0\0")
    return machine.power_on().wait_for_debug("pppoe_link: done", timeout=120)


@pytest.mark.parametrize("auth", ["chap", "pap"])
def test_the_link_comes_up_and_ends_with_padt(machine, concentrator, auth):
    concentrator.start("--auth", auth)
    log = run_link(machine)
    assert "pppoe_link: session EFI_SUCCESS 10.64.0.2 dns 10.64.0.53" in log
    assert "pppoe_link: published 1" in log
    assert "pppoe_link: still published 0" in log
    events = concentrator.wait_for("PADT")
    assert "malformed" not in events
    for step in ["PADI", "PADR", "LCP-opened", "auth-ok", "IPCP-opened", "echo-reply", "PADT"]:
        assert step in events, f"{step} missing from {events}"
    assert PASSWORD not in log


def test_a_wrong_password_ends_in_padt_and_failure(machine, concentrator):
    concentrator.start("--auth", "pap")
    log = run_link(machine, password="not the password")
    assert re.search(r"pppoe_link: session EFI_INVALID_PARAMETER", log)
    events = concentrator.wait_for("PADT")
    assert "auth-failed" in events and "PADT" in events
    assert "malformed" not in events


def test_without_a_concentrator_six_padis_are_sent(machine, concentrator):
    concentrator.start("--silent")
    log = run_link(machine)
    assert "pppoe_link: discovery EFI_UNSUPPORTED" in log
    assert concentrator.wait_for("PADI", count=6).count("PADI") == 6


def test_a_concentrator_that_vanishes_after_discovery_ends_the_session_in_time(
    machine, concentrator
):
    concentrator.start("--vanish")
    log = run_link(machine)
    assert "pppoe_link: discovery EFI_SUCCESS" in log
    assert "pppoe_link: session EFI_TIMEOUT" in log
    concentrator.wait_for("PADT")
    events = concentrator.events_with_times()
    vanished = next(at for event, at in events if event == "vanished")
    padt = next(at for event, at in events if event == "PADT")
    # Each step of the session has ten seconds of the emulator's timer, which a busy host slows.
    assert 9 < padt - vanished < 20


def test_the_download_runs_over_the_session(machine, concentrator, tmp_path):
    """The platform's IP4, UDP4 and TCP4 reach the concentrator's servers through the board's
    carrier, with the session's MTU, and the archive arrives byte for byte."""
    with concentrator.serve_behind(tmp_path) as servers:
        servers.serve_names(WEB_SERVER, f"--listen-address={RESOLVER}")
        servers.serve_files(WEB_SERVER)
        image = firmware_image(3000)
        servers.publish(image)
        account = f"{NAME}\n{PASSWORD}\n".encode()
        usb = servers.join(machine, tap=INTERFACE, files={"pppoe-account": account})
        capture = tmp_path / "session.pcap"
        concentrator.start("--auth", "chap", "--tun", TUN, "--capture", str(capture))
        try:
            log = machine.power_on().wait_for_debug("net: done", timeout=180)
        finally:
            print(servers.log("dnsmasq.log"), servers.log("nginx-access.log"))
        requests = re.findall(r"^GET (\S+) HTTP/1.1 200 ", servers.log("nginx-access.log"),
                              re.MULTILINE)

    steps = dict(re.findall(r"^net: (\w+) (.*?)\r?$", log, re.MULTILINE))
    assert steps["session"] == "EFI_SUCCESS 10.64.0.2"
    assert steps["resolved"] == f"EFI_SUCCESS {WEB_SERVER}"
    assert steps["index"] == f"EFI_SUCCESS 1402 /{ARCHIVE_PATH}"
    assert steps["downloaded"] == f"EFI_SUCCESS {len(image)} {zlib.crc32(image):08x} {MEMBER}"
    assert steps["done"] == "EFI_SUCCESS"
    assert requests == [f"/{INDEX_PATH}", f"/{ARCHIVE_PATH}"]
    machine.power_off()
    assert usb.read(MEMBER) == image
    events = concentrator.events()
    assert "ip-carried" in events and "malformed" not in events
    assert PASSWORD not in log
    # tshark decodes every frame, discovery, LCP, CHAP, IPCP and TCP alike, without a malformed one.
    decoded = subprocess.run(["tshark", "-r", capture, "-T", "fields", "-e", "frame.protocols"],
                             check=True, capture_output=True, text=True).stdout.splitlines()
    assert not [line for line in decoded if "malformed" in line]
    for layer in ("pppoed", "lcp", "chap", "ipcp", "pppoes:ppp:ip:tcp:http"):
        assert any(layer in line for line in decoded), f"no {layer} among the frames"
