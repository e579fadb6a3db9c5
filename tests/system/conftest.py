"""Gives each test a machine of its own, and keeps what a failed test's machine showed."""

import re
import shutil

import pytest

from tests.system.rig import BUILD, Machine

FAILURES = BUILD / "test-failures"

_failed = pytest.StashKey[bool]()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item):
    report = (yield).get_result()
    if report.failed:
        item.stash[_failed] = True


@pytest.fixture
def machine(request):
    """A machine with a fresh copy of the ROM, not yet switched on: the one that a test's mark
    `rom` names, or the default."""
    evidence = FAILURES / re.sub(r"[^\w.-]+", "_", request.node.name)
    shutil.rmtree(evidence, ignore_errors=True)
    rom = request.node.get_closest_marker("rom")
    with Machine(*rom.args) if rom else Machine() as machine:
        yield machine
        if request.node.stash.get(_failed, False):
            machine.save_evidence(evidence)
            print(f"The last screen and the logs are in {evidence}")
        elif machine.is_on:
            machine.check_health()
