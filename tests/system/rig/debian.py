"""Debian's GRUB and Linux as files for a disk.

Their packages are unpacked into the cache and never installed: installing them would set up a boot
loader and an initial RAM disk on the developer's own machine.
"""

import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from tools.libraries import cache
from tools.libraries.sources import LibraryError, run


def _download(package: str, suite: str, folder: str) -> None:
    failure = f"cannot download {package}"
    # A package that only stands for the current one of its kind, as the kernel's does, names it.
    record = run(["apt-cache", "show", "--no-all-versions", package + suite], failure)
    if "(meta-package)" in record:
        package = re.search(r"^Depends: (\S+)", record, re.MULTILINE)[1]
    run(["apt-get", "download", package + suite], failure, folder)


def _files_of(package: str, *patterns: str) -> Path:
    """A folder with the package's files that match the patterns."""

    def unpack(folder: Path) -> None:
        with tempfile.TemporaryDirectory() as scratch:
            try:
                _download(package, "", scratch)
            except LibraryError:
                # A mirror may list a security update before it has the files.
                _download(package, "/bookworm", scratch)
            (archive,) = Path(scratch).glob("*.deb")
            run(["dpkg-deb", "--extract", archive, "."], f"cannot unpack {package}", scratch)
            for pattern in patterns:
                shutil.copy(next(Path(scratch).glob(pattern)), folder)

    return cache.ensure(cache.entry_path("guests", package, patterns), unpack)


def _kernel_files() -> Path:
    return _files_of("linux-image-amd64", "boot/vmlinuz-*", "lib/modules/**/efivarfs.ko")


def grub() -> Path:
    """It reads EFI/debian/grub.cfg on the volume that it was started from."""
    return _files_of("grub-efi-amd64-bin", "usr/**/monolithic/grubx64.efi") / "grubx64.efi"


def kernel() -> Path:
    return next(_kernel_files().glob("vmlinuz-*"))


def initial_ram_disk(script: str) -> bytes:
    """Runs the shell script, with sysfs and the EFI variables mounted, and switches off."""
    busybox = _files_of("busybox-static", "**/bin/busybox") / "busybox"
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        shutil.copy(busybox, root)
        shutil.copy(_kernel_files() / "efivarfs.ko", root)
        (root / "init").write_text(
            "#!/busybox sh\n"
            "/busybox mkdir /bin /sys && /busybox --install -s /bin\n"
            "mount -t sysfs sysfs /sys && insmod /efivarfs.ko\n"
            "mount -t efivarfs efivarfs /sys/firmware/efi/efivars\n"
            f"{script}\n"
            "poweroff -f\n"
        )
        (root / "init").chmod(0o755)
        names = "\n".join(path.name for path in root.iterdir()).encode()
        pack = [busybox, "cpio", "-o", "-H", "newc"]
        return subprocess.run(pack, input=names, cwd=root, capture_output=True, check=True).stdout
