"""Writes a formset as a standard forms package, noting where each item's opcode lands."""

import struct
from contextlib import ExitStack, contextmanager
from uuid import UUID

from tools.forms.declarations import number_bytes
from tools.forms.opcodes import Op, encode

_FORMS_PACKAGE = 0x02
_PACKAGE_HEADER_SIZE = 4

_CLASS_EXTENSION = UUID("0F0B1735-87A0-4193-B266-538C38AF48CE")
_CLASS, _SUBCLASS = 3, 4
_STANDARD, _MANUFACTURING = 0, 1

_READ_ONLY, _CALLBACK, _RESET_REQUIRED = 0x01, 0x04, 0x10
_STANDARD_OPTION, _MANUFACTURING_OPTION = 0x10, 0x20
_IN_CLOCK = 0x10
_STRING_TYPE, _BUFFER_TYPE = 7, 11
_NO_STORAGE = 0xFFFF


def forms_package(form_set):
    return _Writer(form_set).package()


def _size_code(size):
    return size.bit_length() - 1


class _Writer:
    def __init__(self, form_set):
        self._form_set = form_set
        self._bytes = bytearray(_PACKAGE_HEADER_SIZE)
        self._form = None

    def package(self):
        form_set = self._form_set
        with self._scope(Op.FORM_SET, "16sHHB16s", form_set.guid.bytes_le, form_set.title,
                         form_set.help, 1, form_set.class_guid.bytes_le):
            self._put(Op.GUID, "16sBH", _CLASS_EXTENSION.bytes_le, _CLASS, form_set.form_class)
            self._put(Op.GUID, "16sBH", _CLASS_EXTENSION.bytes_le, _SUBCLASS, form_set.subclass)
            for default_store in (_STANDARD, _MANUFACTURING):
                self._put(Op.DEFAULTSTORE, "HH", 0, default_store)
            for variable in form_set.variables:
                if variable.varstore_id:
                    self._varstore(variable)
            for self._form in form_set.forms:
                with self._scope(Op.FORM, "HH", self._form.id, self._form.title):
                    if self._form.modal:
                        self._put(Op.MODAL_TAG)
                    self._items(self._form.items)
        struct.pack_into("<I", self._bytes, 0, len(self._bytes) | _FORMS_PACKAGE << 24)
        return bytes(self._bytes)

    def _put(self, *opcode, **options):
        self._bytes += encode(*opcode, **options)

    @contextmanager
    def _scope(self, *opcode, **options):
        self._put(*opcode, scope=True, **options)
        yield
        self._put(Op.END)

    @contextmanager
    def _under(self, conditions):
        with ExitStack() as scopes:
            for condition in conditions:
                condition.position = len(self._bytes)
                message = struct.pack("<H", condition.message) if condition.message else b""
                scopes.enter_context(self._scope(Op[condition.kind.upper()], tail=message))
                self._bytes += condition.code
            yield

    def _varstore(self, variable):
        guid, name = variable.guid.bytes_le, variable.name.encode("ascii") + b"\0"
        if variable.access == "name_value":
            self._put(Op.VARSTORE_NAME_VALUE, "H16s", variable.varstore_id, guid)
        elif variable.access == "buffer":
            self._put(Op.VARSTORE, "16sHH", guid, variable.varstore_id, variable.type.size, tail=name)
        else:
            self._put(Op.VARSTORE_EFI, "H16sIH", variable.varstore_id, guid, variable.attributes,
                      variable.type.size, tail=name)

    def _items(self, items):
        for item in items:
            with self._under(item.conditions):
                item.position = len(self._bytes)
                try:
                    getattr(self, f"_write_{item.kind}")(item)
                except OverflowError as error:
                    raise item.source.error(str(error)) from None

    @contextmanager
    def _question(self, op, item, layout="", *fields, tail=b""):
        """What the caller writes comes first in the question's scope."""
        flags = (_READ_ONLY * item.read_only | _CALLBACK * item.callback
                 | _RESET_REQUIRED * item.reset_required)
        varstore, place = 0, _NO_STORAGE
        if item.store:
            varstore, place = item.store.variable.varstore_id, item.name_id or item.store.offset
        with self._scope(op, "HHHHHB" + layout, item.prompt, item.help, item.id, varstore, place,
                         flags, *fields, tail=tail):
            yield
            if item.refresh:
                self._put(Op.REFRESH, "B", item.refresh)
            if item.refresh_group:
                self._put(Op.REFRESH_ID, "16s", item.refresh_group.bytes_le)
            for check in item.checks:
                with self._under([check]):
                    pass

    def _plain_question(self, *question):
        with self._question(*question):
            pass

    def _defaults(self, item, value_type):
        if item.standard:
            self._put(Op.DEFAULT, "HB", _STANDARD, value_type, tail=item.standard)
        if item.manufacturing != item.standard:
            self._put(Op.DEFAULT, "HB", _MANUFACTURING, value_type, tail=item.manufacturing)

    def _options(self, item, size):
        for option in item.options:
            value = number_bytes(option.value, size)
            flags = (_STANDARD_OPTION * (value == item.standard)
                     | _MANUFACTURING_OPTION * (value == item.manufacturing))
            with self._under(option.conditions):
                self._put(Op.ONE_OF_OPTION, "HBB", option.label, flags, _size_code(size), tail=value)

    def _write_group(self, item):
        self._items(item.children)

    def _write_rule(self, item):
        with self._scope(Op.RULE, "B", item.id):
            self._bytes += item.code

    def _write_subtitle(self, item):
        self._put(Op.SUBTITLE, "HHB", item.prompt, item.help, 0)

    def _write_text(self, item):
        self._put(Op.TEXT, "HHH", item.prompt, item.help, item.second_text)

    def _write_reset_button(self, item):
        with self._scope(Op.RESET_BUTTON, "HHH", item.prompt, item.help, item.id):
            pass

    def _write_submenu(self, item):
        self._plain_question(Op.REF, item, "H", (item.target_form or self._form).id)

    def _write_action(self, item):
        self._plain_question(Op.ACTION, item, "H", item.second_text)

    def _write_date(self, item):
        self._plain_question(Op[item.kind.upper()], item, "B", 0 if item.store else _IN_CLOCK)

    _write_time = _write_date

    def _write_password(self, item):
        self._plain_question(Op.PASSWORD, item, "HH", item.minimum, item.maximum)

    def _write_string(self, item):
        with self._question(Op.STRING, item, "BBB", item.minimum, item.maximum, 0):
            if item.standard:
                self._put(Op.DEFAULT, "HBH", _STANDARD, _STRING_TYPE, item.second_text)

    def _write_checkbox(self, item):
        self._plain_question(Op.CHECKBOX, item, "B", any(item.standard) | any(item.manufacturing) << 1)

    def _write_numeric(self, item):
        size = item.store.type.size
        limits = b"".join(number_bytes(n, size) for n in (item.minimum, item.maximum, item.step))
        with self._question(Op.NUMERIC, item, "B", item.display | _size_code(size), tail=limits):
            self._defaults(item, _size_code(size))

    def _write_one_of(self, item):
        size = item.store.type.size
        values = [option.value for option in item.options]
        limits = b"".join(number_bytes(n, size) for n in (min(values), max(values), 0))
        with self._question(Op.ONE_OF, item, "B", _size_code(size), tail=limits):
            self._options(item, size)

    def _write_ordered_list(self, item):
        with self._question(Op.ORDERED_LIST, item, "BB", item.maximum, 0):
            self._options(item, item.store.type.element.size)
            self._defaults(item, _BUFFER_TYPE)
