#include "board/flash/cfi_flash.h"

#include "board/flash/image_check.h"
#include "runtime/hardware.h"

namespace qx::flash {
namespace {

using hardware::Width;

constexpr uint8_t kReadArray = 0xFF;
constexpr uint8_t kClearStatus = 0x50;
constexpr uint8_t kBlockErase = 0x20;
constexpr uint8_t kConfirm = 0xD0;
constexpr uint8_t kWriteToBuffer = 0xE8;

constexpr uint8_t kStatusReady = 0x80;
constexpr uint8_t kStatusErrors = 0x3A;  // Erase, program, voltage and lock faults.
// Polls of the status register before the part counts as hung.
constexpr uint32_t kPollLimit = 10'000'000;

void Command(size_t offset, uint8_t command) {
  hardware::WriteMmio(kFlashBase + offset, command, Width::Byte);
}

// The status once the part is ready, or nothing.
std::optional<uint8_t> WaitReady(size_t offset) {
  for (uint32_t poll = 0; poll < kPollLimit; ++poll) {
    const auto status = static_cast<uint8_t>(hardware::ReadMmio(kFlashBase + offset, Width::Byte));
    if (status & kStatusReady) return status;
  }
  return std::nullopt;
}

bool Finish(size_t offset) {
  const auto status = WaitReady(offset);
  const bool good = status && (*status & kStatusErrors) == 0;
  Command(offset, kClearStatus);
  Command(offset, kReadArray);
  return good;
}

bool InVolume(size_t offset, size_t size) {
  return offset % kEraseBlockSize == 0 && size <= kVolumeSize && offset <= kVolumeSize - size;
}

bool WriteBuffer(size_t offset, ByteView data) {
  Command(offset, kWriteToBuffer);
  if (!WaitReady(offset)) return Finish(offset);
  Command(offset, static_cast<uint8_t>(data.size() - 1));
  for (size_t i = 0; i < data.size(); ++i) {
    hardware::WriteMmio(kFlashBase + offset + i, data[i], Width::Byte);
  }
  Command(offset, kConfirm);
  return Finish(offset);
}

}  // namespace

bool EraseBlock(size_t offset) {
  if (!InVolume(offset, kEraseBlockSize)) return false;
  Command(offset, kBlockErase);
  Command(offset, kConfirm);
  return Finish(offset);
}

bool WriteBlock(size_t offset, ByteView data) {
  if (data.size() != kEraseBlockSize || !InVolume(offset, kEraseBlockSize)) return false;
  for (size_t done = 0; done < data.size(); done += kWriteBufferSize) {
    if (!WriteBuffer(offset + done, data.subspan(done, kWriteBufferSize))) return false;
  }
  return true;
}

bool Holds(size_t offset, ByteView expected) {
  if (expected.size() % sizeof(uint32_t) != 0 || !InVolume(offset, expected.size())) return false;
  for (size_t i = 0; i < expected.size(); i += sizeof(uint32_t)) {
    const uint32_t word = hardware::ReadMmio(kFlashBase + offset + i, Width::Dword);
    if (word != RecordFrom<uint32_t>(expected.subspan(i, sizeof(uint32_t)))) return false;
  }
  return true;
}

}  // namespace qx::flash
