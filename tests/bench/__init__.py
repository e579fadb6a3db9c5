"""The speed and size figures, each beside its goal: ./test --bench [name...].

A benchmark is a module bench_<name>.py whose `measure(scratch)` yields Figures; `scratch` is an
empty directory. Timings are ratios of two measurements from the same run, so that they mean the
same on any machine. A figure that misses its goal is marked, and fails nothing.
"""

from dataclasses import dataclass
from pathlib import Path

BUILD = Path(__file__).resolve().parents[2] / "build"


@dataclass(frozen=True)
class Figure:
    name: str
    value: float
    unit: str
    # The most that the value should be; None for a figure that only gives the scale.
    goal: float | None = None

    @property
    def missed(self) -> bool:
        return self.goal is not None and self.value > self.goal
