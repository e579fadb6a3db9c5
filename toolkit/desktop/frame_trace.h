// Time stamps of the desktop's keys and frames on the debug console, from which the setup
// benchmark reads how long a key takes to show. Silent until it is switched on (the "SetupTrace"
// debug setting); then each key read, each frame composed and each mark writes one line:
//   trace key <microseconds> <pool pages> <heap bytes>
//   trace frame <start microseconds> <end microseconds> <pixels> <composing microseconds>
// A frame starts with the render pass that painted what it shows, composing starts after it.
//   trace mark <microseconds> <what>
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

void EnableFrameTrace(bool on);
bool IsFrameTraceOn();

void TraceKey();
void TraceFrame(uint64_t startTicks, uint64_t composeTicks, uint64_t pixels);
void TraceMark(std::string_view what);

// Pages of boot-services and loader data in the memory map: the pool as the platform holds it.
uint64_t CountPoolPages();

}  // namespace qx
