"""Setup in another language: the QX Mode page and the advanced page that F7 opens from it show
their translated texts and none of the English ones."""

import pytest

from tests.system.rig import keep

ENTERING_SETUP = "QX Setup: entering setup"

# Per language: a text of the QX Mode page and one of the advanced page that OCR can read. No OCR
# reads Japanese here, so its pages are known by what stays in Latin letters amid the translation.
PAGES = [
    ("de-DE", "Bootreihenfolge", "Systeminformationen"),
    ("ja-JP", "K.R.V.T.", "QxMode(F7)"),
]
ENGLISH_QX_MODE = ("Boot Priority", "Save & Exit")
ENGLISH_ADVANCED = ("System Language", "Last Modified")


@pytest.mark.parametrize(("language", "qx_mode_text", "advanced_text"), PAGES)
def test_qx_mode_and_the_advanced_page_are_translated(machine, language, qx_mode_text,
                                                        advanced_text):
    machine.plant("PlatformLang", language.encode() + b"\0")
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text(qx_mode_text)
    screen = machine.settle()
    keep(screen, f"{language}_qx_mode")
    for english in ENGLISH_QX_MODE:
        assert not screen.find(english), english

    machine.press("f7")
    machine.wait_for_text(advanced_text)
    screen = machine.settle()
    keep(screen, f"{language}_advanced")
    for english in ENGLISH_ADVANCED:
        assert not screen.find(english), english
