"""Compiles conditions, which are written in Python's syntax, into IFR expressions."""

import ast

from tools.forms.opcodes import Op, encode

_OPERATORS = {
    ast.And: Op.AND, ast.Or: Op.OR, ast.Not: Op.NOT, ast.Invert: Op.BITWISE_NOT,
    ast.Eq: Op.EQUAL, ast.NotEq: Op.NOT_EQUAL, ast.Gt: Op.GREATER_THAN, ast.GtE: Op.GREATER_EQUAL,
    ast.Lt: Op.LESS_THAN, ast.LtE: Op.LESS_EQUAL, ast.BitAnd: Op.BITWISE_AND,
    ast.BitOr: Op.BITWISE_OR, ast.LShift: Op.SHIFT_LEFT, ast.RShift: Op.SHIFT_RIGHT,
    ast.Add: Op.ADD, ast.Sub: Op.SUBTRACT, ast.Mult: Op.MULTIPLY, ast.Div: Op.DIVIDE,
    ast.Mod: Op.MODULO,
}
_NAMES = (ast.Name, ast.Attribute, ast.Subscript)
_LARGEST_SHORT_VALUE = 0xFFFF


def compile_expression(source, scope):
    """`scope` tells what a name is: constant(name), rule(name) and question(name, source)."""
    try:
        tree = ast.parse(" ".join(source.text().split()), mode="eval").body
        return _Compiler(source, scope).code(tree)
    except (SyntaxError, OverflowError, RecursionError) as error:
        raise source.error(f"bad expression: {error.args[0]}") from None


class _Compiler:
    def __init__(self, source, scope):
        self._source = source
        self._scope = scope

    def code(self, node):
        if (value := self._constant(node)) is not None:
            return encode(Op.UINT64, "Q", value % (1 << 64))
        if isinstance(node, _NAMES):
            return self._name(ast.unparse(node))
        if isinstance(node, ast.BoolOp):
            first, *others = (self.code(operand) for operand in node.values)
            return first + b"".join(code + self._operator(node.op) for code in others)
        if isinstance(node, ast.UnaryOp):
            return self.code(node.operand) + self._operator(node.op)
        if isinstance(node, ast.BinOp):
            return self.code(node.left) + self.code(node.right) + self._operator(node.op)
        if isinstance(node, ast.Compare) and len(node.ops) == 1:
            return self._comparison(node.left, node.ops[0], node.comparators[0])
        raise self._source.error(f'"{ast.unparse(node)}" cannot be part of a condition')

    def _operator(self, operator):
        if type(operator) not in _OPERATORS:
            raise self._source.error(f"the operator {type(operator).__name__} is not supported")
        return encode(_OPERATORS[type(operator)])

    def _constant(self, node):
        if isinstance(node, ast.Constant) and type(node.value) is int:
            return node.value
        return self._scope.constant(ast.unparse(node)) if isinstance(node, _NAMES) else None

    def _name(self, name):
        if name in ("true", "false"):
            return encode(Op.TRUE if name == "true" else Op.FALSE)
        if rule := self._scope.rule(name):
            if self._scope.is_on_current_form(rule):
                return encode(Op.RULE_REF, "B", rule.id)
            # A rule is known only on its own form, so the others get its expression.
            return compile_expression(rule.source["is"], self._scope)
        return encode(Op.QUESTION_REF1, "H", self._scope.question(name, self._source).id)

    def _comparison(self, left, operator, right):
        negation = encode(Op.NOT) if isinstance(operator, (ast.NotEq, ast.NotIn)) else b""
        if isinstance(operator, (ast.In, ast.NotIn)):
            return self._membership(left, right) + negation

        question = self._plain_question(left)
        if question and isinstance(operator, (ast.Eq, ast.NotEq)):
            value = self._constant(right)
            if value is not None and 0 <= value <= _LARGEST_SHORT_VALUE:
                return encode(Op.EQ_ID_VAL, "HH", question.id, value) + negation
            if other := self._plain_question(right):
                return encode(Op.EQ_ID_ID, "HH", question.id, other.id) + negation
        return self.code(left) + self.code(right) + self._operator(operator)

    def _membership(self, left, right):
        question = self._plain_question(left)
        values = [self._constant(entry) for entry in getattr(right, "elts", [])]
        if not question or not values or not all(v in range(_LARGEST_SHORT_VALUE + 1) for v in values):
            raise self._source.error('"in" takes an ordinary setting and a list of 16-bit constants')
        return encode(Op.EQ_ID_VAL_LIST, f"HH{len(values)}H", question.id, len(values), *values)

    def _plain_question(self, node):
        """None for a special variable: the short forms of comparison would make the row special."""
        if not isinstance(node, _NAMES) or self._constant(node) is not None:
            return None
        name = ast.unparse(node)
        if name in ("true", "false") or self._scope.rule(name):
            return None
        question = self._scope.question(name, self._source)
        return None if self._scope.is_special(question) else question
