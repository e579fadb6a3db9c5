"""Writes the setup-data blob. core/setup_data/blob_format.h describes its records."""

import struct

from tools.forms.model import walk

_HEADER = struct.Struct("<20s16s8I")
_PAGE = struct.Struct("<8xHH2xHHHI4xI")
_CONTROL = struct.Struct("<8xIH6xHHH2xIH2xH2xQqHHH2x")
_VARIABLE = struct.Struct("<16s80sIIIH10xH6x")
_FORM_SET = struct.Struct("<16sHH")
_SPECIAL = struct.Struct("<16s256sII")
_SIGNATURE = b"QX setup data 1"
_SCREEN_RECORD = bytes(16)
_CONTROL_ALIGNMENT = 8

_CONTROL_TYPES = {
    "submenu": 1, "text": 3, "date": 4, "time": 5, "one_of": 6, "subtitle": 8, "inconsistent_if": 9,
    "checkbox": 10, "numeric": 11, "password": 13, "ordered_list": 15, "string": 19,
    "no_submit_if": 22, "action": 27, "reset_button": 28, "rule": 29,
}
_ACCESS_FLAGS = {"buffer": 0, "efi": 0x1000, "name_value": 0x2000}
_NOT_WRITTEN_BACK, _CACHE_ONLY = 0x2, 0x4
_HIDDEN, _MODAL = 0x01, 0x10
_VALID, _RESET_REQUIRED, _READ_ONLY, _CALLBACK, _NO_PLAIN_DEFAULT = 0x1, 0x8, 0x10, 0x20, 0x40
_HAS_REFRESH_ID = 0x10000

_NO_PAGE = 0xFFFF
_TICKS_PER_SECOND = 5
_RULE_EXPRESSION = 3  # From the opcode's start.

# The driver makes a package of its own for the root page's links; this is where the first lies.
_FIRST_ROOT_LINK = 27


def setup_data(form_set, package):
    """`package` is the formset's forms package, whose making gave the items their positions."""
    first = form_set.forms[0]
    root_link = _control("submenu", 0, target=first.key, prompt=form_set.title, help=form_set.help,
                         position=_FIRST_ROOT_LINK)
    region = bytearray()
    pages = [_page(region, [root_link])]
    for form in form_set.forms:
        flags = _HIDDEN * form.hidden | _MODAL * form.modal
        pages.append(_page(region, _controls(form), 1, form.id, form.title, form.key,
                           form.parent_key, flags))

    rows = [bytes(_FORM_SET.size),
            _FORM_SET.pack(form_set.guid.bytes_le, form_set.form_class, form_set.subclass)]
    tables = [
        _SCREEN_RECORD,
        _list(pages, start=_HEADER.size + len(_SCREEN_RECORD)),
        region,
        _list([_variable(variable) for variable in form_set.variables]),
        struct.pack("<I4x", len(package)),
        _list([_special(variable) for variable in form_set.variables if variable.special]),
        _list(rows),
    ]
    *offsets, size = _offsets(tables, _HEADER.size)
    return _HEADER.pack(_SIGNATURE, form_set.guid.bytes_le, size, *offsets) + b"".join(tables)


def _offsets(records, start):
    """Where each record starts, and where the last one ends."""
    offsets = [start]
    for record in records:
        offsets.append(offsets[-1] + len(record))
    return offsets


def _list(records, start=0):
    offsets = _offsets(records, start + 4 * (1 + len(records)))[:-1]
    return struct.pack(f"<I{len(offsets)}I", len(offsets), *offsets) + b"".join(records)


def _page(region, controls, row=0, form_id=0, title=0, key=0, parent_key=0, flags=0):
    """Adds the controls to the region. A page without any still has one slot for an offset."""
    offsets = _offsets(controls, len(region))[:-1] or [0]
    region += b"".join(controls)
    header = _PAGE.pack(row, form_id, title, key, parent_key, flags, len(controls))
    return header + struct.pack(f"<{len(offsets)}I", *offsets)


def _control(kind, page_key, *, variable=0, question=0, target=_NO_PAGE, flags=0, prompt=0, help=0,
             ordinal=0, position=0, condition=0, standard=b"", manufacturing=b""):
    distance = condition - position if condition else 0
    record = _CONTROL.pack(variable, question, _CONTROL_TYPES[kind], page_key, target,
                           flags | _VALID, help, ordinal, position, distance, len(standard),
                           len(standard), prompt) + manufacturing + standard
    return record + bytes(-len(record) % _CONTROL_ALIGNMENT)


def _controls(form):
    controls = []
    for item, conditions in walk(form.items):
        condition = conditions[0].position if conditions else 0
        if item.kind == "rule":
            condition = item.position + _RULE_EXPRESSION
        controls.append(_control(
            item.kind, form.key, variable=item.store.variable.index if item.store else 0,
            question=item.id, target=item.target_form.key if item.target_form else _NO_PAGE,
            flags=_control_flags(item), prompt=item.prompt, help=item.help,
            ordinal=len(controls) + 1, position=item.position, condition=condition,
            standard=item.standard, manufacturing=item.manufacturing))
        for check in item.checks:
            controls.append(_control(check.kind, form.key, ordinal=len(controls) + 1,
                                     condition=check.position))
    return controls


def _control_flags(item):
    shows_clock = item.kind in ("date", "time") and not item.store
    ticks = min((item.refresh or shows_clock) * _TICKS_PER_SECOND, 0xFF)
    return (item.user_access << 1 | ticks << 8 | _RESET_REQUIRED * item.reset_required
            | _READ_ONLY * item.read_only | _CALLBACK * item.callback
            | _NO_PLAIN_DEFAULT * item.keeps_value | _HAS_REFRESH_ID * bool(item.refresh_group))


def _variable(variable):
    flags = (_ACCESS_FLAGS[variable.access] | _CACHE_ONLY * variable.cache_only
             | _NOT_WRITTEN_BACK * (not variable.written_back))
    return _VARIABLE.pack(variable.guid.bytes_le, variable.name.encode("utf-16-le"),
                          variable.attributes, variable.varstore_id, flags, 0, variable.type.size)


def _special(variable):
    special = variable.special
    return _SPECIAL.pack(variable.guid.bytes_le, special.paths.encode("utf-16-le"), special.flags,
                         special.kind)
