#include "board/oc_profile/profile_file.h"

#include <cstring>

#include "runtime/byte_reader.h"

namespace qx {
namespace {

constexpr char kMagic[8] = {'Q', 'X', 'O', 'C', 'P', 'R', 'O', 'F'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kCrcPolynomial = 0xEDB88320;
constexpr uint32_t kCrcStart = 0xFFFFFFFF;

struct PROFILE_HEADER {
  char magic[8];
  uint16_t version;
  uint16_t headerSize;
  uint32_t settingsSize;
  EFI_GUID board;
  uint32_t cpuFamily;
  uint32_t settingsCrc;
  uint32_t headerCrc;
  uint32_t reserved;
};
static_assert(sizeof(PROFILE_HEADER) == 48 && offsetof(PROFILE_HEADER, board) == 16 &&
              offsetof(PROFILE_HEADER, headerCrc) == 40);

uint32_t HeaderCrc(PROFILE_HEADER header) {
  header.headerCrc = 0;
  return Crc32(BytesOf(header));
}

}  // namespace

uint32_t Crc32(ByteView bytes) {
  uint32_t crc = kCrcStart;
  for (const uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kCrcPolynomial & (0 - (crc & 1)));
  }
  return ~crc;
}

Bytes BuildOcProfile(const OC_PROFILE_IDENTITY& identity, ByteView settings) {
  PROFILE_HEADER header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.headerSize = sizeof header;
  header.settingsSize = static_cast<uint32_t>(settings.size());
  header.board = identity.board;
  header.cpuFamily = identity.cpuFamily;
  header.settingsCrc = Crc32(settings);
  header.headerCrc = HeaderCrc(header);
  Bytes file(sizeof header + settings.size());
  std::memcpy(file.data(), &header, sizeof header);
  CopyBytes(ByteSpan(file).subspan(sizeof header), settings);
  return file;
}

OC_PROFILE_CHECK CheckOcProfile(ByteView file, const OC_PROFILE_IDENTITY& identity,
                                size_t settingsSize) {
  ByteReader in(file);
  const auto header = in.Record<PROFILE_HEADER>();
  const ByteView settings = in.Bytes(header.settingsSize);
  const bool whole =
      in.Ok() && in.AtEnd() && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
      header.version == kVersion && header.headerSize == sizeof header && header.reserved == 0 &&
      header.headerCrc == HeaderCrc(header) && header.settingsCrc == Crc32(settings);
  if (!whole) return {OcProfileFault::Damaged, {}};
  if (header.board != identity.board) return {OcProfileFault::OtherPlatform, {}};
  if (header.cpuFamily != identity.cpuFamily) return {OcProfileFault::OtherCpuFamily, {}};
  if (settings.size() != settingsSize) return {OcProfileFault::OtherSettingsSize, {}};
  return {std::nullopt, settings};
}

}  // namespace qx
