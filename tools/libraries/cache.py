"""The cache that all checkouts share. An entry is either complete or absent."""

import contextlib
import fcntl
import hashlib
import os
import shutil
import sys
from pathlib import Path


def root():
    """$QX_CACHE, or qx-setup in the user's cache directory."""
    user_cache = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache")
    return Path(os.environ.get("QX_CACHE") or user_cache / "qx-setup").resolve()


def entry_path(kind, name, *ingredients):
    """Where the entry made from these ingredients lives; other ingredients give another path."""
    key = hashlib.sha256(repr(ingredients).encode()).hexdigest()[:12]
    return root() / kind / f"{name}-{key}"


@contextlib.contextmanager
def _locked(entry):
    entry.parent.mkdir(parents=True, exist_ok=True)
    with open(entry.with_name(entry.name + ".lock"), "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print(f"Waiting for another build to finish {entry.name}", file=sys.stderr)
            fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def ensure(entry, fill):
    """Returns the entry, after having `fill(directory)` make it if it is missing."""
    if entry.is_dir():
        return entry
    with _locked(entry):
        if not entry.is_dir():
            staging = entry.with_name(entry.name + ".partial")
            shutil.rmtree(staging, ignore_errors=True)  # Left by a build that was killed.
            staging.mkdir()
            try:
                fill(staging)
                staging.rename(entry)
            finally:
                shutil.rmtree(staging, ignore_errors=True)
    return entry
