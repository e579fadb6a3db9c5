"""Reads a description, with the files that it includes, into a FormSet."""

from uuid import UUID

from tools.forms import source
from tools.forms.declarations import Declarations
from tools.forms.items import ItemReader
from tools.forms.linker import Linker
from tools.forms.model import Form, FormSet
from tools.forms.variables import Variables

_PLATFORM_SETUP_CLASS = UUID("93039971-8545-4B04-B45E-32EB8326040E")


def read_description(path, root):
    """`root` is the directory from which headers are named."""
    form_set = FormSet()
    files = _load_files(source.load(path), form_set.inputs)
    declarations = _read_headers(files, root, form_set.inputs)

    variables = Variables(declarations)
    for node in _gather(files, "variables"):
        variables.add(node)
    form_set.variables = variables.table()

    forms = _gather(files, "forms")
    for form in forms:
        _reserve_prompt_ids(form.list_of("items"), form_set.texts, declarations)
    heading = files[0]["formset"]
    _read_heading(heading, form_set, declarations)
    reader = ItemReader(form_set, declarations, variables)
    form_set.forms = [_read_form(form, form_set, declarations, reader) for form in forms]
    if not form_set.forms:
        raise files[0].error("there are no forms")

    Linker(form_set, declarations, variables).link(heading.get("anchors"))
    return form_set


def _load_files(node, inputs):
    node.allow("include", "headers", "variables", "forms", *(() if inputs else ("formset",)))
    inputs.append(node.path.resolve())
    files = [node]
    for entry in node.list_of("include"):
        path = node.path.parent / entry.text()
        if not path.is_file() or path.resolve() in inputs:
            raise entry.error(f'"{entry.text()}" is missing, or is included twice')
        files += _load_files(source.load(path), inputs)
    return files


def _gather(files, key):
    return [entry for file in files for entry in file.list_of(key)]


def _read_headers(files, root, inputs):
    declarations = Declarations()
    for entry in _gather(files, "headers"):
        path = root / entry.text()
        if not path.is_file():
            raise entry.error(f'there is no header "{entry.text()}"')
        inputs.append(path.resolve())
        declarations.read_header(path.read_text(encoding="utf-8"))
    return declarations


def _reserve_prompt_ids(items, texts, declarations):
    for item in items:
        if "prompt_id" in item:
            texts.reserve(declarations.number(item["prompt_id"]))
        _reserve_prompt_ids(item.list_of("group"), texts, declarations)


def _read_heading(node, form_set, declarations):
    node.allow("guid", "title", "help", "class", "subclass", "class_guid", "anchors")
    form_set.guid = declarations.guid(node["guid"])
    form_set.class_guid = (declarations.guid(node["class_guid"]) if "class_guid" in node
                           else _PLATFORM_SETUP_CLASS)
    form_set.form_class = declarations.number(node["class"]) if "class" in node else 0
    form_set.subclass = declarations.number(node["subclass"]) if "subclass" in node else 0
    form_set.title = form_set.texts.add(node["title"].text())
    form_set.help = form_set.texts.add(node["help"].text() if "help" in node else "")


def _read_form(node, form_set, declarations, reader):
    node.allow("id", "name", "title", "hidden", "modal", "items")
    form = Form(declarations.number(node["id"]), form_set.texts.add(node["title"].text()), node,
                reader.read_list(node, "items"), hidden=node.flag("hidden"), modal=node.flag("modal"))
    if "name" in node:
        form_set.define(node["name"], "Form", "EFI_FORM_ID", form.id)
    return form
