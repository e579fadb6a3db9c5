// BOARD_CLOCK_INFO_PROTOCOL: the board's clocks and memory size. The interface is the record
// itself.
#pragma once

#include "uefi/base.h"

struct BOARD_CLOCK_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = "C95F8BD2-6C07-488D-95D3-603597ACFABF"_guid;

  uint32_t ProcessorMegahertz;
  uint32_t ReferenceTenthsMegahertz;
  uint32_t RatioThousandths;
  uint32_t MemoryMegahertz;
  uint32_t MemoryMegabytes;
};
static_assert(sizeof(BOARD_CLOCK_INFO_PROTOCOL) == 20);
