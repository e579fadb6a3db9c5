// The Super I/O's fan controller as this board simulates it: three banks of byte registers, and
// each fan's duty as its programmed curve gives it at a temperature.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qx::mainboard {

inline constexpr size_t kFans = 3;
inline constexpr size_t kBanks = 3;
inline constexpr size_t kRegistersPerBank = 256;

class CFanController {
 public:
  CFanController();

  uint8_t Read(uint8_t bank, uint8_t index) const;
  void Write(uint8_t bank, uint8_t index, uint8_t value);

  // From 0 to 255, for fan 0 to 2.
  uint32_t Duty(size_t fan, int32_t celsius) const;
  // 0 when the duty is too low for the fan to turn.
  int32_t Rpm(size_t fan, int32_t celsius) const;
  // The lowest duty at which the fan turns, as a calibration measures it.
  static uint32_t LowestTurningDuty(size_t fan);

 private:
  std::array<std::array<uint8_t, kRegistersPerBank>, kBanks> banks_{};
};

}  // namespace qx::mainboard
