"""Where a library's source code comes from. Each origin's `fetch` returns the unpacked tree."""

import functools
import hashlib
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

from tools.libraries import cache


class LibraryError(Exception):
    """A failure that one line explains to the user."""


def run(command, failure, cwd=None):
    """Returns the command's output, or raises `failure` with the command's own reason."""
    try:
        result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    except FileNotFoundError:
        raise LibraryError(f"{failure}: {command[0]} is not installed") from None
    if result.returncode != 0:
        lines = result.stderr.strip().splitlines() or [f"{command[0]} failed"]
        reasons = [line for line in lines if line.startswith("E:") or "err" in line.lower()]
        raise LibraryError(f"{failure}: {(reasons or lines)[0]}")
    return result.stdout


@dataclass(frozen=True)
class NpmPackage:
    """A tarball from npm. It is only unpacked: none of its scripts ever runs."""

    name: str
    version: str
    sha256: str

    def fetch(self):
        return cache.ensure(cache.entry_path("sources", self.name, self), self._download)

    def _download(self, directory):
        package = f"{self.name}@{self.version}"
        print(f"Downloading {package}", file=sys.stderr)
        with tempfile.TemporaryDirectory() as scratch:
            run(["npm", "pack", "--ignore-scripts", package], f"cannot download {package}", scratch)
            tarball = next(Path(scratch).glob("*.tgz"))
            if hashlib.sha256(tarball.read_bytes()).hexdigest() != self.sha256:
                raise LibraryError(f"the download of {package} has the wrong SHA-256")
            unpack = ["tar", "-xf", tarball, "--strip-components=1", "--no-same-owner"]
            run(unpack, f"cannot unpack {package}", directory)


@dataclass(frozen=True)
class DebianSource:
    """A Debian source package, with Debian's patches applied."""

    name: str

    def fetch(self):
        return cache.ensure(cache.entry_path("sources", self.name, self), self._download)

    def _download(self, directory):
        print(f"Downloading the source package {self.name}", file=sys.stderr)
        source = ["apt-get", *_index("deb-src").options, "source"]
        source += ["--only-source", "--download-only"]
        failure = f"cannot download the source package {self.name}"
        with tempfile.TemporaryDirectory() as newest, tempfile.TemporaryDirectory() as released:
            try:
                run([*source, self.name], failure, newest)
                download = Path(newest)
            except LibraryError:
                # A mirror may list a security update before it has the files.
                run([*source, f"{self.name}/bookworm"], failure, released)
                download = Path(released)
            directory.rmdir()  # dpkg-source insists on making it.
            unpack = ["dpkg-source", "--no-copy", "-x", next(download.glob("*.dsc")), directory]
            run(unpack, f"cannot unpack {self.name}")


@dataclass(frozen=True)
class DebianFiles:
    """The files of a Debian binary package that match the patterns. Nothing is installed."""

    name: str
    patterns: tuple[str, ...]

    def fetch(self):
        return cache.ensure(cache.entry_path("files", self.name, self), self._extract)

    def _extract(self, directory):
        print(f"Downloading the package {self.name}", file=sys.stderr)
        with tempfile.TemporaryDirectory() as scratch:
            try:
                self._download("", scratch)
            except LibraryError:
                self._download("/bookworm", scratch)  # As for a source package.
            archive = next(Path(scratch).glob("*.deb"))
            run(["dpkg-deb", "--extract", archive, "."], f"cannot unpack {self.name}", scratch)
            for pattern in self.patterns:
                shutil.copy(next(Path(scratch).glob(pattern)), directory)

    def _download(self, release, directory):
        options, package = _index("deb").options, self.name + release
        failure = f"cannot download the package {self.name}"
        record = run(["apt-cache", *options, "show", "--no-all-versions", package], failure)
        # The kernel's package only names the current one.
        if "(meta-package)" in record:
            package = "=".join(re.search(r"^Depends: (\S+) \(= (\S+)\)", record, re.M).groups())
        run(["apt-get", *options, "download", package], failure, directory)


@dataclass(frozen=True)
class InstalledFolder:
    """Source files that a Debian binary package installs."""

    package: str
    path: str

    def fetch(self):
        if not Path(self.path).is_dir():
            raise LibraryError(f"the package {self.package} is not installed")
        return Path(self.path)


def _source_lines(kind):
    query = ["apt-get", "indextargets", "--no-release-info", "--format", "$(REPO_URI) $(RELEASE)"]
    mirrors = run([*query, "Component: main"], "cannot list the Debian mirrors").splitlines()
    suite = re.compile(r" (bookworm|oldstable)(-updates|-security)?$")
    return sorted({f"{kind} {mirror} main\n" for mirror in mirrors if suite.search(mirror)})


class _Index:
    """A private deb or deb-src list for the machine's own mirrors; the system's stays untouched."""

    def __init__(self, kind):
        self._directory = tempfile.TemporaryDirectory()
        state = Path(self._directory.name)
        for folder in ("lists/partial", "cache", "parts"):
            (state / folder).mkdir(parents=True)
        (state / "sources.list").write_text("".join(_source_lines(kind)))
        self.options = [
            f"-oDir::Etc::SourceList={state}/sources.list",
            f"-oDir::Etc::SourceParts={state}/parts",
            f"-oDir::State::Lists={state}/lists",
            f"-oDir::Cache={state}/cache",
            "-oAcquire::Retries=3",
        ]
        # Not judged by its exit status: a third party's repository may be among the mirrors.
        subprocess.run(["apt-get", *self.options, "update"], capture_output=True)
        if not any(state.glob("lists/*_Sources*" if kind == "deb-src" else "lists/*_Packages*")):
            raise LibraryError("cannot download Debian's package index: is the network up?")


_index = functools.cache(_Index)
