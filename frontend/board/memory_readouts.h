// The readouts beside some memory-timing and voltage questions of the tuning forms: what the
// memory controller runs at on each channel, read from its registers, and the present voltage,
// read from the board's voltage services. Questions are known by their prompt string ids.
#pragma once

#include <cstdint>

namespace qx {

enum ReadoutType : uint8_t {
  kReadoutChannelA = 0,
  kReadoutChannelB = 1,
  kReadoutCountA = 2,
  kReadoutCountB = 3,
  kReadoutConstant = 4,
  kReadoutVoltage = 0xFF,
};

inline constexpr uint8_t kTimingReadout = 1;
inline constexpr uint8_t kVoltageReadout = 0xFF;

// 1 and the readout's kind when the question has one; 0 otherwise, the kind untouched. It also
// finds which memory channels are populated.
uint8_t BoardMatchItemList(uint16_t question, uint8_t* readout);

// Replaces the text (freeing a previous one) with a new pool text that the caller frees. A wait
// for the controller that runs out gives an empty text.
void FormatVoltageText(uint16_t question, uint8_t type, char16_t** text);

}  // namespace qx
