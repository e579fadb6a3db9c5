"""A PPPoE concentrator and PPP peer for the system tests, on a tap device of its own network
namespace: discovery, LCP, PAP or CHAP with MD5, and IPCP with the DNS options. It records what
happens as JSON lines, one event each, and counts every frame that does not decode as malformed.
With --tun, it also carries the session's IPv4 packets to and from a tun device of that name,
through which the namespace's own servers answer the client's address. With --capture, every
frame that it receives or sends is written to a pcap file.

    python -m tests.system.rig.pppoe_peer --interface qxppp0 --events events.jsonl --auth chap
"""

import argparse
import fcntl
import hashlib
import json
import os
import select
import socket
import struct
import subprocess
import time
from pathlib import Path

ETH_P_ALL = 0x0003
DISCOVERY, SESSION = 0x8863, 0x8864
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
TAG_SERVICE, TAG_AC_NAME, TAG_HOST_UNIQ, TAG_COOKIE = 0x0101, 0x0102, 0x0103, 0x0104
LCP, PAP, CHAP, IPCP, IPV4 = 0xC021, 0xC023, 0xC223, 0x8021, 0x0021
CONF_REQ, CONF_ACK, CONF_NAK, CONF_REJ, TERM_REQ, TERM_ACK = 1, 2, 3, 4, 5, 6
ECHO_REQ, ECHO_REPLY = 9, 10
OUR_MAC = bytes.fromhex("020000000ac0")
SESSION_ID = 0x0042
COOKIE = b"qx-peer-cookie"
MAGIC = 0x51585045
ADDRESSES = {"client": bytes([10, 64, 0, 2]), "peer": bytes([10, 64, 0, 1]),
             "dns1": bytes([10, 64, 0, 53]), "dns2": bytes([10, 64, 0, 54])}
RESEND_SECONDS = 1.0
SESSION_MTU = 1492
TUNSETIFF, IFF_TUN, IFF_NO_PI = 0x400454CA, 0x0001, 0x1000
PCAP_MAGIC, PCAP_ETHERNET, PCAP_SNAP_LENGTH = 0xA1B2C3D4, 1, 65535


def tags(payload: bytes) -> dict[int, bytes] | None:
    found, at = {}, 0
    while at < len(payload):
        if at + 4 > len(payload):
            return None
        kind, length = struct.unpack_from(">HH", payload, at)
        if at + 4 + length > len(payload):
            return None
        found.setdefault(kind, payload[at + 4 : at + 4 + length])
        at += 4 + length
    return found


def options(data: bytes) -> list[tuple[int, bytes]] | None:
    found, at = [], 0
    while at < len(data):
        if at + 2 > len(data) or data[at + 1] < 2 or at + data[at + 1] > len(data):
            return None
        found.append((data[at], data[at + 2 : at + data[at + 1]]))
        at += data[at + 1]
    return found


def option(kind: int, value: bytes) -> bytes:
    return bytes([kind, 2 + len(value)]) + value


class Peer:
    def __init__(self, interface: str, events: Path, auth: str, account: tuple[str, str],
                 silent: bool, vanish: bool, tun: int | None = None,
                 capture: Path | None = None):
        self.socket = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
        self.socket.bind((interface, 0))
        self.events = events.open("a", buffering=1)
        self.auth, self.account, self.silent, self.vanish = auth, account, silent, vanish
        self.vanished = False
        self.client = b""
        self.identifier = 0
        self.new_session()
        self.last_request = 0.0
        self.tun = tun
        self.carried = {"in": 0, "out": 0}
        self.capture = capture.open("wb", buffering=0) if capture else None
        if self.capture:
            self.capture.write(struct.pack("<IHHiIII", PCAP_MAGIC, 2, 4, 0, 0, PCAP_SNAP_LENGTH,
                                           PCAP_ETHERNET))

    def new_session(self) -> None:
        """Each session negotiates from the start, whatever an earlier one of the client reached."""
        self.lcp = {"ours_acked": False, "theirs_acked": False}
        self.ipcp = {"ours_acked": False, "theirs_acked": False}
        self.authenticated = False
        self.challenge = b""

    def record(self, frame: bytes) -> None:
        if self.capture:
            now = time.time()
            seconds, micro = int(now), int(now % 1 * 1_000_000)
            self.capture.write(struct.pack("<IIII", seconds, micro, len(frame), len(frame)) + frame)

    def note(self, event: str, **details) -> None:
        self.events.write(json.dumps({"event": event, "at": time.monotonic(), **details}) + "\n")

    def send(self, ethertype: int, code: int, session: int, payload: bytes) -> None:
        header = self.client + OUR_MAC + struct.pack(">HBBHH", ethertype, 0x11, code, session,
                                                     len(payload))
        self.record(header + payload)
        self.socket.send(header + payload)

    def send_ppp(self, protocol: int, code: int, identifier: int, data: bytes) -> None:
        packet = struct.pack(">HBBH", protocol, code, identifier, 4 + len(data)) + data
        self.send(SESSION, 0, SESSION_ID, packet)

    def request(self, protocol: int, data: bytes) -> None:
        self.identifier = (self.identifier + 1) & 0xFF
        self.send_ppp(protocol, CONF_REQ, self.identifier, data)
        self.last_request = time.monotonic()

    # Discovery

    def discovery(self, source: bytes, code: int, session: int, payload: bytes) -> None:
        found = tags(payload)
        if found is None:
            return self.note("malformed", reason="tags")
        if code == PADI:
            self.note("PADI")
            if self.silent:
                return
            self.client = source
            reply = b"".join(struct.pack(">HH", kind, len(value)) + value for kind, value in [
                (TAG_SERVICE, found.get(TAG_SERVICE, b"")), (TAG_AC_NAME, b"qx-peer"),
                (TAG_HOST_UNIQ, found.get(TAG_HOST_UNIQ, b"")), (TAG_COOKIE, COOKIE)])
            self.send(DISCOVERY, PADO, 0, reply)
        elif code == PADR:
            self.note("PADR", cookie=found.get(TAG_COOKIE) == COOKIE)
            echoed = [(kind, found.get(kind, b"")) for kind in (TAG_SERVICE, TAG_HOST_UNIQ)]
            reply = b"".join(struct.pack(">HH", kind, len(value)) + value for kind, value in echoed)
            self.new_session()
            self.send(DISCOVERY, PADS, SESSION_ID, reply)
            if self.vanish:
                self.vanished = True
                return self.note("vanished")
            self.lcp_request()
        elif code == PADT:
            self.note("PADT", session=session)

    # PPP

    def lcp_request(self) -> None:
        auth = {"chap": struct.pack(">HB", CHAP, 5), "pap": struct.pack(">H", PAP)}.get(self.auth)
        data = option(1, struct.pack(">H", 1492)) + option(5, struct.pack(">I", MAGIC))
        # Options that an ordinary server asks for and that the client turns down.
        if not self.lcp.get("rejected"):
            data += option(13, b"\x06")
        if auth:
            data = option(3, auth) + data
        self.request(LCP, data)

    def ipcp_request(self) -> None:
        self.request(IPCP, option(3, ADDRESSES["peer"]))

    def session(self, payload: bytes) -> None:
        if payload[:2] == struct.pack(">H", IPV4):
            return self.carry_in(payload[2:])
        if len(payload) < 6:
            return self.note("malformed", reason="short session frame")
        protocol, code, identifier, length = struct.unpack_from(">HBBH", payload)
        if length < 4 or 2 + length > len(payload):
            return self.note("malformed", reason="PPP length")
        data = payload[6 : 2 + length]
        handler = {LCP: self.on_lcp, PAP: self.on_pap, CHAP: self.on_chap, IPCP: self.on_ipcp}
        if protocol in handler:
            handler[protocol](code, identifier, data)

    def on_lcp(self, code: int, identifier: int, data: bytes) -> None:
        if code == CONF_REQ:
            if options(data) is None:
                return self.note("malformed", reason="LCP options")
            self.send_ppp(LCP, CONF_ACK, identifier, data)
            self.lcp["theirs_acked"] = True
        elif code == CONF_ACK:
            self.lcp["ours_acked"] = True
        elif code == CONF_REJ:
            self.lcp["rejected"] = True
            self.lcp_request()
        elif code == ECHO_REPLY:
            self.note("echo-reply")
        elif code == TERM_REQ:
            self.send_ppp(LCP, TERM_ACK, identifier, b"")
            self.note("LCP-terminated")
        if code in (CONF_REQ, CONF_ACK) and self.lcp["ours_acked"] and self.lcp["theirs_acked"]:
            self.lcp_opened()

    def lcp_opened(self) -> None:
        self.note("LCP-opened")
        self.send_ppp(LCP, ECHO_REQ, 0x77, struct.pack(">I", MAGIC) + b"alive?")
        if self.auth == "chap":
            self.challenge = os.urandom(16)
            self.send_ppp(CHAP, 1, 0x21, bytes([16]) + self.challenge + b"qx-peer")
        elif self.auth == "none":
            self.authenticated = True
            self.ipcp_request()

    def authenticated_as(self, good: bool, protocol: int, identifier: int) -> None:
        self.note("auth-ok" if good else "auth-failed")
        if protocol == PAP:
            self.send_ppp(PAP, 2 if good else 3, identifier, b"\x00")
        else:
            self.send_ppp(CHAP, 3 if good else 4, identifier, b"ok" if good else b"no")
        if good:
            self.authenticated = True
            self.ipcp_request()
        else:
            self.send_ppp(LCP, TERM_REQ, 0x66, b"")

    def on_pap(self, code: int, identifier: int, data: bytes) -> None:
        if code != 1 or not data or 1 + data[0] >= len(data):
            return self.note("malformed", reason="PAP")
        name = data[1 : 1 + data[0]]
        password = data[2 + data[0] : 2 + data[0] + data[1 + data[0]]]
        good = (name.decode(), password.decode()) == self.account
        self.authenticated_as(good, PAP, identifier)

    def on_chap(self, code: int, identifier: int, data: bytes) -> None:
        if code != 2 or not data or data[0] != 16 or len(data) < 17:
            return self.note("malformed", reason="CHAP")
        expected = hashlib.md5(bytes([identifier]) + self.account[1].encode() + self.challenge)
        good = data[1:17] == expected.digest() and data[17:].decode() == self.account[0]
        self.authenticated_as(good, CHAP, identifier)

    def on_ipcp(self, code: int, identifier: int, data: bytes) -> None:
        found = options(data)
        if found is None:
            return self.note("malformed", reason="IPCP options")
        if code == CONF_REQ:
            wanted = {3: ADDRESSES["client"], 129: ADDRESSES["dns1"], 131: ADDRESSES["dns2"]}
            if all(value == wanted.get(kind) for kind, value in found):
                self.send_ppp(IPCP, CONF_ACK, identifier, data)
                self.ipcp["theirs_acked"] = True
            else:
                nak = b"".join(option(kind, wanted[kind]) for kind, _ in found if kind in wanted)
                self.send_ppp(IPCP, CONF_NAK, identifier, nak)
        elif code == CONF_ACK:
            self.ipcp["ours_acked"] = True
        if self.ipcp["ours_acked"] and self.ipcp["theirs_acked"]:
            self.note("IPCP-opened", address=".".join(map(str, ADDRESSES["client"])))
            self.ipcp["ours_acked"] = False

    # IPv4 over the session

    def carry_in(self, packet: bytes) -> None:
        if len(packet) < 20 or packet[0] >> 4 != 4 or len(packet) > SESSION_MTU:
            return self.note("malformed", reason="IPv4 packet", size=len(packet))
        if self.tun is None:
            return
        if not self.carried["in"]:
            self.note("ip-carried", source=".".join(map(str, packet[12:16])))
        self.carried["in"] += 1
        os.write(self.tun, packet)

    def carry_out(self) -> None:
        packet = os.read(self.tun, 65536)
        if not self.client or not self.ipcp["theirs_acked"] or packet[0] >> 4 != 4:
            return
        self.carried["out"] += 1
        self.send(SESSION, 0, SESSION_ID, struct.pack(">H", IPV4) + packet)

    def resend(self) -> None:
        """Requests that went unanswered go again, as the PPP standard's restart timer says."""
        waited = time.monotonic() - self.last_request
        if not self.client or self.vanished or waited < RESEND_SECONDS:
            return
        if not self.lcp["ours_acked"]:
            self.lcp_request()
        elif self.authenticated and not self.ipcp["theirs_acked"] and not self.ipcp["ours_acked"]:
            self.ipcp_request()

    def serve(self) -> None:
        self.note("ready")
        sources = [self.socket] + ([self.tun] if self.tun is not None else [])
        while True:
            readable, _, _ = select.select(sources, [], [], RESEND_SECONDS / 4)
            if self.tun in readable:
                self.carry_out()
            if self.socket in readable:
                try:
                    frame = self.socket.recv(2048)
                except OSError:
                    return self.note("interface gone")  # the emulator has switched off
                self.frame(frame)
            self.resend()

    def frame(self, frame: bytes) -> None:
        if len(frame) < 14 or frame[6:12] == OUR_MAC:
            return
        self.record(frame)
        ethertype = struct.unpack_from(">H", frame, 12)[0]
        if ethertype not in (DISCOVERY, SESSION):
            return
        if len(frame) < 20:
            return self.note("malformed", reason="short frame")
        version, code, session, length = struct.unpack_from(">BBHH", frame, 14)
        if version != 0x11 or 20 + length > len(frame):
            return self.note("malformed", reason="PPPoE header")
        payload = frame[20 : 20 + length]
        if ethertype == DISCOVERY:
            self.discovery(frame[6:12], code, session, payload)
        elif session == SESSION_ID and code == 0:
            if not self.vanished:
                self.session(payload)
        else:
            self.note("malformed", reason="session id or code")


def wait_for_interface(interface: str, timeout: float = 60) -> None:
    """Asks the kernel, not /sys, which shows the devices of the namespace that mounted it."""
    deadline = time.monotonic() + timeout
    while not any(name == interface for _, name in socket.if_nameindex()):
        if time.monotonic() > deadline:
            raise SystemExit(f"no interface {interface}")
        time.sleep(0.05)
    subprocess.run(["ip", "link", "set", interface, "up"], check=True)


def open_tun(name: str) -> int:
    """A tun device that points at the client's address, with room for a session's packets."""
    tun = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tun, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    ours, client = ".".join(map(str, ADDRESSES["peer"])), ".".join(map(str, ADDRESSES["client"]))
    subprocess.run(["ip", "link", "set", name, "up", "mtu", str(SESSION_MTU)], check=True)
    subprocess.run(["ip", "addr", "add", ours, "peer", client, "dev", name], check=True)
    return tun


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--interface", required=True)
    parser.add_argument("--events", type=Path, required=True)
    parser.add_argument("--auth", choices=["chap", "pap", "none"], default="chap")
    parser.add_argument("--account", default="user:password", help="name:password")
    parser.add_argument("--silent", action="store_true", help="answer nothing")
    parser.add_argument("--vanish", action="store_true", help="answer nothing after the PADS")
    parser.add_argument("--tun", help="carry IPv4 through a tun device of this name")
    parser.add_argument("--capture", type=Path, help="write the frames to this pcap file")
    arguments = parser.parse_args()
    tun = open_tun(arguments.tun) if arguments.tun else None
    wait_for_interface(arguments.interface)
    name, _, password = arguments.account.partition(":")
    Peer(arguments.interface, arguments.events, arguments.auth, (name, password),
         arguments.silent, arguments.vanish, tun, arguments.capture).serve()


if __name__ == "__main__":
    main()
