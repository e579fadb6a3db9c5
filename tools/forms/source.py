"""YAML nodes that know where they were written, so that every complaint can point there."""

from pathlib import Path
from string import Template

import yaml

_LOADER = getattr(yaml, "CBaseLoader", yaml.BaseLoader)


class DescriptionError(Exception):
    """A mistake in a description, as "file:line: reason"."""


def load(path):
    try:
        root = yaml.compose(Path(path).read_text(encoding="utf-8"), Loader=_LOADER)
    except yaml.MarkedYAMLError as error:
        raise DescriptionError(f"{path}:{error.problem_mark.line + 1}: {error.problem}") from None
    if root is None:
        raise DescriptionError(f"{path}:1: the file is empty")
    return Node(root, Path(path), {})


class Node:
    """A text, a list or a mapping. Scalars stay texts until their use says what they are."""

    def __init__(self, node, path, substitutions):
        self._node = node
        self._substitutions = substitutions
        self.path = path

    def error(self, reason):
        return DescriptionError(f"{self.path}:{self._node.start_mark.line + 1}: {reason}")

    def is_mapping(self):
        return isinstance(self._node, yaml.MappingNode)

    def is_list(self):
        return isinstance(self._node, yaml.SequenceNode)

    def text(self):
        if not isinstance(self._node, yaml.ScalarNode):
            raise self.error("expected a single value")
        return Template(self._node.value).safe_substitute(self._substitutions)

    def choice(self, choices):
        if self.text() not in choices:
            raise self.error(f'"{self.text()}" is not one of {", ".join(choices)}')
        return choices[self.text()]

    def entries(self):
        if not self.is_list():
            raise self.error("expected a list")
        return [self._child(node) for node in self._node.value]

    def pairs(self):
        if not self.is_mapping():
            raise self.error("expected a mapping")
        return [(self._child(key), self._child(value)) for key, value in self._node.value]

    def get(self, key):
        for name, value in self._node.value if self.is_mapping() else self.pairs():
            if name.value == key:
                return self._child(value)
        return None

    def __contains__(self, key):
        return self.get(key) is not None

    def __getitem__(self, key):
        if key not in self:
            raise self.error(f'"{key}" is missing')
        return self.get(key)

    def flag(self, key):
        return key in self and self[key].choice({"true": True, "false": False})

    def list_of(self, key):
        """The entries under `key`, where one with "for_each" counts once for each of its rows."""
        entries = self[key].entries() if key in self else []
        return [copy for entry in entries for copy in entry._repetitions()]

    def allow(self, *keys):
        seen = set()
        for key, _ in self.pairs():
            if key.text() not in keys and key.text() != "for_each":
                raise key.error(f'unknown key "{key.text()}"')
            if key.text() in seen:
                raise key.error(f'"{key.text()}" is given twice')
            seen.add(key.text())

    def _child(self, node):
        return Node(node, self.path, self._substitutions)

    def _repetitions(self):
        if not self.is_mapping() or "for_each" not in self:
            return [self]
        rows = self["for_each"]
        if rows.is_list():
            added = [{key.text(): value.text() for key, value in row.pairs()}
                     for row in rows.entries()]
        elif rows.text().isdigit():
            added = [{"n": number} for number in range(int(rows.text()))]
        else:
            raise rows.error("expected a list of rows, or a count")
        return [Node(self._node, self.path, self._substitutions | names) for names in added]
