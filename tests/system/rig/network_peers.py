"""Real servers for the network client: dnsmasq for DHCP and DNS and nginx for HTTP, in a network
namespace of their own that a tap device joins to the emulator. Nothing else can be reached."""

import random
import subprocess
from pathlib import Path

from tests.system.rig.machine import Machine, application
from tests.system.rig.namespace import NetworkNamespace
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


def firmware_image(blocks: int) -> bytes:
    """Half noise and half text, so that the archive is compressed but not trivially."""
    generator = random.Random(blocks)
    return b"".join(generator.randbytes(512) + b"QX firmware " * 43 for _ in range(blocks))


class NetworkPeers:
    """The namespace, its tap device and the two servers, started and ended here alone. Given a
    namespace that someone else made, it starts nothing until asked (serve_names, serve_files)."""

    def __init__(self, folder: Path, namespace: NetworkNamespace | None = None):
        self.folder = folder
        self.owns_namespace = namespace is None
        self.namespace = namespace
        self.processes: list[subprocess.Popen] = []

    def __enter__(self) -> "NetworkPeers":
        try:
            if self.owns_namespace:
                self.namespace = NetworkNamespace()
                self._start()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_) -> None:
        for process in self.processes:
            process.terminate()
            process.wait()
        if self.owns_namespace and self.namespace:
            self.namespace.close()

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
        machine.launcher = self.namespace.inside()
        contents = {DEFAULT_LOADER: loader or application("net_fetch"), **(files or {})}
        return machine.add_usb_drive(contents, size_mib=64)

    def _start(self) -> None:
        self.namespace.run("ip", "tuntap", "add", "dev", TAP, "mode", "tap")
        for address in (GATEWAY, RESOLVER, SERVER):
            self.namespace.run("ip", "addr", "add", f"{address}/24", "dev", TAP)
        self.namespace.run("ip", "link", "set", TAP, "up")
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
        # Run as root, a user namespace's too, nginx gives its temporary folders to the user that
        # it names, and root is the only one that such a namespace is sure to know.
        (folder / "nginx.conf").write_text(
            f"daemon off; master_process off; user root root; pid {folder}/nginx.pid;\n"
            f"error_log {folder}/nginx-error.log;\n"
            "events {}\n"
            "http {\n"
            "  log_format timed '$request $status $body_bytes_sent $request_time';\n"
            f"  access_log {folder}/nginx-access.log timed;\n"
            f"  default_type application/octet-stream; {temporary}\n"
            f"  server {{ listen {address}:80; root {folder}/www; }}\n"
            "}\n"
        )
        # -e: the log of the start, before the configuration names its own.
        error_log, configuration = folder / "nginx-error.log", folder / "nginx.conf"
        self._spawn("nginx", "-e", str(error_log), "-c", str(configuration), "-p", str(folder))

    def _spawn(self, *command: str) -> None:
        with (self.folder / f"{command[0]}.out").open("w") as log:
            self.processes.append(self.namespace.start(*command, stdout=log, stderr=log))
