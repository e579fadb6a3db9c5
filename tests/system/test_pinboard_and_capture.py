"""The setup's F12 and F3 from the keyboard: a picture of the screen saved on the USB drive and read
back on the host, the message without a drive, and the Pinboard page, whose list is stored at
Save & reset."""

import io

from PIL import Image

from tests.system.rig import DEFAULT_LOADER, application, keep

PINBOARD_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
PIN_ENTRY_SIZE = 6

ENTERING_SETUP = "QX Setup: entering setup"
CHOOSE_DRIVE = "Please select the USB flash drive"
QX_MODE_TEXT = "Boot Priority"


def open_setup(machine):
    machine.plant("Timeout", b"\xff\xff")
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    # Setup opens on the QX Mode page; F7 changes to the advanced mode, whose keys these are.
    machine.wait_for_text(QX_MODE_TEXT)
    machine.press("f7")
    machine.wait_until_gone(QX_MODE_TEXT)
    machine.settle()


def test_f12_saves_the_page_without_the_popup_on_the_chosen_drive(machine):
    usb = machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    open_setup(machine)
    page = machine.screen()

    machine.press("f12")
    machine.wait_for_text(CHOOSE_DRIVE)
    screen = machine.settle()
    keep(screen, "setup_capture_popup")
    assert screen.find("USB") and screen.find("Cancel")
    machine.press("enter")
    machine.wait_for_text("Screen Capture Successfully")
    screen = machine.settle()
    keep(screen, "setup_capture_saved")
    assert screen.find("Image saved in")
    machine.press("enter")
    machine.wait_until_gone("Screen Capture Successfully")
    machine.power_off()

    pictures = [name for name in usb.files() if name.endswith(".BMP")]
    assert len(pictures) == 1, usb.files()
    name = pictures[0]
    assert len(name) == len("210304050607.BMP") and name[:12].isdigit(), name
    picture = Image.open(io.BytesIO(usb.read(name)))
    picture.load()
    assert picture.format == "BMP" and picture.size == (1024, 768)
    # Where the popup stood, the picture has the page.
    middle = (picture.size[0] // 2, picture.size[1] // 2)
    colour = int.from_bytes(bytes(picture.convert("RGB").getpixel(middle)), "big")
    assert colour == page.pixel(*middle) != screen.pixel(*middle)


def test_f12_without_a_usb_drive_says_so(machine):
    open_setup(machine)
    machine.press("f12")
    machine.wait_for_text("Screen Capture Failed")
    screen = machine.settle()
    keep(screen, "setup_capture_failed")
    assert screen.find("Please ensure")
    assert not screen.find(CHOOSE_DRIVE)
    machine.press("enter")
    machine.wait_until_gone("Screen Capture Failed")


def test_f3_opens_the_pinboard_and_esc_goes_back(machine):
    open_setup(machine)
    machine.press("f3")
    machine.wait_for_text("Setup Tree Map")
    screen = machine.settle()
    keep(screen, "setup_pinboard")
    for text in ("Pinboard & Shortcut", "Recover Default", "Delete All", "Exit (ESC)"):
        assert screen.find(text), text
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")


def test_an_item_pinned_twice_is_stored_once_at_save_and_reset(machine):
    open_setup(machine)
    machine.press("f3")
    machine.wait_for_text("Setup Tree Map")
    assert machine.settle().find("Monitor"), "the Pinboard lists the setup menus"
    # Enter on the tree's first item, twice.
    machine.press("enter", "enter")
    screen = machine.settle()
    keep(screen, "setup_pinboard_pinned")
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    assert machine.variable("PinList", PINBOARD_GUID) is None
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    machine.press("enter")
    machine.wait_for_reset()
    entries = stored_pins(machine)
    # The three default favourites, and the pinned item once.
    assert len(entries) == 4 and all(len(entry) == PIN_ENTRY_SIZE for entry in entries), entries
    assert len(set(entries)) == len(entries), entries
    assert machine.variable("CheckFavDelAll", PINBOARD_GUID) == b"\0"
    machine.power_off()


def test_f12_over_a_popup_saves_and_leaves_the_popup_open(machine):
    usb = machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    open_setup(machine)
    machine.press("f10")
    machine.wait_for_text("You have not made any changes")

    machine.press("f12")
    machine.wait_for_text(CHOOSE_DRIVE)
    machine.press("enter")
    machine.wait_for_text("Screen Capture Successfully")
    machine.press("enter")
    machine.wait_until_gone("Screen Capture Successfully")
    screen = machine.settle()
    keep(screen, "setup_capture_over_popup")
    assert screen.find("You have not made any changes") and screen.find("Cancel")
    machine.press("esc")
    machine.wait_until_gone("You have not made any changes")
    machine.power_off()
    assert len([name for name in usb.files() if name.endswith(".BMP")]) == 1, usb.files()


# The Pinboard page's columns, and the advanced page's rows and help line.
TREE = (238, 66, 654, 530)
FAVOURITES = (670, 66, 998, 530)
PAGE_AREA = (16, 124, 828, 576)
HELP_LINE = (16, 580, 828, 640)
# A row's value field, across from its prompt.
FIELD_X = 613
# The help area below the columns.
PINBOARD_HELP = (16, 540, 1008, 648)
# The marks at the right edge of a tree item, which shows its help, and of a favourite, which leads
# to its setting; and the tree tools above the tree.
HELP_MARK_X = 620
GO_TO_MARK_X = 983
CLEAR_OF_THE_PAGE = (900, 700)
EXPAND_ALL = (552, 36)
PAGE_UP = (602, 36)
PAGE_DOWN = (640, 36)
DEFAULT_FAVOURITES = ("CPU Core Voltage", "Memory Voltage", "CAS Latency (tCL)")
ASSET_TAG_HELP = "Up to 24 characters that name this computer"


def enter_setup_again(machine):
    """After a reset: the advanced page, as open_setup leaves it."""
    entered = machine.debug_log.count(ENTERING_SETUP)
    machine.press_until(
        "delete", lambda: machine.debug_log.count(ENTERING_SETUP) > entered, "setup again"
    )
    machine.wait_for_text(QX_MODE_TEXT)
    machine.press("f7")
    machine.wait_until_gone(QX_MODE_TEXT)
    machine.settle()


def open_pinboard(machine):
    machine.press("f3")
    machine.wait_for_text("Setup Tree Map")
    return machine.settle()


def save_and_reset(machine):
    machine.press("f10")
    machine.wait_for_text("Save & reset")
    machine.press("enter")
    machine.wait_for_reset()


def stored_pins(machine):
    pins = machine.variable("PinList", PINBOARD_GUID) or b""
    return [pins[i : i + PIN_ENTRY_SIZE] for i in range(0, len(pins), PIN_ENTRY_SIZE)]


def highlight_last_favourite(machine):
    # Right leads from the tree to the favourites.
    machine.press("right", "end")


def test_a_pinned_item_is_edited_on_its_tab_after_a_reset_and_f4_and_delete_reach_it(
    machine,
):
    open_setup(machine)
    open_pinboard(machine)
    machine.click("Tools")
    row = machine.wait_for_text("Asset Tag", within=TREE)
    machine.click(row.centre)
    machine.wait_for_text("Asset Tag", within=FAVOURITES)
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    save_and_reset(machine)
    assert len(stored_pins(machine)) == len(DEFAULT_FAVOURITES) + 1

    enter_setup_again(machine)
    machine.click("Pinboard")
    row = machine.wait_for_text("Asset Tag", within=PAGE_AREA)
    for prompt in DEFAULT_FAVOURITES:
        assert machine.screen().part(PAGE_AREA).find(prompt), prompt
    machine.click((FIELD_X, row.centre[1]))
    machine.type("Pin7")
    machine.press("enter")
    keep(machine.settle(), "setup_pinboard_tab_edited")
    machine.press("f10")
    machine.wait_for_text("Asset Tag []->[Pin7]")
    machine.press("esc")
    machine.wait_until_gone("Save & reset")

    # F4 on the favourite: its setting, focused, on its own tab.
    open_pinboard(machine)
    highlight_last_favourite(machine)
    machine.press("f4")
    machine.wait_until_gone("Setup Tree Map")
    machine.wait_for_text(ASSET_TAG_HELP, within=HELP_LINE)
    assert machine.settle().part(PAGE_AREA).find("O.C. Profile"), "the Tools tab"

    open_pinboard(machine)
    highlight_last_favourite(machine)
    machine.press("delete")
    machine.wait_until_gone("Asset Tag", within=FAVOURITES)
    keep(machine.settle(), "setup_pinboard_deleted")
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    save_and_reset(machine)
    assert len(stored_pins(machine)) == len(DEFAULT_FAVOURITES)
    machine.power_off()


def test_recover_default_and_delete_all_over_a_damaged_pin_list_are_stored_at_save_and_reset(
    machine,
):
    # An entry whose setting does not exist, and a cut-off one.
    gone = (999).to_bytes(2, "little") + bytes(2) + (10004).to_bytes(2, "little")
    machine.plant("PinList", gone + b"\x01\x02\x03", PINBOARD_GUID, 7)
    open_setup(machine)
    screen = open_pinboard(machine)
    assert not screen.part(FAVOURITES).text.strip(), screen.part(FAVOURITES).text

    machine.click("Recover Default")
    machine.wait_for_text(DEFAULT_FAVOURITES[0], within=FAVOURITES)
    keep(machine.settle(), "setup_pinboard_recovered")
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    save_and_reset(machine)
    pins = stored_pins(machine)
    # The entry without a setting stays, the cut-off one does not.
    assert pins[0] == gone and len(pins) == 1 + len(DEFAULT_FAVOURITES), pins
    assert machine.variable("CheckFavDelAll", PINBOARD_GUID) == b"\0"

    enter_setup_again(machine)
    open_pinboard(machine)
    machine.wait_for_text(DEFAULT_FAVOURITES[0], within=FAVOURITES)
    machine.click("Delete All")
    machine.wait_until_gone(DEFAULT_FAVOURITES[0], within=FAVOURITES)
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    save_and_reset(machine)
    assert stored_pins(machine) == [gone]
    assert machine.variable("CheckFavDelAll", PINBOARD_GUID) == b"\1"
    machine.power_off()


def test_f12_over_a_list_popup_saves_and_leaves_the_list_open_and_unanswered(machine):
    usb = machine.add_usb_drive({DEFAULT_LOADER: application("witness")})
    open_setup(machine)
    machine.click("English")
    machine.wait_for_text("Deutsch")
    language = machine.variable("PlatformLang")

    # The drive is the first row of the capture's list, as a language is of this one.
    machine.press("f12")
    machine.wait_for_text(CHOOSE_DRIVE)
    machine.press("enter")
    machine.wait_for_text("Screen Capture Successfully")
    machine.press("enter")
    machine.wait_until_gone("Screen Capture Successfully")
    screen = machine.settle()
    keep(screen, "setup_capture_over_list")
    assert screen.find("Deutsch")
    machine.press("esc")
    machine.wait_until_gone("Deutsch")
    machine.power_off()
    assert machine.variable("PlatformLang") == language
    assert len([name for name in usb.files() if name.endswith(".BMP")]) == 1, usb.files()


def test_the_tree_map_opens_by_key_and_mouse_and_its_buttons_page_through_it(machine):
    open_setup(machine)
    open_pinboard(machine)
    machine.click("Advanced")
    machine.wait_for_text("Power Management", within=TREE)
    assert not machine.screen().part(TREE).find("SATA Port 1")
    # The tree's first item has the focus: Right opens it, Left closes it.
    machine.press("right")
    machine.wait_for_text("SATA Port 1", within=TREE)
    assert not machine.screen().part(TREE).find("Network Stack")
    machine.press("left")
    machine.wait_until_gone("SATA Port 1", within=TREE)

    machine.click(EXPAND_ALL)
    machine.wait_for_text("collapse all")
    machine.wait_for_text("Network Stack", within=TREE)
    screen = machine.settle()
    keep(screen, "setup_pinboard_expanded")
    assert screen.part(TREE).find("SATA Port 1") and screen.part(TREE).find("Alarm Minute")

    # A click pins an item of a submenu too.
    row = machine.wait_for_text("SATA Controller", within=TREE)
    machine.click(row.centre)
    machine.wait_for_text("SATA Controller", within=FAVOURITES)

    machine.click(EXPAND_ALL)
    machine.wait_for_text("expand all")
    machine.wait_until_gone("Network Stack", within=TREE)
    assert machine.settle().part(TREE).find("Driver Health")
    machine.power_off()


def test_the_tree_maps_page_buttons_scroll_a_long_tree(machine):
    open_setup(machine)
    open_pinboard(machine)
    machine.click("Monitor")
    machine.wait_for_text("Fan Control", within=TREE)
    machine.click(EXPAND_ALL)
    machine.wait_for_text("collapse all")
    near_top, further_down = "CPU Fan Low Speed Warning", "Chassis Fan 2 Profile"
    machine.wait_for_text(near_top, within=TREE)
    assert not machine.settle().part(TREE).find(further_down)

    machine.click(PAGE_DOWN)
    machine.wait_for_text(further_down, within=TREE)
    machine.wait_until_gone(near_top, within=TREE)
    keep(machine.settle(), "setup_pinboard_paged")
    machine.click(PAGE_UP)
    machine.wait_for_text(near_top, within=TREE)
    machine.wait_until_gone(further_down, within=TREE)
    machine.power_off()


def test_f4_and_the_marks_show_a_tree_items_help_and_lead_to_a_favourites_setting(machine):
    open_setup(machine)
    open_pinboard(machine)
    # F4 on the tree's first item, which has the focus: its help, below the columns.
    machine.press("f4")
    machine.wait_for_text("The date of the real-time clock", within=PINBOARD_HELP)

    # The mark at a tree item's right edge shows its help too, and pins nothing; its title pins.
    machine.click("Tools")
    row = machine.wait_for_text("Asset Tag", within=TREE)
    machine.move((HELP_MARK_X, row.centre[1]))
    machine.click((HELP_MARK_X, row.centre[1]))
    machine.wait_for_text(ASSET_TAG_HELP, within=PINBOARD_HELP)
    screen = machine.settle()
    keep(screen, "setup_pinboard_item_help")
    assert not screen.part(FAVOURITES).find("Asset Tag")
    machine.click(row.centre)
    favourite = machine.wait_for_text("Asset Tag", within=FAVOURITES)

    # The favourite's mark shows under the pointer and leads to the setting, focused on its tab.
    machine.move((GO_TO_MARK_X, favourite.centre[1]))
    keep(machine.settle(), "setup_pinboard_favourite_mark")
    machine.click((GO_TO_MARK_X, favourite.centre[1]))
    machine.wait_until_gone("Setup Tree Map")
    machine.wait_for_text(ASSET_TAG_HELP, within=HELP_LINE)
    assert machine.settle().part(PAGE_AREA).find("O.C. Profile"), "the Tools tab"

    # A click elsewhere on the favourite removes it.
    open_pinboard(machine)
    favourite = machine.wait_for_text("Asset Tag", within=FAVOURITES)
    machine.click(favourite.centre)
    machine.wait_until_gone("Asset Tag", within=FAVOURITES)
    machine.power_off()


def test_another_drivers_setting_is_pinned_and_its_mark_leads_to_its_page(machine):
    open_setup(machine)
    open_pinboard(machine)
    machine.click("OVMF Platform")
    row = machine.wait_for_text("Change Preferred Resolution", within=TREE)
    keep(machine.settle(), "setup_pinboard_platform_menu")
    machine.click(row.centre)
    favourite = machine.wait_for_text("Change Preferred Resolution", within=FAVOURITES)
    machine.click((GO_TO_MARK_X, favourite.centre[1]))
    machine.wait_until_gone("Setup Tree Map")
    machine.wait_for_text("Commit Changes and Exit", within=PAGE_AREA)
    keep(machine.settle(), "setup_pinboard_platform_setting")
    machine.power_off()


def test_a_setting_that_an_earlier_menus_page_would_answer_for_is_not_pinned(machine):
    open_setup(machine)
    open_pinboard(machine)
    # iSCSI's top page shares form 1 with the platform's, which has a setting in the same place.
    machine.click("iSCSI Configuration")
    machine.click(machine.wait_for_text("iSCSI Initiator Name", within=TREE))
    # A setting of a later menu that no earlier page answers for is pinned; once it shows, the
    # click before it has been handled.
    machine.click("RAM Disk")
    machine.click(machine.wait_for_text("Create raw", within=TREE))
    machine.wait_for_text("Create raw", within=FAVOURITES)
    favourites = machine.settle().part(FAVOURITES)
    assert not favourites.find("Preferred Resolution"), "another driver's setting"
    assert not favourites.find("iSCSI Initiator Name")
    machine.power_off()


def test_the_pinboard_button_names_itself_and_a_page_followed_from_a_favourite_leads_back(machine):
    open_setup(machine)
    button = machine.wait_for_text("Pinboard(F3)")
    machine.move(button.centre)
    machine.wait_for_text("Edit the Pinboard")
    keep(machine.settle(), "setup_pinboard_button_hint")

    # A submenu pinned from the tree, followed from the Pinboard tab: its back row and Esc alike
    # lead back to the tab.
    open_pinboard(machine)
    machine.click("Advanced")
    row = machine.wait_for_text("Storage", within=TREE)
    machine.click(row.centre)
    machine.wait_for_text("Storage", within=FAVOURITES)
    machine.press("esc")
    machine.wait_until_gone("Setup Tree Map")
    for leave in ("back row", "esc"):
        machine.click("Pinboard")
        machine.click(machine.wait_for_text("Storage", within=PAGE_AREA))
        machine.wait_for_text("SATA Controller", within=PAGE_AREA)
        if leave == "esc":
            machine.press("esc")
        else:
            machine.click(machine.wait_for_text("Pinboard\\Storage", within=PAGE_AREA))
        machine.wait_until_gone("SATA Controller", within=PAGE_AREA)
        # Clear of the rows, which the pointer would hide.
        machine.move(CLEAR_OF_THE_PAGE)
        machine.wait_for_text(DEFAULT_FAVOURITES[0], within=PAGE_AREA)
        assert not machine.screen().find("Quit without saving"), leave
    keep(machine.settle(), "setup_pinboard_tab_after_esc")
    machine.power_off()
