"""What a description says, checked and with every id given out."""

from dataclasses import dataclass, field
from uuid import UUID

from tools.forms.declarations import Type
from tools.forms.source import Node
from tools.forms.texts import Texts


@dataclass
class Special:
    """Makes the rows whose conditions compare a variable into lists or actions of the driver's."""
    kind: int
    flags: int
    paths: str


@dataclass(eq=False)
class Variable:
    name: str
    guid: UUID
    type: Type
    index: int = None
    attributes: int = 0
    access: str = "efi"
    varstore_id: int = 0
    written_back: bool = True
    cache_only: bool = False
    special: Special = None
    # Both are None for a variable that the board does not create.
    standard: bytearray = None
    manufacturing: bytearray = None


@dataclass(frozen=True)
class Store:
    """A field of a variable."""
    variable: Variable
    offset: int
    type: Type = field(compare=False)


@dataclass
class Condition:
    """A suppress_if, gray_out_if, disable_if, inconsistent_if or no_submit_if."""
    kind: str
    source: Node = None
    message: int = 0
    code: bytes = b""
    position: int = 0  # Of its opcode in the forms package.


@dataclass
class Option:
    label: int
    value: int
    conditions: list = field(default_factory=list)


@dataclass(eq=False)
class Item:
    """A statement, a question, or a group of items under common conditions."""
    kind: str
    source: Node = None
    conditions: list = field(default_factory=list)  # Outermost first.
    children: list = field(default_factory=list)
    prompt: int = 0
    help: int = 0
    second_text: int = 0  # A text's value, an action's configuration string, a string's default.

    id: int = 0
    store: Store = None
    name_id: int = 0  # In a name/value varstore.
    callback: bool = False
    reset_required: bool = False
    read_only: bool = False
    keeps_value: bool = False  # Loading the defaults leaves it alone.
    user_access: int = 0
    refresh: int = 0
    refresh_group: UUID = None
    checks: list = field(default_factory=list)
    standard: bytes = b""
    manufacturing: bytes = b""

    options: list = field(default_factory=list)
    minimum: int = 0
    maximum: int = 0
    step: int = 0
    display: int = 0
    target: Node = None
    target_form: "Form" = None
    code: bytes = b""  # A rule's expression.

    position: int = 0  # Of its opcode in the forms package.


@dataclass(eq=False)
class Form:
    id: int
    title: int
    source: Node
    items: list
    key: int = 0
    parent_key: int = 0
    hidden: bool = False
    modal: bool = False


@dataclass
class FormSet:
    guid: UUID = None
    class_guid: UUID = None
    form_class: int = 0
    subclass: int = 0
    title: int = 0
    help: int = 0
    variables: list = field(default_factory=list)  # By index.
    forms: list = field(default_factory=list)
    texts: Texts = field(default_factory=Texts)
    names: dict = field(default_factory=dict)  # For the header: constant -> (C++ type, value)
    inputs: list = field(default_factory=list)  # Every file that was read.

    def define(self, node, suffix, cpp_type, value):
        constant = f"k{node.text()}{suffix}"
        if not constant.isidentifier() or constant in self.names:
            raise node.error(f'the name "{node.text()}" is taken or is no identifier')
        self.names[constant] = (cpp_type, value)


def walk(items, conditions=()):
    """Every item but the groups, in order, with all the conditions around it."""
    for item in items:
        around = (*conditions, *item.conditions)
        if item.kind == "group":
            yield from walk(item.children, around)
        else:
            yield item, around
