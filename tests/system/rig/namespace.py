"""A network namespace of the tests' own, shared with no other process: a small process of ours
holds it open, and each command that belongs inside enters it through nsenter. Root makes a bare
network namespace; any other user makes it inside a user namespace of their own, in which they
are root, and so may add its tap devices and serve its low ports without sudo. The namespace, with
its devices, ends when its last process does, and its holder ends with the tests, killed or not."""

import functools
import os
import shutil
import subprocess

import pytest

# Debian keeps ip, dnsmasq and nginx in the sbin folders, which an ordinary user's PATH leaves out.
_TOOL_PATH = os.pathsep.join([os.environ.get("PATH", os.defpath), "/usr/sbin", "/sbin"])
_READY = "ready"
# Servers started inside end with the process that started them, as the emulator does.
_ENDS_WITH_US = ["setpriv", "--pdeathsig", "KILL"]


class NamespaceError(RuntimeError):
    pass


class NetworkNamespace:
    def __init__(self):
        is_root = os.geteuid() == 0
        own_user = [] if is_root else ["--user", "--map-root-user"]
        # The holder says when the namespace is there, and ends when the pipe to it closes.
        self._holder = subprocess.Popen(
            ["unshare", *own_user, "--net", "--", "sh", "-c", f"echo {_READY}; read line"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        )  # fmt: skip
        if self._holder.stdout.readline().strip() != _READY:
            _, error = self._holder.communicate()
            raise NamespaceError(f"unshare: {error.strip()}")
        # Without --preserve-credentials nsenter would drop its groups, which an ordinary
        # user's namespace forbids; the user is root in it all the same.
        enter_user = [] if is_root else ["--user", "--preserve-credentials"]
        self._enter = ["nsenter", f"--target={self._holder.pid}", "--net", *enter_user, "--"]

    def __enter__(self) -> "NetworkNamespace":
        return self

    def __exit__(self, *_) -> None:
        self.close()

    def close(self) -> None:
        """Lets the holder go. What still runs inside keeps the namespace until it ends."""
        if self._holder.returncode is None:
            self._holder.communicate()

    def inside(self, *command: str) -> list[str]:
        """The command as it runs inside; with none, the prefix that puts another one there."""
        return [*self._enter, *_found(command)]

    def run(self, *command: str) -> None:
        done = subprocess.run(self.inside(*command), capture_output=True, text=True)
        if done.returncode != 0:
            raise NamespaceError(f"{' '.join(command)}: {done.stderr.strip()}")

    def start(self, *command: str, **options) -> subprocess.Popen:
        """A server inside, which the caller ends."""
        return subprocess.Popen(self.inside(*_ENDS_WITH_US, *_found(command)), **options)


def _found(command: tuple[str, ...]) -> list[str]:
    """The command with its program's full path, where the program is a tool of the system's."""
    if not command:
        return []
    return [shutil.which(command[0], path=_TOOL_PATH) or command[0], *command[1:]]


@functools.cache
def unavailable() -> str | None:
    """Why no namespace with a tap device can be made here, or None when one can."""
    try:
        namespace = NetworkNamespace()
    except NamespaceError as error:
        return (
            f"cannot make a network namespace ({error}); an ordinary user needs unprivileged "
            "user namespaces, which kernel.unprivileged_userns_clone=0, "
            "user.max_user_namespaces=0 or AppArmor's restriction of them forbid"
        )
    with namespace:
        try:
            namespace.run("ip", "tuntap", "add", "dev", "qxprobe0", "mode", "tap")
        except NamespaceError as error:
            return (
                f"cannot add a tap device to a network namespace ({error}); "
                "/dev/net/tun must be open to this user"
            )
    return None


# Where neither root nor an ordinary user's namespace is to be had, the tests that need one skip.
needs_network_namespace = pytest.mark.skipif(unavailable() is not None, reason=unavailable() or "")
