"""The toolkit by itself, on the board's fonts, pictures and mouse driver."""

from tests.system.rig import DEFAULT_LOADER, application

LABEL = (50, 25, 570, 70)
# The rows of the scene in which the scripts are shown, and their colours.
SCRIPTS = {90: 0xFFFFFF, 150: 0xFF4040, 210: 0x40FF40, 270: 0x40A0FF, 330: 0xF2B700}


def test_draws_five_scripts_and_pictures_and_follows_the_pointer(machine):
    machine.add_usb_drive({DEFAULT_LOADER: application("toolkit_scene")})
    machine.power_on().wait_for_debug("scene shown")
    machine.wait_for_text("Boot priority and fan control", within=(50, 85, 900, 125))

    screen = machine.screen()
    for top, colour in SCRIPTS.items():
        assert screen.part((50, top, 900, top + 34)).count(colour, tolerance=8) > 300
        # The boxes of missing glyphs would all look alike.
        cells = {screen.part((x, top, x + 26, top + 34)).image.tobytes() for x in (60, 86, 112)}
        assert len(cells) == 3
    assert screen.pixel(115, 505) == 0xFFFFFF, "the opaque part of the picture"
    assert screen.pixel(210, 590) == 0x2040C0, "the ground through its transparent part"
    assert screen.pixel(320, 520) == 0x8C7016, "amber at half alpha over the panel"

    def move_to(x, y):
        machine.move((x, y))
        machine.wait_for(lambda: machine.screen().pixel(x + 3, y + 9) == 0xFFFFFF, "the cursor")

    move_to(700, 690)
    before = machine.screen()
    for place in (300, 500), (520, 515), (800, 450), (700, 690):
        move_to(*place)
    machine.wait_for(lambda: machine.screen() == before, "a screen without a trail")

    machine.click()
    machine.wait_for_text("Clicked", within=LABEL)
    machine.scroll(1)
    machine.wait_for_text("Scan code 2", within=LABEL)
