"""Debian's GRUB and Linux as files for a disk.

Their packages are unpacked into the cache and never installed: installing them would set up a boot
loader and an initial RAM disk on the developer's own machine.
"""

import shutil
import subprocess
import tempfile
from pathlib import Path

from tools.libraries.sources import DebianFiles

_GRUB = DebianFiles("grub-efi-amd64-bin", ("usr/**/monolithic/grubx64.efi",))
_KERNEL = DebianFiles("linux-image-amd64", ("boot/vmlinuz-*", "lib/modules/**/efivarfs.ko"))
_BUSYBOX = DebianFiles("busybox-static", ("**/bin/busybox",))


def grub() -> Path:
    """It reads EFI/debian/grub.cfg on the volume that it was started from."""
    return _GRUB.fetch() / "grubx64.efi"


def kernel() -> Path:
    return next(_KERNEL.fetch().glob("vmlinuz-*"))


def initial_ram_disk(script: str) -> bytes:
    """Runs the shell script, with sysfs and the EFI variables mounted, and switches off."""
    busybox = _BUSYBOX.fetch() / "busybox"
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        shutil.copy(busybox, root)
        shutil.copy(_KERNEL.fetch() / "efivarfs.ko", root)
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
