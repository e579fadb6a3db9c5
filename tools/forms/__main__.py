"""Compiles a description of forms into <name>.h, <name>.cpp, <name>.blob and <name>.pot."""

import argparse
import sys
from pathlib import Path

from tools.forms import output
from tools.forms.description import read_description
from tools.forms.source import DescriptionError

ROOT = Path(__file__).resolve().parents[2]


def main():
    parser = argparse.ArgumentParser(prog="tools.forms", description=__doc__)
    parser.add_argument("description", type=Path, help="the YAML file; its .po files lie beside it")
    parser.add_argument("--name", required=True, help="of the files and of the C++ namespace")
    parser.add_argument("--output", required=True, type=Path, help="the folder to write to")
    arguments = parser.parse_args()

    try:
        form_set = read_description(arguments.description, ROOT)
        images = output.make_images(form_set, arguments.description.parent)
    except DescriptionError as error:
        sys.exit(str(error))

    arguments.output.mkdir(parents=True, exist_ok=True)
    stem = arguments.output / arguments.name
    stem.with_suffix(".blob").write_bytes(images.setup_data)
    for suffix, text in {
        ".h": output.header(form_set, arguments.name),
        ".cpp": output.source(form_set, arguments.name, images),
        ".pot": output.template(form_set),
        ".d": f"{stem}.cpp: " + " ".join(str(path).replace(" ", r"\ ") for path in form_set.inputs),
    }.items():
        stem.with_suffix(suffix).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
