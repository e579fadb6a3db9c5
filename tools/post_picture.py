"""Renders an SVG file as a picture for the power-on screen: an 8-bit BMP file on black."""

import argparse
import io
import subprocess
from pathlib import Path

from PIL import Image


def render(source):
    png = subprocess.run(["rsvg-convert", "--background-color=black", source],
                         check=True, stdout=subprocess.PIPE).stdout
    # Flat colours and their smoothed edges lose nothing visible in a palette, at a third the size.
    return Image.open(io.BytesIO(png)).convert("RGB").quantize(dither=Image.Dither.NONE)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", type=Path, required=True)
    parser.add_argument("source", type=Path)
    arguments = parser.parse_args()
    render(arguments.source).save(arguments.output, "BMP")


if __name__ == "__main__":
    main()
