// Finds a pointer's buttons, axes and wheel in a HID report descriptor, and reads them from
// reports.
#pragma once

#include <array>
#include <optional>

#include "runtime/bytes.h"

namespace qx {

struct HidField {
  uint32_t bitOffset = 0;
  uint32_t bitCount = 0;  // Zero when the device lacks the field, which then reads 0.
  int32_t minimum = 0;
  int32_t maximum = 0;
  bool relative = false;

  int32_t Read(ByteView report) const;
};

struct PointerReportLayout {
  uint8_t reportId = 0;             // Zero when the device's reports carry none.
  std::array<HidField, 3> buttons;  // Left, right, third.
  HidField x;
  HidField y;
  HidField wheel;

  // The report's fields, without its id; nothing for a report of another id or one cut short.
  std::optional<ByteView> Fields(ByteView report) const;
};

// Nothing unless the descriptor has a mouse or pointer with two axes.
std::optional<PointerReportLayout> ParsePointerDescriptor(ByteView descriptor);

}  // namespace qx
