#include "pool_meter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "runtime/event.h"
#include "runtime/services.h"

namespace qx {
namespace {

using AllocatePoolCall = EFI_STATUS(EFIAPI*)(EFI_MEMORY_TYPE, size_t, void**);
using FreePoolCall = EFI_STATUS(EFIAPI*)(void*);

// Room for the blocks that are live at once: the network stack's packets beside the download.
constexpr unsigned kSlotBits = 14;
constexpr size_t kSlotCount = size_t{1} << kSlotBits;
constexpr size_t kSlotMask = kSlotCount - 1;
// A table kept below this share of full stays quick to probe.
constexpr size_t kMostBlocks = kSlotCount / 4 * 3;
constexpr uint64_t kFibonacciMultiplier = 0x9E3779B97F4A7C15;

// A live block; address 0 marks a free slot.
struct Slot {
  uintptr_t address;
  size_t size;
};

struct Meter {
  AllocatePoolCall allocate;
  FreePoolCall free;
  size_t blocks;
  uint64_t live, peak, untracked;
};

Meter gMeter;
// Apart from the counts, since it is far too large to pass through the stack.
Slot gSlots[kSlotCount];

size_t HomeOf(uintptr_t address) {
  return static_cast<size_t>(address * kFibonacciMultiplier >> (64 - kSlotBits));
}

void Remember(uintptr_t address, size_t size) {
  if (gMeter.blocks == kMostBlocks) {
    ++gMeter.untracked;
    return;
  }
  size_t i = HomeOf(address);
  while (gSlots[i].address) i = (i + 1) & kSlotMask;
  gSlots[i] = {address, size};
  ++gMeter.blocks;
  gMeter.live += size;
  if (gMeter.live > gMeter.peak) gMeter.peak = gMeter.live;
}

// Linear probing without tombstones: the slots after the freed one move back where their probe
// would otherwise stop short of them.
void Forget(uintptr_t address) {
  size_t i = HomeOf(address);
  while (gSlots[i].address != address) {
    if (!gSlots[i].address) return;  // Allocated before the meter started.
    i = (i + 1) & kSlotMask;
  }
  gMeter.live -= gSlots[i].size;
  --gMeter.blocks;
  for (size_t j = (i + 1) & kSlotMask; gSlots[j].address; j = (j + 1) & kSlotMask) {
    const size_t home = HomeOf(gSlots[j].address);
    const bool reachable = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (reachable) continue;
    gSlots[i] = gSlots[j];
    i = j;
  }
  gSlots[i] = {};
}

// Callers come at every priority up to TPL_NOTIFY, so the table is touched at the highest.
EFI_STATUS EFIAPI MeteredAllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
  const EFI_STATUS status = gMeter.allocate(type, size, buffer);
  if (!EFI_ERROR(status)) {
    const ScopedRaisedTpl raised(TPL_HIGH_LEVEL);
    Remember(reinterpret_cast<uintptr_t>(*buffer), size);
  }
  return status;
}

// The block is forgotten before it is freed, so that an allocation from a notify function cannot
// be given its address while the table still holds it.
EFI_STATUS EFIAPI MeteredFreePool(void* buffer) {
  {
    const ScopedRaisedTpl raised(TPL_HIGH_LEVEL);
    Forget(reinterpret_cast<uintptr_t>(buffer));
  }
  return gMeter.free(buffer);
}

void SetPoolCalls(AllocatePoolCall allocate, FreePoolCall free) {
  const ScopedRaisedTpl raised(TPL_HIGH_LEVEL);
  gBS->AllocatePool = allocate;
  gBS->FreePool = free;
  gBS->Hdr.CRC32 = 0;
  uint32_t crc = 0;
  gBS->CalculateCrc32(gBS, gBS->Hdr.HeaderSize, &crc);
  gBS->Hdr.CRC32 = crc;
}

}  // namespace

PoolMeter::PoolMeter() {
  gMeter = {.allocate = gBS->AllocatePool, .free = gBS->FreePool};
  std::fill(std::begin(gSlots), std::end(gSlots), Slot{});
  SetPoolCalls(MeteredAllocatePool, MeteredFreePool);
}

PoolMeter::~PoolMeter() {
  SetPoolCalls(gMeter.allocate, gMeter.free);
}

uint64_t PoolMeter::Peak() const {
  return gMeter.peak;
}

uint64_t PoolMeter::Live() const {
  return gMeter.live;
}

uint64_t PoolMeter::Untracked() const {
  return gMeter.untracked;
}

}  // namespace qx
