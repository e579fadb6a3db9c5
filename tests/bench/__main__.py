"""Runs the benchmarks one after another, so that none slows another, and prints one table."""

import argparse
import importlib
import sys
import tempfile
from pathlib import Path

from tests.bench import Figure


def _benchmark_names() -> list[str]:
    names = [path.stem.removeprefix("bench_") for path in Path(__file__).parent.glob("bench_*.py")]
    return sorted(names, key=lambda name: (name != "size", name))


def _measure(name: str, failures: list[str]) -> list[Figure]:
    """The benchmark's figures; one that fails is named below the table, and the others still run."""
    print(f"Measuring {name}", file=sys.stderr)
    try:
        with tempfile.TemporaryDirectory() as scratch:
            return list(importlib.import_module(f"tests.bench.bench_{name}").measure(Path(scratch)))
    except Exception as error:
        failures.append(f"{name}: not measured: {type(error).__name__}: {error}")
        return []


def _number(value: float) -> str:
    return f"{value:,.0f}" if value >= 100 else f"{value:.3g}"


def _table(figures: list[Figure]) -> str:
    rows = [("figure", "measured", "at most", "unit", "")]
    for figure in figures:
        goal = "" if figure.goal is None else _number(figure.goal)
        verdict = goal and ("MISSED" if figure.missed else "met")
        rows.append((figure.name, _number(figure.value), goal, figure.unit, verdict))
    widths = [max(map(len, column)) for column in zip(*rows)]
    layout = "  ".join(f"{{:{side}{width or 1}}}" for side, width in zip("<>><<", widths))
    return "\n".join(layout.format(*row).rstrip() for row in rows)


def main() -> None:
    known = _benchmark_names()
    parser = argparse.ArgumentParser(prog="./test --bench", description=__doc__)
    parser.add_argument("names", nargs="*", help=f"some of: {', '.join(known)}")
    names = parser.parse_args().names or known
    if unknown := set(names).difference(known):
        parser.error(f"there is no benchmark {', '.join(sorted(unknown))}")
    failures: list[str] = []
    print(_table([figure for name in names for figure in _measure(name, failures)]))
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
