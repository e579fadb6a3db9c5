"""The formset's strings and their ids."""

FIRST_ID = 2  # String 1 of every package is the name of its language.


class Texts:
    def __init__(self):
        self.by_id = {}
        self.translatable = {}  # Used as an ordered set.
        self._shared = {}
        self._reserved = set()
        self._next = FIRST_ID

    def reserve(self, string_id):
        """Keeps an id for a later add() that asks for it."""
        self._reserved.add(string_id)

    def add(self, text, translatable=True, own=False, string_id=None):
        """Equal texts share an id, unless one needs its `own` because it is replaced at run time."""
        if translatable and any(character.isalpha() for character in text):
            self.translatable[text] = None
        shareable = not own and string_id is None
        if shareable and text in self._shared:
            return self._shared[text]
        if string_id is None:
            while self._next in self._reserved:
                self._next += 1
            string_id = self._next
            self._next += 1
        if shareable:
            self._shared[text] = string_id
        self.by_id[string_id] = text
        return string_id
