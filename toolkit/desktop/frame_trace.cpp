#include "toolkit/desktop/frame_trace.h"

#include <array>

#include "runtime/debug.h"
#include "runtime/hardware.h"
#include "runtime/heap_use.h"
#include "runtime/services.h"
#include "toolkit/desktop/clock.h"

namespace qx {
namespace {

constexpr uint64_t kNanosecondsPerMicrosecond = 1000;
// Room for the memory map, kept outside the pool so that reading it changes nothing there.
constexpr size_t kMemoryMapRoom = 64 * 1024;

bool gFrameTraceOn = false;
alignas(EFI_MEMORY_DESCRIPTOR) std::array<uint8_t, kMemoryMapRoom> gMemoryMap;

uint64_t Microseconds(uint64_t ticks) {
  return TscToNanoseconds(ticks) / kNanosecondsPerMicrosecond;
}

uint64_t Now() {
  return Microseconds(hardware::ReadTimeStampCounter());
}

}  // namespace

void EnableFrameTrace(bool on) {
  gFrameTraceOn = on;
}

bool IsFrameTraceOn() {
  return gFrameTraceOn;
}

void TraceKey() {
  if (gFrameTraceOn) {
    DebugPrint("trace key %lu %lu %lu\n", Now(), CountPoolPages(), CountHeapBytes());
  }
}

void TraceFrame(uint64_t startTicks, uint64_t composeTicks, uint64_t pixels) {
  if (gFrameTraceOn) {
    DebugPrint("trace frame %lu %lu %lu %lu\n", Microseconds(startTicks), Now(), pixels,
               Microseconds(composeTicks));
  }
}

void TraceMark(std::string_view what) {
  if (gFrameTraceOn) DebugPrint("trace mark %lu %a\n", Now(), what);
}

uint64_t CountPoolPages() {
  size_t size = gMemoryMap.size();
  size_t key = 0;
  size_t descriptorSize = 0;
  uint32_t version = 0;
  auto* map = reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(gMemoryMap.data());
  if (EFI_ERROR(gBS->GetMemoryMap(&size, map, &key, &descriptorSize, &version)) ||
      descriptorSize < sizeof(EFI_MEMORY_DESCRIPTOR)) {
    return 0;
  }
  uint64_t pages = 0;
  for (size_t offset = 0; offset + descriptorSize <= size; offset += descriptorSize) {
    const auto* descriptor = reinterpret_cast<const EFI_MEMORY_DESCRIPTOR*>(&gMemoryMap[offset]);
    if (descriptor->Type == EfiBootServicesData || descriptor->Type == EfiLoaderData) {
      pages += descriptor->NumberOfPages;
    }
  }
  return pages;
}

}  // namespace qx
