/*
 * Backs the port, MMIO, MSR, CPUID, counter and halt calls with one shared register object that
 * tests fill and inspect. Ports, memory bytes and MSRs that nobody has set read as zero, because
 * indexing a map inserts a zero entry.
 */
#include "tests/host/support/hardware.h"

#include "tests/host/support/firmware.h"

namespace qx {

fake::Hardware& fake::Registers() {
  static auto& registers = Permanent<Hardware>();
  return registers;
}

namespace hardware {

using fake::Registers;

uint32_t ReadPort(uint16_t port, Width) {
  return Registers().ports[port];
}

void WritePort(uint16_t port, uint32_t value, Width) {
  Registers().ports[port] = value;
  if (Registers().onPortWrite) Registers().onPortWrite(port, value);
}

uint32_t ReadMmio(uint64_t address, Width width) {
  uint32_t value = 0;
  // The lowest address holds the lowest byte: 0x34 then 0x12 read as 0x1234 on a little-endian
  // host.
  for (uint8_t& byte : WritableBytesOf(value).first(size_t(width)))
    byte = Registers().memory[address++];
  return value;
}

void WriteMmio(uint64_t address, uint32_t value, Width width) {
  for (const uint8_t byte : BytesOf(value).first(size_t(width)))
    Registers().memory[address++] = byte;
}

uint64_t ReadMsr(uint32_t index) {
  return Registers().msrs[index];
}

void WriteMsr(uint32_t index, uint64_t value) {
  Registers().msrs[index] = value;
}

CpuidResult Cpuid(uint32_t leaf, uint32_t) {
  return Registers().cpuid[leaf];
}

uint64_t ReadTimeStampCounter() {
  // Time moves before the reading, so a step of 5 puts successive readings at least 5000 ticks
  // apart.
  if (const uint64_t step = Registers().microsecondsPerCounterRead) fake::AdvanceTime(step);
  return fake::MicrosecondsSincePowerOn() * 1000;
}

void Halt() {
  fake::HaltMachine();
}

}  // namespace hardware
}  // namespace qx
