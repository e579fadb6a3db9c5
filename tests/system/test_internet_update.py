"""The firmware updater's internet road, against the servers of tests/system/rig/network_peers.py:
the update-method popup, the network stack's switch and its reset, a DHCP connection, the update
index, and the download that is verified, flashed and read back from the ROM after the reset."""

import struct
import subprocess
from pathlib import Path

import pytest

from tests.system.rig import BUILD, application
from tests.system.rig.capsules import next_capsule
from tests.system.rig.namespace import needs_network_namespace
from tests.system.rig.network_peers import NETWORK_STACK_VENDOR, NetworkPeers
from tests.system.rig.pppoe_peer import DISCOVERY, LCP, OUR_MAC, PADI, PADR, PADT, SESSION, TERM_REQ
from tests.system.rig.updater import TIMEOUT as UPDATER_TIMEOUT
from tests.system.rig.updater import choose_file, request_updater
from tests.system.test_pppoe import (
    INTERFACE,
    NAME,
    PASSWORD,
    RESOLVER,
    TUN,
    WEB_SERVER,
    Concentrator,
)
from tools import capsule, rom

pytestmark = needs_network_namespace

SCREENS = BUILD / "screens" / "internet_update"
INDEX_PATH = "pub/TELV/mb/idx/Z2/NERIX-B810Q-K-R1.idx"
ARCHIVE_FOLDER = "pub/TELV/mb/rom"
FACTORY_TEST_VENDOR = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"
ENTER_UPDATER_VENDOR = "96569704-FCF8-4D11-9972-95C0E1FF65B7"
ENTERING_SETUP = "QX Setup: entering setup"
# Non-volatile, boot-service access.
BOOT_VARIABLE = 3
# Where the updater's page shows the running firmware's model, version and date, and where setup's
# advanced mode has its tabs and its page.
FLASH_BOX = (0, 84, 512, 200)
TAB_BAR = (16, 84, 828, 118)
PAGE_AREA = (16, 124, 828, 576)
# Where the pointer covers no text that is read.
PARKING = (1010, 756)


@pytest.fixture(scope="module")
def newer() -> tuple[str, bytes]:
    return next_capsule()


@pytest.fixture
def peers(tmp_path):
    with NetworkPeers(tmp_path) as peers:
        yield peers


def publish(peers: NetworkPeers, version: str, image: bytes) -> str:
    """An index whose newest release is `version`, and its archive holding the image."""
    member = f"B810Q{version}.CAP"
    archive = f"{ARCHIVE_FOLDER}/B810Q{version}.zip"
    (peers.folder / member).write_bytes(image)
    target = peers.folder / "www" / archive
    target.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["zip", "-q", "-9", target, member], cwd=peers.folder, check=True)
    index = peers.folder / "www" / INDEX_PATH
    index.parent.mkdir(parents=True, exist_ok=True)
    index.write_bytes(
        b"<version>\t1100\r\n<release-date>\t01/02/2019\r\n<path>\t/pub/TELV/mb/rom/old.zip\r\n"
        + f"<version>\t{version}\r\n<release-date>\t23/09/2027\r\n<path>\t/{archive}\r\n".encode()
    )
    return member


def enter_updater(machine, peers, stack_on: bool = True, **cable):
    """Cables the machine and asks the next boot for the updater, which the user would reach from
    the setup pages."""
    usb = peers.join(machine, stack_on=stack_on, loader=application("witness"), **cable)
    machine.plant("FTMActiveFlag", b"\0", vendor=FACTORY_TEST_VENDOR)
    machine.plant("EnterQxUpdate", b"\1", vendor=ENTER_UPDATER_VENDOR, attributes=BOOT_VARIABLE)
    return usb


def shot(machine, name: str) -> None:
    SCREENS.mkdir(parents=True, exist_ok=True)
    machine.settle().save(SCREENS / f"{name}.png")


def press_twice(machine, text: str) -> None:
    """A choice of the internet road acts on the second press of its button."""
    box = machine.wait_for_text(text)
    machine.click(box)
    machine.click(box)


def choose_connection(machine, kind: str) -> None:
    machine.wait_for_text("Please select the BIOS update method.", timeout=120)
    press_twice(machine, "via Internet")
    choose_connection_type(machine, kind)


def choose_connection_type(machine, kind: str) -> None:
    machine.wait_for_text("Please select the Internet connection type.")
    press_twice(machine, kind)


def fill_octets(machine, address: str) -> None:
    """An address's four octet boxes, from the focused one on: each typed, then left."""
    for octet in address.split("."):
        machine.type(octet)
        machine.press("tab")


def connect_over_dhcp(machine) -> None:
    machine.wait_for_text("Please select the BIOS update method.", timeout=120)
    press_twice(machine, "via Internet")
    # A first press chooses, and "Next" acts on the choice wherever the focus went meanwhile.
    machine.click(machine.wait_for_text("DHCP"))
    machine.press("right")
    shot(machine, "connection_type")
    machine.click("Next")


def press_ok(machine) -> None:
    machine.click(machine.wait_for_text("OK"))


def close_status_page(machine, status: str) -> None:
    """"OK", which has the focus, closes the network page and leaves the updater's page."""
    machine.press("enter")
    machine.wait_until_gone(status)
    screen = machine.settle()
    assert "Please select the Internet connection type." not in screen
    assert "TELV QX Flash 3 Utility" in screen


# The station, mask, gateway and resolver of the fixed-address tests, in page order.
FIXED_ADDRESSES = ("192.168.77.60", "255.255.255.0", "192.168.77.1", "192.168.77.53")
FIXED_ADDRESSES_PROMPT = "Please enter the following addresses:"


def open_fixed_addresses(machine, peers, newer) -> None:
    """The updater's fixed-address page, with a newer release published on the server."""
    version, signed = newer
    publish(peers, version, signed)
    enter_updater(machine, peers)
    machine.power_on()
    choose_connection(machine, "Fixed IP")
    machine.wait_for_text(FIXED_ADDRESSES_PROMPT)


def test_a_newer_release_is_downloaded_verified_and_flashed(machine, peers, newer):
    version, signed = newer
    member = publish(peers, version, signed)
    usb = enter_updater(machine, peers, stack_on=False)
    try:
        machine.power_on()
        machine.wait_for_text("Please select the BIOS update method.", timeout=120)
        shot(machine, "update_method")
        press_twice(machine, "via Internet")
        # The stack is off: turning it on costs a reset, after which the updater comes back.
        machine.wait_for_text("Continue?")
        shot(machine, "enable_network")
        machine.click("Yes")
        machine.wait_for_reset(timeout=60)
        assert machine.variable("NetworkStackVar", NETWORK_STACK_VENDOR)[0] == 1

        connect_over_dhcp(machine)
        machine.wait_for_text("Latest BIOS file:", timeout=120)
        assert f"B810Q{version}.zip" in machine.screen()
        shot(machine, "latest_file")
        machine.press("enter")  # on the focused "OK"
        machine.wait_for_text("Do you really want to update BIOS?", timeout=120)
        assert "Download successfully!" in machine.screen()
        shot(machine, "flash_question")
        machine.click("Yes")
        machine.wait_for_reset(timeout=180)
    finally:
        print(peers.log("nginx-access.log"))
    machine.power_off()

    requests = peers.log("nginx-access.log")
    assert f"GET /{INDEX_PATH} HTTP/1.1 200 " in requests
    assert f"GET /{ARCHIVE_FOLDER}/B810Q{version}.zip HTTP/1.1 200 " in requests
    after = machine.rom.read_bytes()
    assert capsule.read_facts(after)[1] == version
    assert after[: rom.VOLUME_SIZE] == signed[capsule.IMAGE_OFFSET :]
    assert usb.read(member) == signed


def test_the_same_version_is_up_to_date_and_a_missing_index_is_not_found(machine, peers):
    volume = machine.rom.read_bytes()[: rom.VOLUME_SIZE]
    _, running, _ = capsule.read_facts(volume)
    publish(peers, running, b"unused")
    enter_updater(machine, peers)
    machine.power_on()
    connect_over_dhcp(machine)
    machine.wait_for_text("BIOS version is already up to date!", timeout=120)
    shot(machine, "up_to_date")

    # "OK" closes the network page; the link stays up, so the internet button checks again at once,
    # and the server no longer has the index.
    (peers.folder / "www" / INDEX_PATH).unlink()
    close_status_page(machine, "BIOS version is already up to date!")
    machine.click(machine.wait_for_text("Internet (Online)"))
    machine.wait_for_text("File not found!", timeout=120)
    assert "Server connection failed." in machine.screen()
    shot(machine, "file_not_found")


def test_a_silent_network_gives_connection_failed(machine, peers):
    enter_updater(machine, peers)
    # Without its servers the namespace answers no lease.
    for process in peers.processes:
        process.terminate()
        process.wait()
    peers.processes.clear()
    machine.power_on()
    connect_over_dhcp(machine)
    machine.wait_for_text("Connection Failed.", timeout=120)
    assert "Please check your network connection" in machine.screen()
    shot(machine, "connection_failed")
    # "OK" closes the network page, and the internet button opens it again on the connection types.
    close_status_page(machine, "Connection Failed.")
    machine.click(machine.wait_for_text("Internet (Offline)"))
    machine.wait_for_text("Please select the Internet connection type.")


def test_fixed_addresses_reach_the_server(machine, peers, newer):
    open_fixed_addresses(machine, peers, newer)
    for address in FIXED_ADDRESSES:
        fill_octets(machine, address)
    machine.wait_for_text("53")
    shot(machine, "fixed_addresses")
    press_ok(machine)
    machine.wait_for_text("Latest BIOS file:", timeout=120)
    assert f"GET /{INDEX_PATH} HTTP/1.1 200 " in peers.log("nginx-access.log")
    # No lease was asked for.
    assert "DHCPDISCOVER" not in peers.log("dnsmasq.log")


def test_a_pppoe_session_reaches_the_server(machine, tmp_path, newer):
    version, signed = newer
    concentrator = Concentrator(tmp_path)
    try:
        with concentrator.serve_behind(tmp_path) as servers:
            servers.serve_names(WEB_SERVER, f"--listen-address={RESOLVER}")
            servers.serve_files(WEB_SERVER)
            publish(servers, version, signed)
            enter_updater(machine, servers, tap=INTERFACE)
            concentrator.start("--auth", "chap", "--tun", TUN)
            machine.power_on()
            choose_connection(machine, "PPPoE")
            machine.wait_for_text("Please enter your PPPoE account and password")
            # Typed into the boxes without Enter: "OK" commits them.
            machine.type(NAME)
            machine.press("tab")
            machine.type(PASSWORD)
            machine.wait_for_text(NAME)
            shot(machine, "pppoe_account")
            assert PASSWORD not in machine.screen()
            press_ok(machine)
            machine.wait_for_text("Latest BIOS file:", timeout=120)
            requests = servers.log("nginx-access.log")
            machine.power_off()
    finally:
        concentrator.close()
    assert f"GET /{INDEX_PATH} HTTP/1.1 200 " in requests
    assert "ip-carried" in concentrator.events()
    assert PASSWORD not in machine.debug_log


def test_a_tampered_download_is_refused_before_its_driver_starts(machine, peers, newer):
    version, signed = newer
    tampered = bytearray(signed)
    tampered[capsule.IMAGE_OFFSET + rom.VOLUME_SIZE // 2] ^= 0x01
    publish(peers, version, bytes(tampered))
    before = machine.rom.read_bytes()
    enter_updater(machine, peers)
    machine.power_on()
    connect_over_dhcp(machine)
    machine.wait_for_text("Latest BIOS file:", timeout=120)
    machine.press("enter")  # on the focused "OK"
    machine.wait_for_text("Selected file is not a proper BIOS!", timeout=120)
    shot(machine, "tampered")
    machine.power_off()
    assert machine.rom.read_bytes()[: rom.VOLUME_SIZE] == before[: rom.VOLUME_SIZE]


def test_an_octet_beyond_its_limit_is_refused_with_a_message(machine, peers, newer):
    open_fixed_addresses(machine, peers, newer)
    # The address's first octet stops at 223.
    machine.type("224")
    machine.press("enter")
    machine.wait_for_text("Invalid Input Range")
    shot(machine, "octet_refused")
    machine.press("enter")
    machine.wait_for_text(FIXED_ADDRESSES_PROMPT)
    shot(machine, "octet_refused_answered")
    # The box still has the focus: what is typed next goes into it.
    for address in FIXED_ADDRESSES:
        fill_octets(machine, address)
    press_ok(machine)
    machine.wait_for_text("Latest BIOS file:", timeout=120)


def test_a_version_flashed_from_a_drive_is_up_to_date_for_the_internet_check(machine, peers, newer):
    """The capsule rewrites only the facts file: the flashed driver was built as the old version."""
    version, signed = newer
    publish(peers, version, signed)
    enter_updater(machine, peers, files={"B810Q.CAP": signed})
    machine.power_on()
    machine.wait_for_text("Please select the BIOS update method.", timeout=120)
    press_twice(machine, "via Storage Devices(s)")
    choose_file(machine, 1)  # below the loader's folder
    machine.wait_for_text("Do you really want to update BIOS?", timeout=UPDATER_TIMEOUT)
    assert f"Ver. {version}" in machine.screen()
    machine.press("enter")
    machine.wait_for_text("Update successfully! System will be reset!", timeout=UPDATER_TIMEOUT)
    machine.press("enter")
    machine.wait_for_reset()
    machine.power_off()
    assert capsule.read_facts(machine.rom.read_bytes())[1] == version

    request_updater(machine)
    machine.power_on()
    connect_over_dhcp(machine)
    machine.wait_for_text("BIOS version is already up to date!", timeout=120)
    # The page behind the status names the flashed version as running, and only there.
    assert f"Version: {version}" in machine.screen()
    shot(machine, "flashed_up_to_date")

    # Setup, entered at the next boot, names the flashed version too: the QX Mode page's header
    # and the Main tab.
    machine.power_off()
    machine.power_on()
    machine.press_until("delete", lambda: ENTERING_SETUP in machine.debug_log, "setup")
    machine.wait_for_text(f"BIOS Ver. {version}", timeout=UPDATER_TIMEOUT)
    shot(machine, "flashed_qx_mode_header")
    machine.press("f7")
    machine.click(machine.wait_for_text("Main", within=TAB_BAR))
    row = machine.wait_for_text("Firmware Version", within=PAGE_AREA)
    machine.wait_for_text(version, within=(row.right, row.top - 4, PAGE_AREA[2], row.bottom + 4))
    shot(machine, "flashed_main_tab")



def test_a_download_refused_with_no_leaves_the_running_version_on_the_page(
    machine, peers, newer
):
    version, signed = newer
    _, running, _ = capsule.read_facts(machine.rom.read_bytes()[: rom.VOLUME_SIZE])
    publish(peers, version, signed)
    enter_updater(machine, peers)
    machine.power_on()
    connect_over_dhcp(machine)
    machine.wait_for_text("Latest BIOS file:", timeout=120)
    machine.press("enter")  # on the focused "OK"
    machine.wait_for_text("Do you really want to update BIOS?", timeout=120)
    assert f"Ver. {version}" in machine.screen()
    machine.click("No")
    machine.wait_until_gone("Do you really want to update BIOS?")

    # Left, and entered again from the Tools page in the same boot.
    machine.press("escape")
    machine.wait_for_text("Do you want to leave QX Flash 3?")
    machine.click("Yes")
    machine.wait_until_gone("TELV QX Flash 3 Utility")
    machine.press("f7")
    machine.click(machine.wait_for_text("Tools", within=TAB_BAR))
    machine.click(machine.wait_for_text("QX Flash", within=PAGE_AREA))
    machine.wait_for_text("Please select the BIOS update method.", timeout=UPDATER_TIMEOUT)
    machine.press("escape")
    machine.wait_until_gone("Please select the BIOS update method.")
    machine.move(PARKING)
    machine.wait_for_text(f"Version: {running}", within=FLASH_BOX)
    # The link is still up, and the internet button, which goes straight to the check, says so.
    machine.wait_for_text("Internet (Online)")
    shot(machine, "refused_download_entered_again")
    assert f"Version: {version}" not in machine.screen().part(FLASH_BOX)


def client_steps(capture: Path) -> list[str]:
    """What the machine sent of discovery and LCP's Terminate-Request, in order, from a pcap file
    of Ethernet frames."""
    data, steps = capture.read_bytes(), []
    names = {PADI: "PADI", PADR: "PADR", PADT: "PADT"}
    at = 24  # the file's header
    while at + 16 <= len(data):
        length = struct.unpack_from("<I", data, at + 8)[0]
        frame = data[at + 16 : at + 16 + length]
        at += 16 + length
        if len(frame) < 20 or frame[6:12] == OUR_MAC:
            continue
        ethertype, code = struct.unpack_from(">H", frame, 12)[0], frame[15]
        if ethertype == DISCOVERY and code in names:
            steps.append(names[code])
        elif ethertype == SESSION and frame[20:23] == struct.pack(">HB", LCP, TERM_REQ):
            steps.append("LCP Terminate-Request")
    return steps


def connect_and_check_over_pppoe(machine) -> None:
    """With the account that the boxes of the PPPoE page hold, up to the status page's "OK"."""
    machine.wait_for_text(NAME)
    press_ok(machine)
    machine.wait_for_text("File not found!", timeout=120)
    close_status_page(machine, "File not found!")


def test_a_pppoe_session_ends_with_padt_before_the_next_one_starts(machine, tmp_path):
    """The server has no index: each check stops the link, and the status page's "OK" closes
    the network page, from which the internet button starts the next connection."""
    concentrator = Concentrator(tmp_path)
    capture = tmp_path / "sessions.pcap"
    try:
        with concentrator.serve_behind(tmp_path) as servers:
            servers.serve_names(WEB_SERVER, f"--listen-address={RESOLVER}")
            servers.serve_files(WEB_SERVER)
            enter_updater(machine, servers, tap=INTERFACE)
            concentrator.start("--auth", "chap", "--tun", TUN, "--capture", str(capture))
            machine.power_on()
            choose_connection(machine, "PPPoE")
            machine.wait_for_text("Please enter your PPPoE account and password")
            machine.type(NAME)
            machine.press("tab")
            machine.type(PASSWORD)
            connect_and_check_over_pppoe(machine)
            shot(machine, "pppoe_status_closed")
            # The check stopped the link, so the internet button offers the connection types.
            machine.click(machine.wait_for_text("Internet (Offline)"))
            choose_connection_type(machine, "PPPoE")
            connect_and_check_over_pppoe(machine)
            machine.power_off()
    finally:
        concentrator.close()
    steps = client_steps(capture)
    second = steps.index("PADI", steps.index("PADR"))
    assert steps[:second].count("PADT") == 1, steps
    assert steps[second - 2 : second] == ["LCP Terminate-Request", "PADT"], steps
    assert "PADR" in steps[second:], steps
