"""Real servers for the network client: dnsmasq for DHCP and DNS and nginx for HTTP, in a network
namespace of their own that a tap device joins to the emulator. Nothing else can be reached."""

import os
import subprocess
from pathlib import Path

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


def _run(*command: str) -> None:
    subprocess.run(command, check=True, capture_output=True)


class NetworkPeers:
    """The namespace, its tap device and the two servers, started and ended here alone."""

    def __init__(self, folder: Path):
        self.folder = folder
        self.namespace = f"qx-net-{os.getpid()}"
        self.processes: list[subprocess.Popen] = []

    def __enter__(self) -> "NetworkPeers":
        try:
            self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_) -> None:
        for process in self.processes:
            process.terminate()
            process.wait()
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

    def join(self, machine: Machine) -> FatVolume:
        """Cables the machine to the namespace, and gives it a drive that boots the fetching app."""
        machine.plant("NetworkStackVar", b"\1" + bytes(7), vendor=NETWORK_STACK_VENDOR)
        machine.plant("Timeout", b"\0\0")
        machine.add_network_card(f"tap,ifname={TAP},script=no,downscript=no")
        machine.launcher = self.inside()
        return machine.add_usb_drive({DEFAULT_LOADER: application("net_fetch")}, size_mib=64)

    def _start(self) -> None:
        _run("ip", "netns", "add", self.namespace)
        _run(*self.inside("ip", "tuntap", "add", "dev", TAP, "mode", "tap"))
        for address in (GATEWAY, RESOLVER, SERVER):
            _run(*self.inside("ip", "addr", "add", f"{address}/24", "dev", TAP))
        _run(*self.inside("ip", "link", "set", TAP, "up"))
        self._spawn(
            "dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--user=root",
            f"--interface={TAP}", "--bind-interfaces", "--no-resolv", "--no-hosts",
            f"--dhcp-range={LEASES[0]},{LEASES[1]},255.255.255.0,1h",
            f"--dhcp-option=option:router,{GATEWAY}", f"--address=/{SERVER_NAME}/{SERVER}",
            f"--dhcp-leasefile={self.folder / 'leases'}", "--log-queries", "--log-dhcp",
            f"--log-facility={self.folder / 'dnsmasq.log'}",
        )  # fmt: skip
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
            f"  server {{ listen {SERVER}:80; root {folder}/www; }}\n"
            "}\n"
        )
        self._spawn("nginx", "-c", str(folder / "nginx.conf"), "-p", str(folder))

    def _spawn(self, *command: str) -> None:
        with (self.folder / f"{command[0]}.out").open("w") as log:
            self.processes.append(subprocess.Popen(self.inside(*command), stdout=log, stderr=log))
