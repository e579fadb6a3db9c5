"""Everything that is made of a formset, and the C++ files that carry it."""

from dataclasses import dataclass

import polib

from tools import hii_strings
from tools.forms import blob, defaults, ifr

_BYTES_PER_LINE = 32


@dataclass
class Images:
    package_list: bytes
    setup_data: bytes
    std_defaults: bytes
    mfg_defaults: bytes


def make_images(form_set, translations):
    """`translations` is the folder of the .po files."""
    package = ifr.forms_package(form_set)
    sources = {number: (None, text) for number, text in form_set.texts.by_id.items()}
    strings = hii_strings.translated_packages(translations, sources)
    created = _created_variables(form_set)
    return Images(
        hii_strings.package_list(str(form_set.guid), [package, *strings]),
        blob.setup_data(form_set, package),
        defaults.store_image([(v.name, v.guid, bytes(v.standard)) for v in created]),
        defaults.store_image([(v.name, v.guid, bytes(v.manufacturing)) for v in created]))


def template(form_set):
    """The gettext template from which translators start."""
    catalogue = polib.POFile(wrapwidth=100)
    catalogue.metadata = {"Content-Type": "text/plain; charset=UTF-8"}
    catalogue.extend(polib.POEntry(msgid=text) for text in form_set.texts.translatable)
    return str(catalogue)


def header(form_set, name):
    constants = "".join(f"inline constexpr {cpp_type} {constant} = {value};\n"
                        for constant, (cpp_type, value) in form_set.names.items())
    return f"""// Made by the forms compiler from {form_set.inputs[0].name}.
#pragma once

#include "runtime/compiled_forms.h"
#include "uefi/hii.h"

namespace qx::{name} {{

extern const CompiledForms kForms;

inline constexpr EFI_GUID kFormSetGuid = {_guid(form_set.guid)};
{constants}
}}  // namespace qx::{name}
"""


def source(form_set, name, images):
    arrays = "".join(f"constexpr std::array<uint8_t, {len(data)}> {array} = {{\n{_bytes(data)}}};\n\n"
                     for array, data in vars(images).items())
    created = _created_variables(form_set)
    rows = "".join(f'    CreatedVariable{{{{u"{v.name}", {_guid(v.guid)}}}, {v.attributes}}},\n'
                   for v in created)
    return f"""// Made by the forms compiler from {form_set.inputs[0].name}.
#include "{name}.h"

#include <array>

namespace qx::{name} {{
namespace {{

{arrays}constexpr std::array<CreatedVariable, {len(created)}> variables = {{
{rows}}};

}}  // namespace

constinit const CompiledForms kForms{{
    {", ".join(vars(images))}, variables, "{";".join(hii_strings.LANGUAGES)}"}};

}}  // namespace qx::{name}
"""


def _created_variables(form_set):
    return [variable for variable in form_set.variables if variable.standard is not None]


def _guid(guid):
    return f'"{str(guid).upper()}"_guid'


def _bytes(data):
    lines = (data[start:start + _BYTES_PER_LINE] for start in range(0, len(data), _BYTES_PER_LINE))
    return "".join(",".join(map(str, line)) + ",\n" for line in lines)
