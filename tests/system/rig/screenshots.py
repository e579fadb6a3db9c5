"""Screens kept for a person to look at, in the build's screens folder."""

from tests.system.rig.machine import BUILD

SCREENS = BUILD / "screens"


def keep(screen, name):
    """Saves the screen as name.png among the kept screens."""
    SCREENS.mkdir(parents=True, exist_ok=True)
    screen.save(SCREENS / f"{name}.png")
