"""Reads the statements and questions of a form."""

from tools.forms.declarations import number_bytes
from tools.forms.model import Condition, Item, Option, Store
from tools.forms.texts import FIRST_ID

CONDITIONS = ("disable_if", "suppress_if", "gray_out_if")
CHECKS = ("inconsistent_if", "no_submit_if")

_STATEMENT_KEYS = (*CONDITIONS, "template", "special", "item", "help", "prompt_id", "user_access")
_QUESTION_KEYS = (*_STATEMENT_KEYS, *CHECKS, "name", "id", "callback", "reset_required",
                  "read_only", "refresh", "refresh_group")
_VALUE_KEYS = (*_QUESTION_KEYS, "store", "default", "manufacturing_default", "keep_value")
_KEYS = {
    "group": CONDITIONS,
    "rule": ("is",),
    "subtitle": (*CONDITIONS, "prompt_id", "user_access"),
    "text": (*_STATEMENT_KEYS, "value", "name"),
    "reset_button": (*_STATEMENT_KEYS, "defaults"),
    "submenu": (*_QUESTION_KEYS, "form"),
    "action": (*_QUESTION_KEYS, "configuration"),
    "date": (*_QUESTION_KEYS, "store"),
    "time": (*_QUESTION_KEYS, "store"),
    "password": (*_QUESTION_KEYS, "store", "minimum"),
    "string": (*_VALUE_KEYS, "minimum"),
    "checkbox": _VALUE_KEYS,
    "numeric": (*_VALUE_KEYS, "minimum", "maximum", "step", "display"),
    "one_of": (*_VALUE_KEYS, "options", "range"),
    "ordered_list": (*_VALUE_KEYS, "options"),
}
QUESTIONS = tuple(kind for kind, keys in _KEYS.items() if "callback" in keys)

_USER_ACCESS = {"shown": 1, "grayed": 2, "hidden": 3}
_DISPLAYS = {"signed": 0x00, "decimal": 0x10, "hexadecimal": 0x20}
_DEFAULT_STORES = {"standard": 0, "manufacturing": 1}
_CLOCK_WIDTHS = {"date": 4, "time": 3}
_LONGEST_LIST = 255


class ItemReader:
    def __init__(self, form_set, declarations, variables):
        self._form_set = form_set
        self._texts = form_set.texts
        self._declarations = declarations
        self._number = declarations.number
        self._variables = variables

    def read_list(self, node, key):
        return [self._read(entry) for entry in node.list_of(key)]

    def _read(self, node):
        kinds = [kind for kind in _KEYS if kind in node]
        if len(kinds) != 1:
            raise node.error(f"an item has exactly one of {', '.join(_KEYS)}")
        kind = kinds[0]
        node.allow(kind, *_KEYS[kind])
        item = Item(kind, node, _conditions(node))
        if kind == "group":
            item.children = self.read_list(node, kind)
        elif kind != "rule":
            self._read_statement(node, item)
            if kind in QUESTIONS:
                self._read_question(node, item)
            getattr(self, f"_read_{kind}")(node, item)
            self._apply_defaults(node, item)
        return item

    def _read_statement(self, node, item):
        prompt = node[item.kind].text()
        fixed_id = self._number(node["prompt_id"]) if "prompt_id" in node else None
        if fixed_id is not None and fixed_id < FIRST_ID:
            raise node["prompt_id"].error(f"string ids start at {FIRST_ID}")
        if self._texts.by_id.get(fixed_id, prompt) != prompt:
            raise node["prompt_id"].error(f"string id {fixed_id} is taken by another text")
        item.prompt = self._texts.add(prompt, string_id=fixed_id)
        if item.kind != "subtitle":
            item.help = self._texts.add(node["help"].text() if "help" in node else "")
        if "user_access" in node:
            item.user_access = node["user_access"].choice(_USER_ACCESS)

    def _read_question(self, node, item):
        item.callback = node.flag("callback")
        item.reset_required = node.flag("reset_required")
        item.read_only = node.flag("read_only")
        item.keeps_value = node.flag("keep_value")
        if "id" in node:
            item.id = self._number(node["id"])
        if "refresh" in node:
            item.refresh = self._number(node["refresh"], size=1)
        if "refresh_group" in node:
            item.refresh_group = self._declarations.guid(node["refresh_group"])
        for kind in filter(node.__contains__, CHECKS):
            node[kind].allow("when", "message")
            message = self._texts.add(node[kind]["message"].text())
            item.checks.append(Condition(kind, node[kind]["when"], message))

    def _read_store(self, node, item, fits, wanted):
        item.store = self._variables.store(node["store"].text(), node["store"])
        if not fits(item.store.type):
            raise node["store"].error(f"the store of a {item.kind} is {wanted}")
        if item.store.variable.access == "name_value":
            item.name_id = self._texts.add(item.store.variable.name, translatable=False)
        return item.store.type

    def _read_subtitle(self, node, item):
        pass

    def _read_text(self, node, item):
        value = node["value"].text() if "value" in node else ""
        item.second_text = self._texts.add(value, own="name" in node)
        if "name" in node:
            self._form_set.define(node["name"], "Text", "EFI_STRING_ID", item.second_text)

    def _read_reset_button(self, node, item):
        item.id = node["defaults"].choice(_DEFAULT_STORES) if "defaults" in node else 0

    def _read_submenu(self, node, item):
        item.target = node.get("form")

    def _read_action(self, node, item):
        if "configuration" in node:
            item.second_text = self._texts.add(node["configuration"].text(), translatable=False)

    def _read_date(self, node, item):
        if "store" in node:
            width = _CLOCK_WIDTHS[item.kind]
            self._read_store(node, item, lambda t: t.size == width, f"{width} bytes long")

    _read_time = _read_date

    def _read_string(self, node, item):
        stored = self._read_store(node, item, _is_wide_text, "an array of up to 255 char16_t")
        item.maximum = stored.count
        item.minimum = self._number(node["minimum"], size=1) if "minimum" in node else 0
        if "default" in node:
            item.second_text = self._texts.add(node["default"].text(), translatable=False)

    def _read_password(self, node, item):
        self._read_string(node, item)
        item.keeps_value = True

    def _read_checkbox(self, node, item):
        self._read_store(node, item, lambda t: t.is_number and t.size == 1, "one byte")

    def _read_numeric(self, node, item):
        stored = self._read_store(node, item, lambda t: t.is_number, "a number")
        limits = {"minimum": 0, "maximum": (1 << 8 * stored.size) - 1, "step": 1}
        for key, usual in limits.items():
            setattr(item, key, self._number(node[key], stored) if key in node else usual)
        if item.minimum > item.maximum:
            raise node.error("the minimum is above the maximum")
        item.display = node["display"].choice(_DISPLAYS) if "display" in node else _DISPLAYS["decimal"]

    def _read_one_of(self, node, item):
        if "template" in node:
            # Whatever the variable's type, setup has each copy edit one 16-bit entry of it.
            variable = self._variables.store(node["store"].text(), node["store"]).variable
            item.store = Store(variable, 0, self._declarations.types["uint16_t"])
        else:
            self._read_store(node, item, lambda t: t.is_number, "a number")
        item.options = self._read_options(node, item.store.type)

    def _read_ordered_list(self, node, item):
        stored = self._read_store(node, item, _is_number_list, "an array of up to 255 numbers")
        item.maximum = stored.count
        item.options = self._read_options(node, stored.element)

    def _read_options(self, node, stored):
        given = node.get("options")
        if given is None:
            options = []
        elif given.is_list():
            options = [self._read_long_option(entry, stored) for entry in node.list_of("options")]
        else:
            options = [Option(self._texts.add(label.text()), self._number(value, stored))
                       for label, value in given.pairs()]
        if "range" in node:
            options += self._read_range(node["range"], stored)
        if not options or len({option.value for option in options}) < len(options):
            raise node.error("the options are missing, or two have the same value")
        return options

    def _read_long_option(self, node, stored):
        node.allow("label", "value", "suppress_if", "name")
        label = self._texts.add(node["label"].text(), own="name" in node)
        if "name" in node:
            self._form_set.define(node["name"], "Text", "EFI_STRING_ID", label)
        return Option(label, self._number(node["value"], stored), _conditions(node))

    def _read_range(self, node, stored):
        node.allow("from", "to", "step", "label", "divisor")
        first, last = (self._number(node[key], stored) for key in ("from", "to"))
        step, divisor = (self._number(node[key]) if key in node else 1 for key in ("step", "divisor"))
        pattern = node["label"].text() if "label" in node else "{}"
        try:
            labels = {value: pattern.format(value if divisor == 1 else value / divisor)
                      for value in range(first, last + 1, step)}
        except (ValueError, LookupError, ZeroDivisionError) as error:
            raise node.error(f"bad range: {error}") from None
        return [Option(self._texts.add(label, translatable=False), value)
                for value, label in labels.items()]

    def _apply_defaults(self, node, item):
        if "default" not in node:
            if "manufacturing_default" in node:
                raise node.error('"default" is missing')
            return
        item.standard = self._default_value(node["default"], item)
        item.manufacturing = self._default_value(node.get("manufacturing_default") or node["default"], item)
        variable = item.store.variable
        if variable.standard is not None:
            place = slice(item.store.offset, item.store.offset + item.store.type.size)
            variable.standard[place] = item.standard
            variable.manufacturing[place] = item.manufacturing

    def _default_value(self, node, item):
        stored = item.store.type
        if stored.is_number:
            allowed = {
                "checkbox": (0, 1),
                "numeric": range(item.minimum, item.maximum + 1),
                "one_of": [option.value for option in item.options],
            }[item.kind]
            if self._number(node, stored) not in allowed:
                raise node.error(f"{node.text()} is not a value that the question allows")
            return number_bytes(self._number(node, stored), stored.size)
        return self._declarations.encode(node, stored)


def _conditions(node):
    return [Condition(kind, node[kind]) for kind in CONDITIONS if kind in node]


def _is_number_list(stored):
    return stored.element is not None and stored.element.is_number and stored.count <= _LONGEST_LIST


def _is_wide_text(stored):
    return _is_number_list(stored) and stored.element.name == "char16_t"
