"""Real servers for the network client: dnsmasq for DHCP and DNS and nginx for HTTP, in a network
namespace of their own that a tap device joins to the emulator. Nothing else can be reached."""

import os
import random
import subprocess
from pathlib import Path

import pytest

from tests.system.rig.machine import Machine, application
from tools.disk_image import DEFAULT_LOADER, FatVolume

NETWORK_STACK_VENDOR = "D1405D16-7AFC-4695-BB12-41459D3695A2"
# The board's settings: the resolver and the download server's name.
RESOLVER = "192.168.77.53"
SERVER_NAME = "download.update.example"
GATEWAY, SERVER = "192.168.77.1", "192.168.77.80"
LEASES = ("192.168.77.20", "192.168.77.40")
INDEX_PATH = "pub/b810q.idx"
ARCHIVE_PATH, MEMBER = "pub/b810q/B810Q1402.zip", "B810Q1402.CAP"
TAP = "qxtap0"

# Network namespaces and tap devices are made by root alone; as another user these tests are skipped.
needs_root = pytest.mark.skipif(os.geteuid() != 0, reason="needs root for a network namespace")


def firmware_image(blocks: int) -> bytes:
    """Half noise and half text, so that the archive is compressed but not trivially."""
    generator = random.Random(blocks)
    return b"".join(generator.randbytes(512) + b"QX firmware " * 43 for _ in range(blocks))


def _run(*command: str) -> None:
    subprocess.run(command, check=True, capture_output=True)


class NetworkPeers:
    """The namespace, its tap device and the two servers, started and ended here alone. Given a
    namespace that someone else made, it starts nothing until asked (serve_names, serve_files)."""

    def __init__(self, folder: Path, namespace: str | None = None):
        self.folder = folder
        self.owns_namespace = namespace is None
        self.namespace = namespace or f"qx-net-{os.getpid()}"
        self.processes: list[subprocess.Popen] = []

    def __enter__(self) -> "NetworkPeers":
        try:
            if self.owns_namespace:
                self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_) -> None:
        for process in self.processes:
            process.terminate()
            process.wait()
        if self.owns_namespace:
            subprocess.run(["ip", "netns", "del", self.namespace], capture_output=True)

    def inside(self, *command: str) -> list[str]:
        return ["ip", "netns", "exec", self.namespace, *command]

    def log(self, name: str) -> str:
        path = self.folder / name
        return path.read_text(errors="replace") if path.exists() else ""

    def publish(self, image: bytes) -> None:
        """The index names two releases; the newer one is an archive of the image made by zip."""
        archive = self.folder / "www" / ARCHIVE_PATH
        archive.parent.mkdir(parents=True, exist_ok=True)
        archive.unlink(missing_ok=True)
        (self.folder / MEMBER).write_bytes(image)
        subprocess.run(["zip", "-q", "-9", archive, MEMBER], cwd=self.folder, check=True)
        (self.folder / "www" / INDEX_PATH).write_bytes(
            b"<version>\t1201\r\n<release-date>\t01/02/2019\r\n<path>\t/pub/b810q/B810Q1201.zip\r\n"
            b"<version>\t1402\r\n<release-date>\t23/09/2019\r\n<path>\t/"
            + ARCHIVE_PATH.encode()
            + b"\r\n"
        )

    def join(
        self,
        machine: Machine,
        tap: str = TAP,
        files: dict | None = None,
        stack_on: bool = True,
        loader: bytes | Path | None = None,
    ) -> FatVolume:
        """Cables the machine to the namespace, and gives it a drive that boots the fetching app
        (or another loader), with these further files. The network stack's switch is set unless
        `stack_on` is false."""
        if stack_on:
            machine.plant("NetworkStackVar", b"\1" + bytes(7), vendor=NETWORK_STACK_VENDOR)
        machine.plant("Timeout", b"\0\0")
        machine.add_network_card(f"tap,ifname={tap},script=no,downscript=no")
        machine.launcher = self.inside()
        contents = {DEFAULT_LOADER: loader or application("net_fetch"), **(files or {})}
        return machine.add_usb_drive(contents, size_mib=64)

    def _start(self) -> None:
        _run("ip", "netns", "add", self.namespace)
        _run(*self.inside("ip", "tuntap", "add", "dev", TAP, "mode", "tap"))
        for address in (GATEWAY, RESOLVER, SERVER):
            _run(*self.inside("ip", "addr", "add", f"{address}/24", "dev", TAP))
        _run(*self.inside("ip", "link", "set", TAP, "up"))
        self.serve_names(
            SERVER, f"--interface={TAP}",
            f"--dhcp-range={LEASES[0]},{LEASES[1]},255.255.255.0,1h",
            f"--dhcp-option=option:router,{GATEWAY}",
            f"--dhcp-leasefile={self.folder / 'leases'}", "--log-dhcp",
        )  # fmt: skip
        self.serve_files(SERVER)

    def serve_names(self, server: str, *options: str) -> None:
        """dnsmasq, which names the download server; the options say where it listens."""
        self._spawn(
            "dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--user=root", "--bind-interfaces",
            "--no-resolv", "--no-hosts", f"--address=/{SERVER_NAME}/{server}", "--log-queries",
            f"--log-facility={self.folder / 'dnsmasq.log'}", *options,
        )  # fmt: skip

    def serve_files(self, address: str) -> None:
        """nginx on port 80 of this address, with what publish has put into the web root."""
        folder = self.folder
        (folder / "www").mkdir(exist_ok=True)
        temporary = " ".join(
            f"{kind}_temp_path {folder}/{kind};"
            for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi")
        )
        (folder / "nginx.conf").write_text(
            f"daemon off; master_process off; pid {folder}/nginx.pid;\n"
            f"error_log {folder}/nginx-error.log;\n"
            "events {}\n"
            "http {\n"
            "  log_format timed '$request $status $body_bytes_sent $request_time';\n"
            f"  access_log {folder}/nginx-access.log timed;\n"
            f"  default_type application/octet-stream; {temporary}\n"
            f"  server {{ listen {address}:80; root {folder}/www; }}\n"
            "}\n"
        )
        self._spawn("nginx", "-c", str(folder / "nginx.conf"), "-p", str(folder))

    def _spawn(self, *command: str) -> None:
        with (self.folder / f"{command[0]}.out").open("w") as log:
            self.processes.append(subprocess.Popen(self.inside(*command), stdout=log, stderr=log))
