"""The platform's own drivers' forms, which nobody here wrote, used through the advanced page:
each of the nine opens from Other Drivers; a VLAN, a static IPv4 address, a RAM disk and a
preferred resolution are set through them, and what their drivers store survives a reset."""

import struct

from tests.system.rig import keep
from tests.system.test_advanced_page import PAGE_AREA, open_setup, page_reads

NETWORK_STACK_VENDOR = "D1405D16-7AFC-4695-BB12-41459D3695A2"
FORMSETS = (
    "OVMF Platform Configuration",
    "iSCSI Configuration",
    "Secure Boot Configuration",
    "RAM Disk Configuration",
    "Auth Configuration",
    "VLAN Configuration",
    "IPv4 Network Configuration",
    "IPv6 Network Configuration",
    "HTTP Boot Configuration",
)
# The emulator's network card, whose address names the network drivers' variables.
CARD = "525400123456"
VLAN_VENDOR = "9E23D768-D2F3-4366-9FC3-3A7ABA864374"
IP4_CONFIG_VENDOR = "5B446ED1-E30B-4FAA-871A-3654ECA36080"
PLATFORM_VENDOR = "7235C51C-0C80-4CAB-87AC-3B084A6304B1"
VLAN_ID = 1234
ADDRESS, NETMASK, GATEWAY = "192.168.88.10", "255.255.255.0", "192.168.88.1"
RESOLUTION = (1024, 768)
VALUE_COLUMN = 600


def with_network_card(machine):
    machine.plant("NetworkStackVar", b"\1" + bytes(7), vendor=NETWORK_STACK_VENDOR)
    machine.add_network_card()


def open_formset(machine, title):
    machine.click("Advanced")
    page_reads(machine, "Other Drivers")
    machine.scroll(30)
    machine.click(page_reads(machine, title))
    # A formset's page need not bear the title of its entry ("Auth Configuration" does not), and
    # its back row may show its way down only in part; it has no "Other Drivers" heading.
    machine.wait_until_gone("Other Drivers", within=PAGE_AREA)


def at_the_advanced_tabs_page(machine):
    """The Advanced tab's own page shows its "Other Drivers" heading however far it is scrolled,
    as it holds too few rows to scroll the heading away; no formset's page shows it."""
    return machine.settle().part(PAGE_AREA).find("Other Drivers")


def leave_formset(machine, depth=3):
    """Esc up to the Advanced tab's own page; a formset's pages lie at most `depth` deep."""
    for _ in range(depth):
        if at_the_advanced_tabs_page(machine):
            return
        machine.press("esc")
    assert at_the_advanced_tabs_page(machine)


def enter_text(machine, prompt, text):
    row = page_reads(machine, prompt)
    machine.click((VALUE_COLUMN, row.centre[1]))
    machine.type(text)
    machine.press("enter")
    page_reads(machine, text)


def test_each_of_the_platforms_formsets_opens_from_other_drivers(machine):
    with_network_card(machine)
    open_setup(machine)
    for title in FORMSETS:
        open_formset(machine, title)
        keep(machine.settle(), "foreign_" + title.split()[0].lower())
        leave_formset(machine)


def add_vlan(machine):
    open_formset(machine, "VLAN Configuration")
    machine.click(page_reads(machine, "Enter Configuration Menu"))
    enter_text(machine, "VLAN ID", str(VLAN_ID))
    machine.click(page_reads(machine, "Add VLAN"))
    keep(machine.settle(), "foreign_vlan_added")
    leave_formset(machine)


def set_static_address(machine):
    open_formset(machine, "IPv4 Network Configuration")
    row = page_reads(machine, "Configured")
    machine.click(machine.screen().part((VALUE_COLUMN - 200, row.top, 800, row.bottom)).find("On"))
    enter_text(machine, "Local IP Address", ADDRESS)
    enter_text(machine, "Local NetMask", NETMASK)
    enter_text(machine, "Local Gateway", GATEWAY)
    keep(machine.settle(), "foreign_ipv4_static")
    # The driver asks for a save of everything and the end of setup.
    machine.click(page_reads(machine, "Save Changes and Exit"))
    machine.wait_for_text("Save configuration and exit?")
    machine.press("enter")
    # Setup stores the drivers' values and leaves; nothing of its own asks for a reset.
    machine.wait_until_gone("Save configuration and exit?")
    machine.wait_until_gone("Other Drivers")


def create_ram_disk(machine):
    open_formset(machine, "RAM Disk Configuration")
    machine.click(page_reads(machine, "Create raw"))
    machine.click(page_reads(machine, "Create & Exit"))
    # The driver creates the disk and asks to leave the form: its parent is shown again.
    page_reads(machine, "Created RAM disk list")
    machine.wait_until_gone("Create & Exit", within=PAGE_AREA)
    keep(machine.settle(), "foreign_ram_disk_created")
    leave_formset(machine)


def choose_resolution(machine):
    open_formset(machine, "OVMF Platform Configuration")
    row = page_reads(machine, "Change Preferred Resolution")
    machine.click((VALUE_COLUMN, row.centre[1]))
    machine.click(machine.wait_for_text("%dx%d" % RESOLUTION))
    machine.click(page_reads(machine, "Commit Changes and Exit"))
    leave_formset(machine)


def test_a_vlan_an_address_a_ram_disk_and_a_resolution_are_set_and_kept(machine):
    with_network_card(machine)
    open_setup(machine)
    create_ram_disk(machine)
    choose_resolution(machine)
    set_static_address(machine)
    machine.power_off()
    ip4 = machine.variable(CARD, IP4_CONFIG_VENDOR)
    for address in (ADDRESS, NETMASK, GATEWAY):
        assert bytes(int(part) for part in address.split(".")) in ip4, address
    platform = machine.variable("PlatformConfig", PLATFORM_VENDOR)
    assert platform[:8] == struct.pack("<II", *RESOLUTION)

    # Adding a VLAN takes effect at once: the driver stores it without setup's save.
    open_setup(machine)
    add_vlan(machine)
    machine.power_off()
    vlans = machine.variable(CARD, VLAN_VENDOR)
    assert vlans and struct.pack("<H", VLAN_ID) in vlans

