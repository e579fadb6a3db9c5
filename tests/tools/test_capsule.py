import hashlib
import io
import lzma
import re
import struct
import zipfile
from uuid import UUID

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec, utils

from tools import capsule
from tools.firmware_volume import File, FileType, Section, SectionType, Volume, pack_sections

VOLUME_SIZE = 0x10000


def built_volume() -> bytes:
    facts = capsule.facts("NERIX B810Q-K R1.0", "1201", "12/26/2026")
    other = UUID("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")
    files = [
        File(guid, FileType.FREEFORM, pack_sections([Section(SectionType.RAW, data)]))
        for guid, data in ((capsule.FACTS_FILE, facts), (other, b"x"))
    ]
    return Volume.create(VOLUME_SIZE, files).pack()


def test_a_capsule_carries_its_version_and_a_signature_over_all_but_itself(tmp_path):
    key_file = tmp_path / "key.pem"
    capsule.make_key(key_file)
    assert key_file.stat().st_mode & 0o077 == 0
    key = capsule.load_key(key_file)
    signed = capsule.build_capsule(capsule.with_version(built_volume(), "1305"), key)

    guid, header_size, _, size, offset, signature_size = struct.unpack_from("<16sIIIHH", signed)
    assert (guid, header_size, size, offset, signature_size) == (
        capsule.CAPSULE_GUID.bytes_le, capsule.IMAGE_OFFSET, len(signed), capsule.IMAGE_OFFSET, 64
    )
    volume = signed[offset:]
    assert capsule.read_facts(volume) == ("NERIX B810Q-K R1.0", "1305", "12/26/2026")
    assert Volume.parse(volume).files[1] == Volume.parse(built_volume()).files[1]

    r, s = int.from_bytes(signed[32:64], "big"), int.from_bytes(signed[64:96], "big")
    digest = hashlib.sha256(signed[:32] + signed[96:]).digest()
    key.public_key().verify(
        utils.encode_dss_signature(r, s), digest, ec.ECDSA(utils.Prehashed(hashes.SHA256()))
    )
    listed = re.findall(r"0x([0-9A-F]{2})", capsule.public_key_header(key))
    assert bytes(int(byte, 16) for byte in listed) == capsule.public_point(key)


def test_a_packed_section_tells_the_decoder_its_size():
    inner = [Section(SectionType.PE32, b"MZ" + bytes(300))]
    section = Section.lzma(inner)
    length, compression = struct.unpack_from("<IB", section.data)
    stream = section.data[5:]
    assert (length, compression) == (len(pack_sections(inner)), 2)
    assert struct.unpack_from("<Q", stream, 5)[0] == length
    assert lzma.decompress(stream[:5] + b"\xff" * 8 + stream[13:], format=lzma.FORMAT_ALONE) == (
        pack_sections(inner)
    )


def test_the_server_gets_the_capsule_zipped_and_an_index_that_offers_it():
    archive, index = capsule.server_files(
        b"capsule", "B810Q-1305.CAP", "1305", "12/26/2026", "/pub/x"
    )
    assert zipfile.ZipFile(io.BytesIO(archive)).read("B810Q-1305.CAP") == b"capsule"
    assert index == "<version> 1305\n<release-date> 26/12/2026\n<path> /pub/x/B810Q-1305.zip\n"
