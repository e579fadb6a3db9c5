"""Signed update capsules of the board's firmware, and what a server offers them with.

A capsule is our volume of a built ROM behind a signed header (uefi/board/signed_capsule.h), with
the facts file rewritten to the capsule's version. The update key is an ECDSA P-256 pair in a
PEM file.
"""

import argparse
import hashlib
import io
import os
import struct
import sys
import zipfile
from pathlib import Path
from uuid import UUID

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, utils

from tools import rom
from tools.firmware_volume import File, FileType, Section, SectionType, Volume, pack_sections

CAPSULE_GUID = UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
FACTS_FILE = UUID("6E0F4B3A-2C71-4D58-9A1E-83B5C27D40F6")
IMAGE_OFFSET = 0x1000
_HEADER = struct.Struct("<16sIIIHH")
_SIGNATURE_AT = _HEADER.size
_SIGNATURE_SIZE = 64

def facts(model: str, version: str, date: str) -> bytes:
    if len(version) != 4 or not version.isdigit():
        raise ValueError(f"the version {version!r} is not four digits")
    return b"".join(text.encode("ascii") + b"\0" for text in (model, version, date))


def load_key(path: Path) -> ec.EllipticCurvePrivateKey:
    key = serialization.load_pem_private_key(path.read_bytes(), password=None)
    if not isinstance(key, ec.EllipticCurvePrivateKey) or key.curve.name != "secp256r1":
        raise ValueError(f"{path} holds no P-256 key")
    return key


def make_key(path: Path) -> None:
    key = ec.generate_private_key(ec.SECP256R1())
    pem = key.private_bytes(
        serialization.Encoding.PEM,
        serialization.PrivateFormat.PKCS8,
        serialization.NoEncryption(),
    )
    path.parent.mkdir(parents=True, exist_ok=True)
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "wb") as output:
        output.write(pem)


def public_point(key: ec.EllipticCurvePrivateKey) -> bytes:
    return key.public_key().public_bytes(
        serialization.Encoding.X962, serialization.PublicFormat.UncompressedPoint
    )


def public_key_header(key: ec.EllipticCurvePrivateKey) -> str:
    point = public_point(key)
    rows = [", ".join(f"0x{byte:02X}" for byte in point[i : i + 12]) for i in range(0, 65, 12)]
    body = ",\n    ".join(rows)
    return (
        "// Made by the build from the update signing key.\n#pragma once\n\n#include <cstdint>\n\n"
        "namespace qx::flash {\n\n"
        f"inline constexpr uint8_t kUpdatePublicKey[{len(point)}] = {{\n    {body}}};\n\n"
        "}  // namespace qx::flash\n"
    )


def sign(capsule: bytearray, key: ec.EllipticCurvePrivateKey) -> None:
    covered = bytes(capsule[:_SIGNATURE_AT]) + bytes(capsule[_SIGNATURE_AT + _SIGNATURE_SIZE :])
    der = key.sign(hashlib.sha256(covered).digest(), ec.ECDSA(utils.Prehashed(hashes.SHA256())))
    r, s = utils.decode_dss_signature(der)
    capsule[_SIGNATURE_AT : _SIGNATURE_AT + _SIGNATURE_SIZE] = r.to_bytes(32, "big") + s.to_bytes(
        32, "big"
    )


def with_version(volume: bytes, version: str) -> bytes:
    """The volume with its facts file telling the given version."""
    model, _, date = read_facts(volume)
    parsed = Volume.parse(volume)
    section = Section(SectionType.RAW, facts(model, version, date))
    parsed.files = [
        File(FACTS_FILE, FileType.FREEFORM, pack_sections([section])) if f.guid == FACTS_FILE else f
        for f in parsed.files
    ]
    return parsed.pack()


def build_capsule(volume: bytes, key: ec.EllipticCurvePrivateKey) -> bytes:
    size = IMAGE_OFFSET + len(volume)
    capsule = bytearray(IMAGE_OFFSET)
    _HEADER.pack_into(capsule, 0, CAPSULE_GUID.bytes_le, IMAGE_OFFSET, 0, size, IMAGE_OFFSET, 64)
    capsule += volume
    sign(capsule, key)
    return bytes(capsule)


def server_files(
    capsule: bytes, name: str, version: str, date: str, folder: str
) -> tuple[bytes, str]:
    """The zip that holds the capsule, and an index that offers it."""
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as output:
        output.writestr(name, capsule)
    day_first = "/".join((date[3:5], date[0:2], date[6:]))
    zip_name = Path(name).with_suffix(".zip").name
    index = f"<version> {version}\n<release-date> {day_first}\n<path> {folder}/{zip_name}\n"
    return archive.getvalue(), index


def capsule_name(model: str, version: str) -> str:
    return f"{model.replace(' ', '-')}-{version}.CAP"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    commands = parser.add_subparsers(dest="command", required=True)
    command = commands.add_parser("make-key", help="a new key pair, unless the file exists")
    command.add_argument("key", type=Path)
    command = commands.add_parser("public-key", help="the public half as a C++ header")
    command.add_argument("key", type=Path)
    command.add_argument("header", type=Path)
    command = commands.add_parser("facts", help="the contents of the facts file")
    command.add_argument("--model", required=True)
    command.add_argument("--version", required=True)
    command.add_argument("--date", required=True)
    command.add_argument("output", type=Path)
    command = commands.add_parser("build", help="a signed capsule of a built ROM")
    command.add_argument("--rom", type=Path, required=True)
    command.add_argument("--key", type=Path, required=True)
    command.add_argument("--version", required=True, help="four digits")
    command.add_argument("--output", type=Path, required=True)
    command.add_argument("--server", type=Path, help="a folder for the zip and the index")
    command.add_argument("--index-name", default="index.idx")
    command.add_argument("--folder", default="/pub", help="the zip's folder on the server")
    arguments = parser.parse_args()

    if arguments.command == "make-key":
        if not arguments.key.exists():
            make_key(arguments.key)
    elif arguments.command == "public-key":
        arguments.header.write_text(public_key_header(load_key(arguments.key)))
    elif arguments.command == "facts":
        arguments.output.write_bytes(facts(arguments.model, arguments.version, arguments.date))
    else:
        volume = arguments.rom.read_bytes()[: rom.VOLUME_SIZE]
        try:
            key = load_key(arguments.key)
            capsule = build_capsule(with_version(volume, arguments.version), key)
        except ValueError as error:
            sys.exit(f"{arguments.output}: {error}")
        arguments.output.write_bytes(capsule)
        if arguments.server:
            model, _, date = read_facts(volume)
            archive, index = server_files(
                capsule, arguments.output.name, arguments.version, date, arguments.folder
            )
            arguments.server.mkdir(parents=True, exist_ok=True)
            (arguments.server / arguments.output.with_suffix(".zip").name).write_bytes(archive)
            (arguments.server / arguments.index_name).write_text(index)


def read_facts(volume: bytes) -> tuple[str, str, str]:
    for file in Volume.parse(volume).files:
        if file.guid == FACTS_FILE:
            model, version, date, _ = file.sections[0].data.split(b"\0")
            return model.decode("ascii"), version.decode("ascii"), date.decode("ascii")
    raise ValueError("the volume has no facts file")


if __name__ == "__main__":
    main()
