"""Reads a description's variables and puts them in the order of the variable table."""

import re
from uuid import UUID

from tools.forms.declarations import Type, record_of
from tools.forms.model import Special, Store, Variable

# The engine gives fixed meanings to the indexes up to 54, so no other driver's varstore may land
# on one of them.
_FIXED_INDEXES = 55
_LONGEST_NAME = 39
_LONGEST_PATHS = 127

_ATTRIBUTES = {"stored": 0x3, "stored_runtime": 0x7, "volatile": 0x2, "volatile_runtime": 0x6}
_ACCESS = {access: access for access in ("efi", "buffer", "name_value")}
_LISTS = {
    "boot_menu_items": 1, "exit_actions": 2, "driver_questions": 3, "languages": 5,
    "legacy_groups": 7, "secure_drives": 8, "added_pages": 14, "health_drivers": 16,
    "health_controllers": 17, "driver_options": 18,
}
_ITEM_LIST = 0x1
_BOOTS_FIRMWARE_FILE = 0x2
_BOOTS_PATH = 0x4
_TELLS_DRIVER = 0x8


class Variables:
    def __init__(self, declarations):
        self._declarations = declarations
        self._by_name = {}
        self._by_index = {}

    def add(self, node):
        node.allow("index", "name", "guid", "type", "fields", "attributes", "access", "varstore_id",
                   "written_back", "cache_only", "special", "create", "defaults")
        variable = self._identify(node)
        variable.attributes = node["attributes"].choice(_ATTRIBUTES) if "attributes" in node else 0x3
        variable.access = node["access"].choice(_ACCESS) if "access" in node else "efi"
        variable.cache_only = node.flag("cache_only")
        variable.written_back = (node.flag("written_back") if "written_back" in node
                                 else not variable.cache_only)
        if "varstore_id" in node:
            variable.varstore_id = self._declarations.number(node["varstore_id"])
        if "special" in node:
            variable.special = _read_special(node["special"])
        if node.flag("create") or "defaults" in node:
            variable.standard = bytearray(self._read_defaults(node, variable.type))
            variable.manufacturing = variable.standard.copy()
        if "index" in node:
            variable.index = self._declarations.number(node["index"])
            if self._by_index.setdefault(variable.index, variable) is not variable:
                raise node["index"].error(f"index {variable.index} is taken")
        if self._by_name.setdefault(variable.name, variable) is not variable:
            raise node.error(f'there is another variable "{variable.name}"')

    def table(self):
        """Every variable at its index. Those without one follow the fixed indexes."""
        size = max([_FIXED_INDEXES - 1, *self._by_index]) + 1
        table = [self._by_index.get(index) or _placeholder(index) for index in range(size)]
        table += [variable for variable in self._by_name.values() if variable.index is None]
        taken = {variable.varstore_id for variable in table}
        free_ids = (number for number in range(1, 0x10000) if number not in taken)
        for index, variable in enumerate(table):
            variable.index = index
            if variable.name in self._by_name and not variable.varstore_id:
                variable.varstore_id = next(free_ids)
        return table

    def __contains__(self, name):
        return name in self._by_name

    def store(self, path, node):
        """The field that a text such as "Airo.fans[0].profile" names."""
        name, rest = re.fullmatch(r"([^.\[]*)(.*)", path, re.DOTALL).groups()
        if name not in self._by_name:
            raise node.error(f'unknown variable "{name}"')
        variable = self._by_name[name]
        try:
            return Store(variable, *variable.type.locate(rest))
        except LookupError as missing:
            raise node.error(f'"{path}" has no part "{missing.args[0]}"') from None

    def _identify(self, node):
        if "fields" in node:
            layout = record_of((name.text(), self._declarations.type(member))
                               for name, member in node["fields"].pairs())
        else:
            layout = self._declarations.type(node["type"])
        name = layout.variable_name if "name" not in node else None
        guid = layout.variable_guid if "guid" not in node else None
        name = name or node["name"].text()
        if len(name) > _LONGEST_NAME or not name.isascii():
            raise node.error(f"a variable's name has at most {_LONGEST_NAME} ASCII characters")
        return Variable(name, guid or self._declarations.guid(node["guid"]), layout)

    def _read_defaults(self, node, layout):
        if "defaults" not in node:
            return bytes(layout.size)
        data = self._declarations.encode(node["defaults"], layout)
        # A variable that is one 8-bit text, such as the language, ends with its terminator.
        return data.rstrip(b"\0") + b"\0" if layout.is_text and layout.element.size == 1 else data


def _placeholder(index):
    return Variable(f"Unused{index}", UUID(int=0), Type(0), written_back=False, cache_only=True)


def _read_special(node):
    node.allow("list", "boots_firmware_file", "boots_paths", "tells_driver")
    kind = node["list"].choice(_LISTS) if "list" in node else 0
    paths = "|".join(path.text() for path in node.list_of("boots_paths"))
    if len(paths) > _LONGEST_PATHS:
        raise node.error(f"the paths have more than {_LONGEST_PATHS} characters")
    flags = ((_ITEM_LIST if kind else 0) | (_BOOTS_PATH if paths else 0)
             | _BOOTS_FIRMWARE_FILE * node.flag("boots_firmware_file")
             | _TELLS_DRIVER * node.flag("tells_driver"))
    return Special(kind, flags, paths)
