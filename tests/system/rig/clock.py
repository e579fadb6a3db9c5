"""Time as a process gets it on a busy host."""

import time
from pathlib import Path


class ProcessClock:
    """Seconds that stand still while the process waits for a free processor."""

    def __init__(self, pid: int):
        self._threads = Path(f"/proc/{pid}/task")
        self._waited = 0.0

    def now(self) -> float:
        for statistics in self._threads.glob("*/schedstat"):
            try:
                nanoseconds = int(statistics.read_text().split()[1])
            except (OSError, IndexError):
                continue  # The thread has just ended.
            self._waited = max(self._waited, nanoseconds / 1e9)
        return time.monotonic() - self._waited
