"""Signed capsules of the ROM under test, as the build's update key signs them."""

import os
from pathlib import Path

from tests.system.rig.machine import BUILD, ROM
from tools import capsule, rom

KEY = Path(os.environ.get("QX_UPDATE_SIGNING_KEY") or BUILD / "development_update_key.pem")


def next_capsule() -> tuple[str, bytes]:
    """The capsule of the ROM's next version, and that version."""
    volume = ROM.read_bytes()[: rom.VOLUME_SIZE]
    _, version, _ = capsule.read_facts(volume)
    version = f"{int(version) + 1:04d}"
    signed = capsule.build_capsule(capsule.with_version(volume, version), capsule.load_key(KEY))
    return version, signed
