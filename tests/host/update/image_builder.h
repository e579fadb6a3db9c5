// Small firmware images for the updater's tests: sections, files and volumes packed as the
// build packs them, so that one field at a time can be damaged.
#pragma once

#include <initializer_list>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx::test {

inline constexpr size_t kVolumeHeaderLength = 72;  // 56 bytes and a block map of two entries.

inline void Append(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void Pad(Bytes& bytes, size_t alignment, uint8_t filler) {
  while (bytes.size() % alignment != 0) bytes.push_back(filler);
}

// Overwrites bytes that are already there and never grows the buffer, so `offset + sizeof value`
// must lie within it. The value goes in with the host's byte order.
template <typename T>
void Put(Bytes& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void PutU24(Bytes& bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 3; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 24-bit size counts the 4-byte header too: a 5-byte body gives 9.
inline Bytes Section(uint8_t type, ByteView body) {
  Bytes section(4);
  PutU24(section, 0, static_cast<uint32_t>(4 + body.size()));
  section[3] = type;
  Append(section, body);
  return section;
}

// Pads before a section and not after it, so the list ends with its last section's own bytes: 9
// and 6 bytes give 9 + 3 + 6 = 18.
inline Bytes Sections(std::initializer_list<Bytes> sections) {
  Bytes list;
  for (const Bytes& section : sections) {
    Pad(list, 4, 0);
    Append(list, section);
  }
  return list;
}

inline Bytes CompressionSection(uint8_t compression, uint32_t length, ByteView data) {
  Bytes body(5);
  Put(body, 0, length);
  body[4] = compression;
  Append(body, data);
  return Section(0x01, body);
}

inline Bytes GuidedSection(const EFI_GUID& guid, ByteView data) {
  Bytes body = CopyOf(BytesOf(guid));
  // The 16-byte GUID and 4 more bytes, behind the section's own 4, put the data at 24.
  body.resize(20);
  Put<uint16_t>(body, 16, 24);  // Data offset from the section's start.
  Append(body, data);
  return Section(0x02, body);
}

inline Bytes File(const EFI_GUID& name, uint8_t type, ByteView body) {
  Bytes file = CopyOf(BytesOf(name));
  file.resize(24);
  file[18] = type;
  PutU24(file, 20, static_cast<uint32_t>(24 + body.size()));
  file[23] = 0xF8;
  Append(file, body);
  return file;
}

// `size` is a minimum, as at least 24 bytes of 0xFF follow the last file: one file of 30 bytes
// gives 72 + 30 + 24 = 126.
inline Bytes Volume(std::initializer_list<Bytes> files, size_t size = 0) {
  Bytes volume(kVolumeHeaderLength);
  std::memcpy(volume.data() + 40, "_FVH", 4);
  Put<uint16_t>(volume, 48, kVolumeHeaderLength);
  for (const Bytes& file : files) {
    Pad(volume, 8, 0xFF);
    Append(volume, file);
  }
  volume.resize(std::max(size, volume.size() + 24), 0xFF);
  // Has to follow the resize, which settles the length.
  Put<uint64_t>(volume, 32, volume.size());
  return volume;
}

}  // namespace qx::test
