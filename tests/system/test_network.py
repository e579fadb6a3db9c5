"""The network client against real servers: dnsmasq for DHCP and DNS and nginx for HTTP, in a
network namespace of their own that a tap device joins to the emulator. Nothing else is reached."""

import os
import random
import re
import subprocess
import time
import zlib
from pathlib import Path

import pytest

from tests.system.rig import DEFAULT_LOADER, application

NETWORK_STACK_VENDOR = "D1405D16-7AFC-4695-BB12-41459D3695A2"
# The board's settings: the resolver and the download server's name.
RESOLVER = "192.168.77.53"
SERVER_NAME = "download.update.example"
GATEWAY, SERVER = "192.168.77.1", "192.168.77.80"
ARCHIVE_PATH, MEMBER = "pub/b810q/B810Q1402.zip", "B810Q1402.CAP"
TAP = "qxtap0"


def run(*command: str) -> None:
    subprocess.run(command, check=True, capture_output=True)


class Peers:
    """The namespace, its tap device and the two servers, started and ended by this test alone."""

    def __init__(self, folder: Path):
        self.folder = folder
        self.namespace = f"qx-net-{os.getpid()}"
        self.processes: list[subprocess.Popen] = []

    def inside(self, *command: str) -> list[str]:
        return ["ip", "netns", "exec", self.namespace, *command]

    def start(self) -> None:
        run("ip", "netns", "add", self.namespace)
        run(*self.inside("ip", "tuntap", "add", "dev", TAP, "mode", "tap"))
        for address in (GATEWAY, RESOLVER, SERVER):
            run(*self.inside("ip", "addr", "add", f"{address}/24", "dev", TAP))
        run(*self.inside("ip", "link", "set", TAP, "up"))
        run(*self.inside("ip", "link", "set", "lo", "up"))
        self.spawn("dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--user=root",
                   f"--interface={TAP}", "--bind-interfaces", "--no-resolv", "--no-hosts",
                   "--dhcp-range=192.168.77.20,192.168.77.40,255.255.255.0,1h",
                   f"--dhcp-option=option:router,{GATEWAY}", f"--address=/{SERVER_NAME}/{SERVER}",
                   f"--dhcp-leasefile={self.folder / 'leases'}", "--log-queries", "--log-dhcp",
                   f"--log-facility={self.folder / 'dnsmasq.log'}")
        (self.folder / "nginx.conf").write_text(
            f"daemon off; master_process off; pid {self.folder}/nginx.pid;\n"
            f"error_log {self.folder}/nginx-error.log;\n"
            "events {}\n"
            f"http {{ access_log {self.folder}/nginx-access.log; default_type application/octet-stream;\n"
            f"  client_body_temp_path {self.folder}/body; proxy_temp_path {self.folder}/proxy;\n"
            f"  fastcgi_temp_path {self.folder}/fastcgi; uwsgi_temp_path {self.folder}/uwsgi;\n"
            f"  scgi_temp_path {self.folder}/scgi;\n"
            f"  server {{ listen {SERVER}:80; root {self.folder}/www; }} }}\n")
        self.spawn("nginx", "-c", str(self.folder / "nginx.conf"), "-p", str(self.folder))

    def spawn(self, *command: str) -> None:
        log = (self.folder / f"{command[0]}.out").open("w")
        self.processes.append(subprocess.Popen(self.inside(*command), stdout=log, stderr=log))

    def stop(self) -> None:
        for process in self.processes:
            process.terminate()
            process.wait()
        subprocess.run(["ip", "netns", "del", self.namespace], capture_output=True)

    def log(self, name: str) -> str:
        path = self.folder / name
        return path.read_text(errors="replace") if path.exists() else ""


@pytest.fixture
def peers(tmp_path):
    peers = Peers(tmp_path)
    try:
        peers.start()
        yield peers
    finally:
        peers.stop()


def publish(folder: Path, image: bytes) -> None:
    """The index names two releases; the newer one is an archive made by zip."""
    archive = folder / "www" / ARCHIVE_PATH
    archive.parent.mkdir(parents=True)
    (folder / MEMBER).write_bytes(image)
    subprocess.run(["zip", "-q", "-9", archive, MEMBER], cwd=folder, check=True)
    (folder / "www" / "pub" / "b810q.idx").write_bytes(
        b"<version>\t1201\r\n<release-date>\t01/02/2019\r\n<path>\t/pub/b810q/B810Q1201.zip\r\n"
        b"<version>\t1402\r\n<release-date>\t23/09/2019\r\n<path>\t/" + ARCHIVE_PATH.encode() + b"\r\n")


def test_the_client_takes_a_lease_resolves_fetches_the_index_and_unpacks_the_archive(
    machine, peers
):
    generator = random.Random(1402)
    # Half noise and half text, so that the archive is compressed but not trivially.
    image = b"".join(generator.randbytes(512) + b"QX firmware " * 43 for _ in range(3000))
    publish(peers.folder, image)
    machine.plant("NetworkStackVar", b"\1" + bytes(7), vendor=NETWORK_STACK_VENDOR)
    machine.plant("Timeout", b"\0\0")
    machine.add_network_card(f"tap,ifname={TAP},script=no,downscript=no")
    machine.launcher = peers.inside()
    usb = machine.add_usb_drive({DEFAULT_LOADER: application("net_fetch")}, size_mib=32)

    started = time.monotonic()
    try:
        log = machine.power_on().wait_for_debug("net: done", timeout=180)
    finally:
        print(peers.log("dnsmasq.log"), peers.log("nginx-access.log"))
    steps = dict(re.findall(r"^net: (\w+) (.*?)\r?$", log, re.MULTILINE))
    assert re.match(r"EFI_SUCCESS 192\.168\.77\.(2\d|3\d|40)$", steps["lease"])
    assert steps["resolved"] == f"EFI_SUCCESS {SERVER}"
    assert steps["index"] == "EFI_SUCCESS 1402 /pub/b810q/B810Q1402.zip"
    assert steps["downloaded"] == f"EFI_SUCCESS {len(image)} {zlib.crc32(image):08x} {MEMBER}"
    assert steps["done"] == "EFI_SUCCESS"
    print(f"{len(image)} bytes in {time.monotonic() - started:.1f} s from power-on")

    machine.power_off()
    assert usb.read(MEMBER) == image
    access = peers.log("nginx-access.log")
    assert "GET /pub/b810q.idx HTTP/1.1\" 200" in access
    assert f"GET /{ARCHIVE_PATH} HTTP/1.1\" 200" in access
