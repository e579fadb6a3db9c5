"""Reads and writes the platform's store of non-volatile UEFI variables."""

import struct
from dataclasses import dataclass
from uuid import UUID

from tools.firmware_volume import ERASED, VolumeError, measure_volume

GLOBAL_VARIABLE = UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")

NON_VOLATILE = 0x01
BOOT_SERVICE_ACCESS = 0x02
RUNTIME_ACCESS = 0x04
DEFAULT_ATTRIBUTES = NON_VOLATILE | BOOT_SERVICE_ACCESS | RUNTIME_ACCESS

_AUTHENTICATED_STORE = UUID("AAF32C78-947B-439A-A180-2E144EC37792")
_STORE_HEADER = struct.Struct("<16sI8x")
_RECORD_HEADER = struct.Struct("<HBxI28sII16s")
_RECORD_START = 0x55AA
_RECORD_ALIGNMENT = 4
_STATE_ADDED = 0x3F
# The old value while a new one is being written: it holds until that one is complete.
_STATE_BEING_REPLACED = 0x3E


@dataclass(frozen=True)
class Variable:
    data: bytes
    attributes: int = DEFAULT_ATTRIBUTES
    # The monotonic count, time stamp and key index of an authenticated variable.
    authentication: bytes = bytes(28)


def _key(name: str, vendor: UUID | str) -> tuple[str, UUID]:
    return name, UUID(str(vendor))


class VariableStore:
    """The variables of a store's image. A vendor is a UUID or its text."""

    def __init__(self, image: bytes):
        _, header_size = measure_volume(image)
        signature, size = _STORE_HEADER.unpack_from(image, header_size)
        if signature != _AUTHENTICATED_STORE.bytes_le:
            raise VolumeError("the volume is no variable store")
        self._image = image
        self._start = header_size + _STORE_HEADER.size
        self._end = header_size + size
        self.variables: dict[tuple[str, UUID], Variable] = {}
        self._read_records()

    def get(self, name: str, vendor: UUID | str = GLOBAL_VARIABLE) -> bytes | None:
        variable = self.variables.get(_key(name, vendor))
        return variable.data if variable else None

    def set(
        self,
        name: str,
        data: bytes,
        vendor: UUID | str = GLOBAL_VARIABLE,
        attributes: int = DEFAULT_ATTRIBUTES,
    ) -> None:
        self.variables[_key(name, vendor)] = Variable(bytes(data), attributes)

    def delete(self, name: str, vendor: UUID | str = GLOBAL_VARIABLE) -> None:
        self.variables.pop(_key(name, vendor), None)

    def pack(self) -> bytes:
        """The store's image with the variables as they are now."""
        records = b"".join(_pack_record(*key, value) for key, value in self.variables.items())
        room = self._end - self._start
        if len(records) > room:
            raise VolumeError("the variables do not fit in the store")
        return self._image[: self._start] + records.ljust(room, ERASED) + self._image[self._end :]

    def _read_records(self) -> None:
        offset = self._start
        while offset + _RECORD_HEADER.size <= self._end:
            fields = _RECORD_HEADER.unpack_from(self._image, offset)
            start, state, attributes, authentication, name_size, data_size, vendor = fields
            name_at = offset + _RECORD_HEADER.size
            data_at = name_at + name_size
            end = data_at + data_size
            if start != _RECORD_START or end > self._end:
                break
            if state in (_STATE_ADDED, _STATE_BEING_REPLACED):
                name = self._image[name_at:data_at].decode("utf-16-le").rstrip("\0")
                variable = Variable(self._image[data_at:end], attributes, authentication)
                self.variables[name, UUID(bytes_le=vendor)] = variable
            offset = end + -end % _RECORD_ALIGNMENT


def _pack_record(name: str, vendor: UUID, variable: Variable) -> bytes:
    text = (name + "\0").encode("utf-16-le")
    header = _RECORD_HEADER.pack(
        _RECORD_START,
        _STATE_ADDED,
        variable.attributes,
        variable.authentication,
        len(text),
        len(variable.data),
        vendor.bytes_le,
    )
    record = header + text + variable.data
    return record + ERASED * (-len(record) % _RECORD_ALIGNMENT)
