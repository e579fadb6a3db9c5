"""The compiler's complaints and its translations. The host tests run what it makes."""

import textwrap

import pytest

from tools.forms import output
from tools.forms.description import read_description
from tools.forms.source import DescriptionError

HEADER = """\
enum class Mode : uint8_t { Slow, Fast = 4 };
struct RECORD {
  Mode mode;  // A comment; with a semicolon.
  uint16_t counts[2];
};
"""

DESCRIPTION = """\
formset: {guid: 0E5A1C44-7B20-4D93-8F61-A2C7D3B9E058, title: Test}
headers: [record.h]
variables:
  - {name: V, guid: 0E5A1C44-7B20-4D93-8F61-A2C7D3B9E058, type: RECORD, create: true}
include: [page.yaml]
"""

PAGE = """\
forms:
  - id: 1
    title: Page
    items:
      - {text: First, prompt_id: 900}
"""


def compile_items(folder, items):
    (folder / "record.h").write_text(HEADER)
    (folder / "board.yaml").write_text(DESCRIPTION)
    (folder / "page.yaml").write_text(PAGE + textwrap.indent(items, " " * 6) + "\n")
    return output.make_images(read_description(folder / "board.yaml", folder), folder)


@pytest.mark.parametrize("item, reason", [
    ("- {text: A, colour: red}", 'unknown key "colour"'),
    ("- {text: A, help: B, help: C}", "given twice"),
    ("- {text: A, subtitle: B}", "exactly one of"),
    ("- {text: A, prompt_id: 900}", "taken by another text"),
    ("- {text: A, prompt_id: 1}", "string id"),
    ("- {text: A]", "expected"),
    ("- {checkbox: A}", '"store" is missing'),
    ("- {checkbox: A, store: W.mode}", 'unknown variable "W"'),
    ("- {checkbox: A, store: 'V.counts[2]'}", 'no part "[2]"'),
    ("- {checkbox: A, store: 'V.counts[1]'}", "one byte"),
    ("- {numeric: A, store: V.mode, maximum: 256}", "does not fit"),
    ("- {numeric: A, store: V.mode, minimum: 5, maximum: Fast}", "above the maximum"),
    ("- {one_of: A, store: V.mode, options: {S: Slow}, default: Fast}", "not a value"),
    ("- {one_of: A, store: V.mode, options: {S: Slow, T: 0}}", "same value"),
    ("- {submenu: A, form: Nowhere}", 'no form "Nowhere"'),
    ("- {submenu: A, template: V}", "not a special variable"),
    ("- {text: A, suppress_if: V.mode ==}", "bad expression"),
    ("- {text: A, suppress_if: len(V.mode)}", "cannot be part"),
    ("- {text: A, suppress_if: V.counts == 1}", "not a number"),
    ("- {action: A, name: Same, for_each: 2}", "is taken"),
])
def test_a_mistake_names_its_file_line_and_reason(tmp_path, item, reason):
    with pytest.raises(DescriptionError) as caught:
        compile_items(tmp_path, item)
    assert str(caught.value).startswith(f"{tmp_path / 'page.yaml'}:6: ")
    assert reason in str(caught.value)


def test_defaults_land_at_the_offsets_of_the_header(tmp_path):
    images = compile_items(tmp_path, textwrap.dedent("""\
        - {one_of: A, store: V.mode, options: {S: Slow, F: Fast}, default: Fast}
        - {numeric: B, store: 'V.counts[1]', default: 0x102, manufacturing_default: 3}"""))
    assert b"V\0\x04\0\0\x02\x01" in images.std_defaults
    assert b"V\0\x04\0\0\x03\x00" in images.mfg_defaults


def test_a_text_without_a_translation_stays_english(tmp_path):
    (tmp_path / "de-DE.po").write_text('msgid "First"\nmsgstr "Erstens"\n')
    strings = compile_items(tmp_path, "- text: Second").package_list
    counts = [strings.count(text.encode("utf-16-le")) for text in ("First", "Erstens", "Second")]
    assert counts == [8, 1, 9]
