"""A screenshot: its pixels, and its text as tesseract reads it."""

import csv
import io
import os
import subprocess
from pathlib import Path
from typing import NamedTuple

import numpy
from PIL import Image, ImageFilter

_ENLARGEMENT = 3
# In pixels: a stroke of a letter is thinner than the first, a rule or frame longer than the second.
_WIDEST_STROKE = 9
_SHORTEST_RULE = 41
# Tesseract's page segmentation modes. Each finds text that the other misses.
_SCATTERED_TEXT, _BLOCK_OF_TEXT = 11, 6
_LOOK_ALIKES = str.maketrans("i10", "llo")


class Box(NamedTuple):
    left: int
    top: int
    right: int
    bottom: int

    @property
    def centre(self) -> tuple[int, int]:
        return (self.left + self.right) // 2, (self.top + self.bottom) // 2


class _Word(NamedTuple):
    text: str
    box: Box


class Screen:
    """Coordinates are always those of the whole screen, in a part of it too."""

    def __init__(self, image: Image.Image, origin: tuple[int, int] = (0, 0)):
        self.image = image
        self._origin = origin
        self._readings: dict[int, list[_Word]] = {}

    def __eq__(self, other) -> bool:
        return isinstance(other, Screen) and self.image == other.image

    def __contains__(self, text: str) -> bool:
        return self.find(text) is not None

    def __repr__(self) -> str:
        return f"<screen that reads {self.text!r}>"

    @property
    def size(self) -> tuple[int, int]:
        return self.image.size

    @property
    def text(self) -> str:
        rows = _rows(self._read(_SCATTERED_TEXT))
        return "\n".join(" ".join(word.text for word in row) for row in rows)

    def save(self, path: Path | str) -> None:
        self.image.save(path)

    def part(self, box: tuple[int, int, int, int]) -> "Screen":
        """The part within (left, top, right, bottom), which is also quicker to read."""
        x, y = self._origin
        left, top, right, bottom = box
        return Screen(self.image.crop((left - x, top - y, right - x, bottom - y)), (left, top))

    def pixel(self, x: int, y: int) -> int:
        """The colour as 0xRRGGBB."""
        channels = self.image.getpixel((x - self._origin[0], y - self._origin[1]))
        return int.from_bytes(bytes(channels), "big")

    def count(self, colour: int, tolerance: int = 0) -> int:
        """How many pixels have the colour 0xRRGGBB."""
        distance = abs(numpy.asarray(self.image, int) - list(colour.to_bytes(3, "big")))
        return int((distance.max(axis=2) <= tolerance).sum())

    def find(self, text: str) -> Box | None:
        """Where the text first stands, whatever its case, spacing and punctuation."""
        return next(iter(self.find_all(text)), None)

    def find_all(self, text: str) -> list[Box]:
        for mode in (_SCATTERED_TEXT, _BLOCK_OF_TEXT):
            words = self._read(mode)
            # A text that wraps is in one piece in tesseract's order, a row of cells in ours.
            by_rows = [word for row in _rows(words) for word in row]
            if boxes := _search(by_rows, text) or _search(words, text):
                return boxes
        return []

    def _read(self, mode: int) -> list[_Word]:
        if mode not in self._readings:
            self._readings[mode] = _recognise(_as_print(self.image), mode, self._origin)
        return self._readings[mode]


def _folded(text: str) -> str:
    return "".join(filter(str.isalnum, text)).lower().translate(_LOOK_ALIKES)


def _search(words: list[_Word], text: str) -> list[Box]:
    """The places of the text, those where it is made of whole words first."""
    wanted = _folded(text)
    if not wanted:
        raise ValueError(f"{text!r} has no letter or digit to look for")
    letters = "".join(_folded(word.text) for word in words)
    owners = [None, *(word for word in words for _ in _folded(word.text)), None]
    whole, partial = [], []
    start = letters.find(wanted)
    while start >= 0:
        before, *found, after = owners[start : start + len(wanted) + 2]
        lefts, tops, rights, bottoms = zip(*(word.box for word in found))
        is_whole = before is not found[0] and after is not found[-1]
        box = Box(min(lefts), min(tops), max(rights), max(bottoms))
        (whole if is_whole else partial).append(box)
        start = letters.find(wanted, start + len(wanted))
    return whole + partial


def _rows(words: list[_Word]) -> list[list[_Word]]:
    rows: list[list[_Word]] = []
    for word in sorted(words, key=lambda word: word.box.centre[1]):
        if not rows or word.box.centre[1] > rows[-1][0].box.centre[1] + _WIDEST_STROKE:
            rows.append([])
        rows[-1].append(word)
    return [sorted(row, key=lambda word: word.box.left) for row in rows]


def _spread(values: numpy.ndarray, pick, width: int, height: int) -> numpy.ndarray:
    """Gives each pixel the minimum or maximum of the odd-sized rectangle around it."""
    for length in (height, width):
        padded = numpy.pad(values, ((length // 2, length // 2), (0, 0)), "edge")
        values = pick.reduce([padded[i : i + len(values)] for i in range(length)]).T
    return values


def _without_light(values: numpy.ndarray, width: int, height: int) -> numpy.ndarray:
    """Removes whatever is lighter than its surroundings and cannot hold the rectangle."""
    return _spread(_spread(values, numpy.minimum, width, height), numpy.maximum, width, height)


def _as_print(image: Image.Image) -> Image.Image:
    """Black letters on white, whatever colours they and the panels behind them have."""
    grey = numpy.asarray(image.convert("L"))
    behind_light = _without_light(grey, _WIDEST_STROKE, _WIDEST_STROKE)
    behind_dark = ~_without_light(~grey, _WIDEST_STROKE, _WIDEST_STROKE)

    # Letters are dark where most of the surroundings are light, as on a focused button.
    light = Image.fromarray(grey > 140).convert("L").filter(ImageFilter.BoxBlur(_WIDEST_STROKE))
    near_light = _spread(numpy.asarray(light) > 165, numpy.maximum, _SHORTEST_RULE, 21)
    ink = numpy.where(near_light & (behind_dark > 140), behind_dark - grey, grey - behind_light)

    rules = numpy.maximum(
        _without_light(ink, _SHORTEST_RULE, 1), _without_light(ink, 1, _SHORTEST_RULE)
    )
    ink = ink - rules
    # Greyed text gets the contrast of any other; faint shades stay faint.
    strongest = numpy.maximum(_spread(ink, numpy.maximum, 15, 15), 64)
    paper = Image.fromarray((255 - ink * 255.0 / strongest).astype(numpy.uint8))
    return paper.resize((paper.width * _ENLARGEMENT, paper.height * _ENLARGEMENT), Image.BICUBIC)


def _recognise(paper: Image.Image, mode: int, origin: tuple[int, int]) -> list[_Word]:
    if paper.getextrema()[0] > 128:
        return []
    picture = io.BytesIO()
    paper.save(picture, "PPM")
    options = ["--psm", str(mode), "--dpi", "300", "-c", "tessedit_do_invert=0"]
    table = subprocess.run(
        ["tesseract", "stdin", "stdout", *options, "tsv"],
        input=picture.getvalue(),
        capture_output=True,
        check=True,
        env={**os.environ, "OMP_THREAD_LIMIT": "1"},
    ).stdout.decode()

    words = []
    for row in csv.DictReader(io.StringIO(table), delimiter="\t", quoting=csv.QUOTE_NONE):
        if text := (row["text"] or "").strip():
            x, y, w, h = (int(row[k]) // _ENLARGEMENT for k in ("left", "top", "width", "height"))
            x, y = x + origin[0], y + origin[1]
            words.append(_Word(text, Box(x, y, x + w, y + h)))
    return words
