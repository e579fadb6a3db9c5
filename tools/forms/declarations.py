"""Reads records, enums and constants from C++ headers, so that each is declared only there."""

import re
from dataclasses import dataclass, field
from uuid import UUID

_COMMENT = re.compile(r"//.*")
_GUID = re.compile(r'constexpr EFI_GUID (\w+) =\s*(?:"([\w-]+)"_guid|(\w+));')
_NUMBER = re.compile(r"inline constexpr \w+ (\w+) = (0x[0-9A-Fa-f]+|\d+);")
_ENUM = re.compile(r"enum class (\w+) : uint(\d+)_t \{(.*?)\};", re.DOTALL)
_RECORD = re.compile(r"^struct (\w+) \{(.*?)^\};", re.DOTALL | re.MULTILINE)
_RECORD_NAME = re.compile(r'kName\[\] = u"(.*?)";')
_MEMBER = re.compile(r"(\w+) (\w+)(\[\d+\])?")
_TYPE = re.compile(r"(\w+)(?:\[(\d+)\])?")
_PATH_STEP = re.compile(r"\.(\w+)|\[(\d+)\]")


@dataclass(eq=False)
class Type:
    size: int
    name: str = ""
    enumerators: dict = field(default_factory=dict)
    fields: dict = field(default_factory=dict)  # name -> (offset, Type)
    element: "Type" = None
    variable_name: str = None
    variable_guid: UUID = None

    @property
    def count(self):
        return self.size // self.element.size

    @property
    def is_number(self):
        return not self.fields and not self.element

    @property
    def is_text(self):
        return self.element is not None and self.element.name in ("char", "char16_t")

    def locate(self, path):
        """The offset and type of a part such as ".fans[1].profile"; LookupError without one."""
        offset, part, position = 0, self, 0
        while position < len(path):
            step = _PATH_STEP.match(path, position)
            if step and step[1] in part.fields:
                distance, part = part.fields[step[1]]
            elif step and step[2] and part.element and int(step[2]) < part.count:
                distance, part = int(step[2]) * part.element.size, part.element
            else:
                raise LookupError(path[position:])
            offset += distance
            position = step.end()
        return offset, part


def record_of(members):
    """A packed record of (name, Type) pairs."""
    record = Type(0)
    for name, member in members:
        record.fields[name] = (record.size, member)
        record.size += member.size
    return record


class Declarations:
    """What the headers declare. The methods that take a node report mistakes at that node."""

    def __init__(self):
        sizes = {f"uint{8 * size}_t": size for size in (1, 2, 4, 8)} | {"char": 1, "char16_t": 2}
        self.types = {name: Type(size, name) for name, size in sizes.items()}
        self.guids = {}
        self.numbers = {}

    def read_header(self, text):
        text = _COMMENT.sub("", text)
        for name, literal, alias in _GUID.findall(_RECORD.sub("", text)):
            self.guids[name] = UUID(literal) if literal else self.guids.get(alias)
        self.numbers |= {name: int(value, 0) for name, value in _NUMBER.findall(text)}
        for name, bits, body in _ENUM.findall(text):
            self._add_enum(name, int(bits) // 8, body)
        for name, body in _RECORD.findall(text):
            self._add_record(name, body)

    def type(self, node):
        found = self._find_type(node.text())
        if not found:
            raise node.error(f'unknown type "{node.text()}"')
        return found

    def guid(self, node):
        try:
            return self.guids.get(node.text()) or UUID(node.text())
        except ValueError:
            raise node.error(f'"{node.text()}" is no GUID') from None

    def number(self, node, of=None, size=2):
        """A literal, a constant or an enumerator that fits the type `of`, or else `size` bytes."""
        text = node.text()
        known = {"false": 0, "true": 1} | (of.enumerators if of else {})
        try:
            value = known.get(text, self.numbers.get(text))
            value = int(text, 0) if value is None else value
        except ValueError:
            raise node.error(f'"{text}" is no number and no known constant') from None
        bits = 8 * (of.size if of else size)
        if not -(1 << bits - 1) <= value < 1 << bits:
            raise node.error(f"{text} does not fit into {bits} bits")
        return value

    def encode(self, node, of):
        """The bytes of a value of type `of`; what the node leaves out is zero."""
        if of.is_number:
            return number_bytes(self.number(node, of), of.size)
        if of.is_text:
            data = node.text().encode("ascii" if of.element.size == 1 else "utf-16-le")
        elif of.element:
            data = b"".join(self.encode(entry, of.element) for entry in node.entries())
        else:
            data = bytearray(of.size)
            node.allow(*of.fields)
            for key, value in node.pairs():
                offset, member = of.fields[key.text()]
                data[offset:offset + member.size] = self.encode(value, member)
        if len(data) > of.size:
            raise node.error(f"the value is longer than its {of.size} bytes")
        return bytes(data).ljust(of.size, b"\0")

    def _find_type(self, text):
        match = _TYPE.fullmatch(text)
        base = match and self.types.get(match[1])
        return Type(base.size * int(match[2]), element=base) if base and match[2] else base

    def _add_enum(self, name, size, body):
        self.types[name] = enum = Type(size, name)
        value = -1
        for entry in filter(str.strip, body.split(",")):
            enumerator, _, given = (part.strip() for part in entry.partition("="))
            value = int(given, 0) if given else value + 1
            enum.enumerators[enumerator] = self.numbers[f"{name}.{enumerator}"] = value

    def _add_record(self, name, body):
        """A record with anything but plain fields is left out: its offsets would be a guess."""
        members = []
        for statement in (part.strip() for part in body.split(";")):
            if not statement or statement.startswith("static "):
                continue
            match = _MEMBER.fullmatch(statement)
            member = match and self._find_type(match[1] + (match[3] or ""))
            if not member:
                return
            members.append((match[2], member))
        self.types[name] = record = record_of(members)
        if (named := _RECORD_NAME.search(body)) and (guid := _GUID.search(body)):
            record.variable_name = named[1]
            record.variable_guid = UUID(guid[2]) if guid[2] else self.guids.get(guid[3])


def number_bytes(value, size):
    return (value % (1 << 8 * size)).to_bytes(size, "little")
