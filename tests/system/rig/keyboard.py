"""Turns key names and characters into QEMU's key codes, for a US keyboard."""

_ALIASES = {"enter": "ret", "escape": "esc", "del": "delete", "space": "spc", " ": "spc"}
_PUNCTUATION = (
    "grave_accent minus equal bracket_left bracket_right backslash semicolon apostrophe comma dot "
    "slash"
).split()
_PLAIN = dict(zip("`-=[]\\;',./", _PUNCTUATION))
_SHIFTED = dict(zip('~_+{}|:"<>?)!@#$%^&*(', _PUNCTUATION + list("0123456789")))


def key_codes(key: str) -> list[str]:
    """The keys to hold for a character ("A", "+"), a name ("f10") or a chord ("shift+tab")."""
    if len(key) > 1 and "+" in key:
        return [code for part in key.split("+") for code in key_codes(part)]
    if key in _SHIFTED:
        return ["shift", _SHIFTED[key]]
    if len(key) == 1 and key.isupper():
        return ["shift", key.lower()]
    return [_PLAIN.get(key) or _ALIASES.get(key.lower(), key.lower())]


def stroke_events(key: str) -> list[dict]:
    """Press and release together, so that a busy host cannot make the key repeat."""
    codes = key_codes(key)
    steps = [(code, True) for code in codes] + [(code, False) for code in reversed(codes)]
    return [
        {"type": "key", "data": {"down": down, "key": {"type": "qcode", "data": code}}}
        for code, down in steps
    ]
