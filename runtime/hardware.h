// The hardware seam: the only way to ports, MSRs, CPUID, memory-mapped registers and the
// time-stamp counter. The linker chooses among the real instructions (runtime/hardware/native.cpp),
// the reference board's mix of real and simulated ones, and the host tests' registers.
#pragma once

#include <cstdint>

namespace qx::hardware {

enum class Width : uint8_t { Byte = 1, Word = 2, Dword = 4 };

struct CpuidResult {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};

uint32_t ReadPort(uint16_t port, Width width = Width::Byte);
void WritePort(uint16_t port, uint32_t value, Width width = Width::Byte);

uint32_t ReadMmio(uint64_t address, Width width = Width::Dword);
void WriteMmio(uint64_t address, uint32_t value, Width width = Width::Dword);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

uint64_t ReadTimeStampCounter();

// Stops the machine until it is reset.
[[noreturn]] void Halt();

}  // namespace qx::hardware
