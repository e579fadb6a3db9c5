import re
import subprocess
import sys
from pathlib import Path

import polib
import pytest

from tools import check_translations

ROOT = Path(__file__).resolve().parents[2]


def catalogue(path, rows, context=None):
    po = polib.POFile()
    po.metadata = {"Content-Type": "text/plain; charset=UTF-8"}
    po.extend(polib.POEntry(msgctxt=context, msgid=english, msgstr=translated)
              for english, translated in rows)
    po.save(str(path))


@pytest.mark.parametrize(
    "english, translated, fault",
    [
        ("SATA %d", "SATA %d", None),
        ("Fibre Channel %ld LUN %ld", "Fibre Channel %ld LUN %ld", None),
        ("Upper Duty (%)", "Obere Leistung (%)", None),
        ("Boot Option #%d", "Option %s", "has ['%s'] where the English has ['%d']"),
        ("%s %s%02d", "%s %s%2d", "where the English"),
        ("SCSI %d LUN %d", "SCSI %d", "where the English"),
        ("No option.\r\n\r\n\r", "Keine Option.\r\n\r\n", "where the English"),
        ("Load? \n(damaged)", "Laden? (beschädigt)", "where the English"),
        ("\x1b[;37;mWarm\x1b[;0;m", "\x1b[;31;mWarm\x1b[;0;m", "where the English"),
        ("100%% done", "100 % fertig", "where the English"),
        ("Enabled", "เปิด", "no font keeps: ดปิเ"),
    ],
)
def test_finds_what_the_image_would_show_wrongly(tmp_path, english, translated, fault):
    catalogue(tmp_path / "de-DE.po", [(english, translated)])
    faults, missing = check_translations.check_catalogue(
        tmp_path / "de-DE.po", {(None, english): None}, check_translations.kept_characters())
    assert missing == []
    assert len(faults) == (1 if fault else 0)
    assert fault is None or fault in faults[0]


def test_reports_each_language_that_lacks_texts(tmp_path):
    catalogue(tmp_path / "strings.pot", [("Yes", ""), ("No", ""), (" ", "")], "5 Name")
    catalogue(tmp_path / "ja-JP.po", [("Yes", "はい"), ("No", "いいえ"), ("Gone", "消えた")], "5 Name")
    catalogue(tmp_path / "de-DE.po", [("Yes", "Ja"), ("No", "")], "5 Name")
    catalogue(tmp_path / "xx-XX.po", [("Yes", "Ja")], "5 Name")
    faults, missing = check_translations.check_folder(tmp_path / "strings.pot", tmp_path,
                                                      frozenset(map(ord, "JaはいえNo")))
    assert faults == [f"{tmp_path / 'xx-XX.po'}: setup offers no language xx-XX"]
    assert missing["de-DE"] == [("5 Name", "No")]
    assert "ja-JP" not in missing
    assert missing["ko-KR"] == [("5 Name", "Yes"), ("5 Name", "No")]

    command = [sys.executable, "-m", "tools.check_translations", tmp_path / "strings.pot", tmp_path]
    (tmp_path / "xx-XX.po").unlink()
    warned = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    assert warned.returncode == 0
    assert "de-DE.po does not translate 1 texts: 5 Name" in warned.stdout
    strict = subprocess.run([*command, "--missing-is-error"], cwd=ROOT, capture_output=True)
    assert strict.returncode == 1


def test_a_package_without_translations_fails(tmp_path):
    catalogue(tmp_path / "forms.pot", [("Setup", ""), (" ", "")])
    command = [sys.executable, "-m", "tools.check_translations", "--missing-is-error",
               tmp_path / "forms.pot", tmp_path]
    result = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
    assert result.returncode == 1
    assert "fr-FR.po does not translate 1 texts" in result.stderr
    assert "zh-Hant.po does not translate 1 texts" in result.stderr


def test_the_driver_translations_pass():
    faults, _ = check_translations.check_folder(ROOT / "resources/strings.pot", ROOT / "resources",
                                                check_translations.kept_characters())
    assert faults == []


def _translations(folder, language):
    return {(entry.msgctxt, entry.msgid): entry.msgstr
            for entry in polib.pofile(str(ROOT / folder / f"{language}.po"))}


_GENERAL_HELP = ("F1: General Help\r\nF2: Previous Values\r\nF3: Pinboard\r\nF5: Optimized Defaults\r\n"
                 "F6: Fan Control\r\nF7: QX Mode\r\nF10: Save & Reset\r\nF12: Screen Capture\r\n"
                 "ESC: Exit")
_FLASH_HELP_KEYS = "[Enter] Select or Load   [Up/Down/PageUp/PageDown/Home/End] Move   [ESC] Exit"
_DIALOG_HELP = ("[Ctrl+F2] Save the current BIOS setting \r\n[F2] Save as a new *.CMO file   \r\n"
                + _FLASH_HELP_KEYS)
# Settings whose names the help texts use in a sentence, and the letters that take no spaces.
_NAMED_IN_HELP = ("Memory Profile", "Performance Boost", "Turbo")
_CJK = "[\u3040-\u30ff\u3400-\u9fff]"
# Ordinary words of the board's forms that every language translates.
ORDINARY_WORDS = ("Memory Profile", "Performance Boost", "Main", "Tuning", "Boot", "Tools", "Exit")


@pytest.mark.parametrize("language", sorted(p.stem for p in (ROOT / "resources").glob("*.po")))
def test_each_language_translates_ordinary_words_and_writes_a_name_one_way(language):
    forms = _translations("board/settings/forms", language)
    driver = _translations("resources", language)
    kept = [word for word in ORDINARY_WORDS if forms[(None, word)] == word]
    assert kept == [], "left in English"
    # The page's own title, as the board's forms name it too.
    qx_mode = driver[("531 QxModeTitle", "QX Mode")]
    assert forms[(None, "QX Mode")] == qx_mode
    assert driver[("276 QxModeButton", "QxMode(F7)")] == f"{qx_mode}(F7)"
    pinboard = forms[(None, "Pinboard")]
    assert pinboard in driver[("183 PinboardTitle", "Pinboard & Shortcut")]
    assert f"F3: {pinboard}\r\n" in driver[("178 GeneralHelpText", _GENERAL_HELP)]
    # Each fan, as the QX Mode page and the fan page both name it.
    fans = (("339 QxCpuFanName", "772 FanNameCpu", "CPU FAN"),
            ("341 QxChassisFan1Name", "773 FanNameChassis1", "CHA1 FAN"),
            ("343 QxChassisFan2Name", "774 FanNameChassis2", "CHA2 FAN"))
    assert [driver[(page, english)] for _, page, english in fans] == \
        [driver[(qx_mode_page, english)] for qx_mode_page, _, english in fans]
    # The fan profiles, as the fan page's buttons and the Monitor tab's list both name them.
    profiles = (("763 FanProfileStandard", "Standard"), ("764 FanProfileSilent", "Silent"),
                ("765 FanProfileTurbo", "Turbo"), ("766 FanProfileFullSpeed", "Full Speed"),
                ("767 FanProfileManual", "Manual"))
    assert [driver[key] for key in profiles] == [forms[(None, english)] for _, english in profiles]
    # Where a sentence names a setting, the name runs on into the words around it as any other
    # word of the language does: Chinese and Japanese put no space after it.
    names = "|".join(re.escape(forms[(None, word)]) for word in _NAMED_IN_HELP)
    spaced = [text for text in forms.values() if re.search(f"(?:{names}) {_CJK}", text)]
    assert spaced == []
    # The updater's keys, as the O.C. Profile dialog's last help line names the same keys.
    keys = driver[("589 FlashHelpKeys", _FLASH_HELP_KEYS)]
    assert driver[("657 DialogHelp", _DIALOG_HELP)].split("\r\n")[-1] == keys
    left = [text for text in forms.values()
            if any(english in text for english in ("QX Mode", "Memory Profile", "Performance Boost"))]
    assert left == []
