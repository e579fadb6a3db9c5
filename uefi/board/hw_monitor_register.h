// HW_MONITOR_REGISTER_PROTOCOL: byte registers of the board's hardware monitor.
#pragma once

#include "uefi/base.h"

// Bits 0-3: the memory controller's kind; bit 7: the processor's tuning is locked.
inline constexpr uint16_t kMonitorStatusRegister = 0x83B0;

struct HW_MONITOR_REGISTER_PROTOCOL {
  static constexpr EFI_GUID kGuid = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;
  using Self = HW_MONITOR_REGISTER_PROTOCOL;

  EFI_STATUS(EFIAPI* WriteMonitorRegister)(Self* self, uint16_t index, uint8_t value);
  EFI_STATUS(EFIAPI* ReadMonitorRegister)(Self* self, uint16_t index, uint8_t* value);
};
