#include "toolkit/files/file_stream.h"

#include <algorithm>

#include "runtime/file.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "toolkit/files/built_in_files.h"
#include "uefi/block_io.h"
#include "uefi/firmware_volume.h"
#include "uefi/load_file.h"
#include "uefi/loaded_image.h"

namespace qx {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kDigits = "0123456789";

bool StartsWithInAnyCase(std::string_view text, std::string_view lowerPrefix) {
  return ToLower(AsciiToUnicode(text)).starts_with(AsciiToUnicode(lowerPrefix));
}

struct AroundColon {
  explicit AroundColon(std::string_view text) : before(text.substr(0, text.find(':'))) {
    if (before.size() < text.size()) after = text.substr(before.size() + 1);
  }

  std::string_view before;
  std::string_view after;
};

uint64_t ParseHex(std::string_view text) {
  if (StartsWithInAnyCase(text, "0x")) text.remove_prefix(2);
  uint64_t value = 0;
  for (const char character : text) {
    const auto digit = HexDigitValue(character);
    if (!digit) break;
    value = value * 16 + *digit;
  }
  return value;
}

// The handle that the path's first number counts to, or null.
EFI_HANDLE NumberedHandle(std::string_view path, const std::vector<EFI_HANDLE>& handles) {
  const size_t digit = path.find_first_of(kDigits);
  if (digit == path.npos) return nullptr;
  const size_t index = TextToInt(AsciiToUnicode(path.substr(digit)));
  return index < handles.size() ? handles[index] : nullptr;
}

bool LabelStartsWith(EFI_HANDLE volume, std::string_view prefix) {
  const auto root = File::OpenRoot(volume);
  const std::u16string label = root ? root->Volume().ValueOr({}).label : u"";
  const auto matches = [](char wanted, char16_t actual) {
    // A byte beyond ASCII must not pass for a character of the last page of the plane.
    const auto byte = static_cast<unsigned char>(wanted);
    return byte == actual || (wanted == '_' && actual == u' ');
  };
  return !prefix.empty() && prefix.size() <= label.size() &&
         std::equal(prefix.begin(), prefix.end(), label.begin(), matches);
}

OpenFile OpenByPrefix(std::string_view path, const FILE_HANDLE_TABLES& tables) {
  std::string_view rest = AroundColon(path).after;
  if (StartsWithInAnyCase(path, "fs")) {
    const EFI_HANDLE volume = NumberedHandle(path, tables.fileSystems);
    return volume ? OpenFileOnFileSystem(volume, rest) : nullptr;
  }
  if (StartsWithInAnyCase(path, "fv")) {
    if (rest.starts_with('\\') || rest.starts_with('/')) rest.remove_prefix(1);
    const AroundColon file(rest);
    const EFI_HANDLE volume = NumberedHandle(path, tables.firmwareVolumes);
    return volume ? OpenFileInFirmwareVolume(volume, file.before, ParseHex(file.after)) : nullptr;
  }
  if (StartsWithInAnyCase(path, "l")) {
    const EFI_HANDLE device = NumberedHandle(path, tables.loadFiles);
    return device ? OpenLoadFile(device) : nullptr;
  }

  const uint64_t start = ParseHex(AroundColon(rest).before);
  const uint64_t size = ParseHex(AroundColon(rest).after);
  if (StartsWithInAnyCase(path, "a")) return OpenMemoryRange(start, size != 0 ? size : -start);
  if (!StartsWithInAnyCase(path, "b")) return nullptr;
  const EFI_HANDLE device = NumberedHandle(path, tables.blockDevices);
  return device ? OpenBlockRange(device, start, size) : nullptr;
}

bool HasFileSystemPrefix(std::string_view path) {
  if (!StartsWithInAnyCase(path, "fs")) return false;
  path.remove_prefix(2);
  const size_t digits = path.find_first_not_of(kDigits);
  if (digits == 0 || digits == path.npos) return false;
  return path.substr(digits).starts_with(":\\") && path.size() > digits + 2;
}

OpenFile SearchVolumes(std::string_view path) {
  const auto openOn = [path](size_t index) {
    return OpenFileRecord(FormatAscii("fs%u:\\%a", index, path));
  };
  const auto volumes = RefreshFileHandleTables().fileSystems;
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  const size_t own =
      std::ranges::find(volumes, image ? image->DeviceHandle : nullptr) - volumes.begin();

  OpenFile file = own < volumes.size() ? openOn(own) : nullptr;
  if (!file && HasFileSystemPrefix(path)) return OpenFileRecord(path);
  for (size_t index = 0; !file && index < volumes.size(); ++index) {
    if (index != own) file = openOn(index);
  }
  return file;
}

}  // namespace

FILE_STREAM::FILE_STREAM(ByteView memory)
    : kind_(Kind::Memory),
      memory_(memory),
      record_(OpenMemoryRange(reinterpret_cast<uintptr_t>(memory.data()), memory.size())) {}

OwnedStream OpenStreamByName(std::string_view name, uint16_t mode) {
  if (mode != kStreamRead) return nullptr;
  if (StartsWithInAnyCase(name, kFileScheme)) {
    OpenFile file = SearchVolumes(name.substr(kFileScheme.size()));
    return file ? std::make_unique<FILE_STREAM>(std::move(file)) : nullptr;
  }
  const ByteView builtIn = FindBuiltInFile(name);
  return builtIn.empty() ? nullptr : std::make_unique<FILE_STREAM>(builtIn);
}

OwnedStream OpenStreamForRead(std::string_view name) {
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the stream is returned, not lost.
  return OpenStreamByName(name, kStreamRead);
}

size_t ReadStream(FILE_STREAM& stream, ByteSpan buffer) {
  return EFI_ERROR(ReadFileRecord(stream.Record(), buffer)) ? 0 : buffer.size();
}

EFI_STATUS SeekStream(FILE_STREAM& stream, int64_t offset, SeekOrigin origin) {
  const EFI_STATUS status = SeekFileRecord(stream.Record(), offset, origin);
  const bool memory = stream.GetKind() == FILE_STREAM::Kind::Memory;
  return memory && EFI_ERROR(status) ? EFI_INVALID_PARAMETER : status;
}

uint64_t GetStreamSize(const FILE_STREAM& stream) {
  return GetFileRecordSize(stream.Record());
}

Buffer ReadRestOfStream(FILE_STREAM& stream) {
  return ReadRestOfFileRecord(stream.Record());
}

FILE_HANDLE_TABLES RefreshFileHandleTables() {
  return {LocateHandles<EFI_BLOCK_IO_PROTOCOL>(), LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>(),
          LocateHandles<EFI_LOAD_FILE_PROTOCOL>(),
          LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()};
}

OpenFile OpenFileRecord(std::string_view path) {
  const FILE_HANDLE_TABLES tables = RefreshFileHandleTables();
  if (path.find(':') == path.npos) return nullptr;
  const AroundColon parts(path);
  for (const EFI_HANDLE volume : tables.fileSystems) {
    if (LabelStartsWith(volume, parts.before)) return OpenFileOnFileSystem(volume, parts.after);
  }
  return OpenByPrefix(path, tables);
}

}  // namespace qx
