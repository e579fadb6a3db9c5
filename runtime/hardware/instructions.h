// The processor's own instructions, for implementations of the hardware seam and nobody else.
#pragma once

#include "runtime/hardware.h"

namespace qx::hardware::instructions {

inline uint32_t ReadPort(uint16_t port, Width width) {
  uint32_t value = 0;
  switch (width) {
    case Width::Byte: asm volatile("inb %w1, %b0" : "+a"(value) : "Nd"(port)); break;
    case Width::Word: asm volatile("inw %w1, %w0" : "+a"(value) : "Nd"(port)); break;
    case Width::Dword: asm volatile("inl %w1, %0" : "+a"(value) : "Nd"(port)); break;
  }
  return value;
}

inline void WritePort(uint16_t port, uint32_t value, Width width) {
  switch (width) {
    case Width::Byte: asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); break;
    case Width::Word: asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port)); break;
    case Width::Dword: asm volatile("outl %0, %w1" : : "a"(value), "Nd"(port)); break;
  }
}

inline uint32_t ReadMmio(uint64_t address, Width width) {
  if (width == Width::Byte) return *reinterpret_cast<volatile uint8_t*>(address);
  if (width == Width::Word) return *reinterpret_cast<volatile uint16_t*>(address);
  return *reinterpret_cast<volatile uint32_t*>(address);
}

inline void WriteMmio(uint64_t address, uint32_t value, Width width) {
  switch (width) {
    case Width::Byte: *reinterpret_cast<volatile uint8_t*>(address) = value; break;
    case Width::Word: *reinterpret_cast<volatile uint16_t*>(address) = value; break;
    case Width::Dword: *reinterpret_cast<volatile uint32_t*>(address) = value; break;
  }
}

inline uint64_t ReadMsr(uint32_t index) {
  uint32_t low = 0;
  uint32_t high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

inline void WriteMsr(uint32_t index, uint64_t value) {
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32))
               : "memory");
}

inline CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result{};
  asm volatile("cpuid"
               : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

inline uint64_t ReadTimeStampCounter() {
  return __builtin_ia32_rdtsc();
}

[[noreturn]] inline void Halt() {
  for (;;) asm volatile("hlt");
}

}  // namespace qx::hardware::instructions
