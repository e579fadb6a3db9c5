"""Ties the forms together: question ids, links between forms, and the names in conditions."""

from itertools import count

from tools.forms.expressions import compile_expression
from tools.forms.items import QUESTIONS
from tools.forms.model import Condition, Item, Store, walk
from tools.forms.opcodes import Op, encode

# The driver sends the item of a special row as a question id, so ours stay clear of small numbers.
_FIRST_QUESTION_ID = 0x1000
_TEMPLATE_ITEM = 0xFFFF
_MOST_RULES = 255


class Linker:
    """IFR conditions can only name questions. For a field that a condition reads but no question
    shows, the linker adds an anchor: a question that is never displayed."""

    def __init__(self, form_set, declarations, variables):
        self._form_set = form_set
        self._declarations = declarations
        self._variables = variables
        self._items = [item for form in form_set.forms for item, _ in walk(form.items)]
        self._special_guids = {variable.guid for variable in form_set.variables if variable.special}
        self._forms = {}
        self._named = {}
        self._by_store = {}
        self._anchors = []
        self._rules = {}
        self._free_ids = None
        self._current_form = None

    def link(self, anchor_form):
        self._number_forms()
        self._number_questions()
        self._number_rules()
        for form in self._form_set.forms:
            self._current_form = form
            self._link_submenus(form)
            self._compile(form.items)
        for form in self._form_set.forms[1:]:
            form.parent_key = form.parent_key or self._form_set.forms[0].key
        if self._anchors:
            home = self._find_form(anchor_form) if anchor_form else self._form_set.forms[0]
            never = Condition("suppress_if", code=encode(Op.TRUE))
            home.items.append(Item("group", conditions=[never], children=self._anchors))

    def constant(self, name):
        return self._declarations.numbers.get(name)

    def rule(self, name):
        return self._rules.get(name)

    def is_on_current_form(self, wanted):
        return any(item is wanted for item, _ in walk(self._current_form.items))

    def question(self, name, source):
        if name in self._named:
            return self._named[name]
        store = self._variables.store(name, source)
        if not store.type.is_number:
            raise source.error(f'"{name}" is not a number')
        return self._by_store.get(store) or self._add_anchor(store)

    def is_special(self, question):
        return question.store is not None and question.store.variable.guid in self._special_guids

    def _number_forms(self):
        for key, form in enumerate(self._form_set.forms, start=1):
            form.key = key
            if self._forms.setdefault(form.id, form) is not form:
                raise form.source["id"].error(f"form id {form.id} is taken")
        for form in self._form_set.forms:
            if "name" in form.source:
                self._forms[form.source["name"].text()] = form

    def _number_questions(self):
        questions = [item for item in self._items if item.kind in QUESTIONS]
        taken = {}
        for item in questions:
            if item.id and taken.setdefault(item.id, item) is not item:
                raise item.source["id"].error(f"question id {item.id} is taken")
        self._free_ids = (number for number in count(_FIRST_QUESTION_ID) if number not in taken)
        for item in questions:
            item.id = item.id or next(self._free_ids)
            if "name" in item.source:
                self._form_set.define(item.source["name"], "Question", "EFI_QUESTION_ID", item.id)
                self._named[item.source["name"].text()] = item
            if item.store and item.store.type.is_number and "template" not in item.source:
                self._by_store.setdefault(item.store, item)

    def _number_rules(self):
        rules = [item for item in self._items if item.kind == "rule"]
        for number, rule in enumerate(rules, start=1):
            rule.id = number
            name = rule.source["rule"].text()
            if number > _MOST_RULES or self._rules.setdefault(name, rule) is not rule:
                raise rule.source.error(f'the rule "{name}" exists already, or is one too many')

    def _find_form(self, node):
        form = self._forms.get(node.text())
        if not form and (node.text()[:1].isdigit() or self.constant(node.text())):
            form = self._forms.get(self._declarations.number(node))
        if not form:
            raise node.error(f'there is no form "{node.text()}"')
        return form

    def _link_submenus(self, form):
        """A form's parent is the first of the forms before it that leads to it."""
        for item, _ in walk(form.items):
            if item.target:
                item.target_form = target = self._find_form(item.target)
                if not target.parent_key and form.key < target.key:
                    target.parent_key = form.key

    def _compile(self, items):
        for item in items:
            option_conditions = [c for option in item.options for c in option.conditions]
            for condition in item.conditions + item.checks + option_conditions:
                condition.code = compile_expression(condition.source, self)
            if item.kind == "rule":
                item.code = compile_expression(item.source["is"], self)
            if "template" in item.source or "special" in item.source:
                item.conditions.insert(0, self._special_condition(item.source))
            self._compile(item.children)

    def _special_condition(self, node):
        """The comparison only marks the row: a count never equals one of the items it counts."""
        name = node.get("template") or node["special"]
        variable = self._variables.store(name.text(), name).variable
        if variable.guid not in self._special_guids:
            raise name.error(f'"{variable.name}" is not a special variable')
        value = _TEMPLATE_ITEM if "template" in node else self._declarations.number(node["item"])
        store = Store(variable, 0, self._declarations.types["uint16_t"])
        question = self._by_store.get(store) or self._add_anchor(store)
        return Condition("suppress_if", code=encode(Op.EQ_ID_VAL, "HH", question.id, value))

    def _add_anchor(self, store):
        blank = self._form_set.texts.add("")
        anchor = Item("numeric", prompt=blank, help=blank, id=next(self._free_ids), store=store,
                      maximum=(1 << 8 * store.type.size) - 1, keeps_value=True)
        if store.variable.access == "name_value":
            anchor.name_id = self._form_set.texts.add(store.variable.name, translatable=False)
        self._anchors.append(anchor)
        self._by_store[store] = anchor
        return anchor
