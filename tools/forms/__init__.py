"""The forms compiler. docs/forms.md describes what it reads."""
