// The hardware seam of the reference board. What the emulator has is passed on to it.
#include "runtime/hardware/instructions.h"

namespace qx::hardware {

uint32_t ReadPort(uint16_t port, Width width) {
  return instructions::ReadPort(port, width);
}

void WritePort(uint16_t port, uint32_t value, Width width) {
  instructions::WritePort(port, value, width);
}

uint32_t ReadMmio(uint64_t address, Width width) {
  return instructions::ReadMmio(address, width);
}

void WriteMmio(uint64_t address, uint32_t value, Width width) {
  instructions::WriteMmio(address, value, width);
}

uint64_t ReadMsr(uint32_t index) {
  return instructions::ReadMsr(index);
}

void WriteMsr(uint32_t index, uint64_t value) {
  instructions::WriteMsr(index, value);
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  return instructions::Cpuid(leaf, subleaf);
}

uint64_t ReadTimeStampCounter() {
  return instructions::ReadTimeStampCounter();
}

void Halt() {
  instructions::Halt();
}

}  // namespace qx::hardware
