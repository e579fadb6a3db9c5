import pytest

from tools.libraries import cache


def test_an_entry_is_complete_or_absent_and_is_made_once(tmp_path):
    def break_off(directory):
        (directory / "half").touch()
        raise OSError("the download broke off")

    entry = tmp_path / "library"
    with pytest.raises(OSError):
        cache.ensure(entry, break_off)
    assert not any(path.is_dir() for path in tmp_path.iterdir())

    cache.ensure(entry, lambda directory: (directory / "whole").touch())
    cache.ensure(entry, break_off)
    assert [path.name for path in entry.iterdir()] == ["whole"]
