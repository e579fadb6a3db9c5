#include "board/mainboard/fan_controller.h"

#include <algorithm>

#include "uefi/board/fan_model.h"

namespace qx::mainboard {
namespace {

constexpr uint8_t kCurveBase = 0x60;
constexpr uint8_t kCurveStride = 8;
constexpr uint8_t kSegmentBase = 0x10;
constexpr uint8_t kSegmentStride = 16;
constexpr uint8_t kFollowBase = 0x14;
constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kSlopeBits = 0x7F;
constexpr uint8_t kNeverStop = 0x80;
constexpr int32_t kEighths = 8;

// Board data: what the fitted fans do.
constexpr int32_t kTopRpm[kFans] = {2600, 1800, 1400};
constexpr uint32_t kTurningDuty[kFans] = {38, 51, 64};

// The curve that the controller starts with before anyone programs it.
constexpr uint8_t kStartTemperature = 40;
constexpr uint8_t kFullTemperature = 70;
constexpr uint8_t kStartDuty = 90;
constexpr uint8_t kStartSlope = 44;  // 5.5 duty steps a degree.

int32_t SignedSevenBits(uint8_t value) {
  return (value & 0x40) ? int32_t(value & kSlopeBits) - 0x80 : value & kSlopeBits;
}

}  // namespace

CFanController::CFanController() {
  for (size_t fan = 0; fan < kFans; ++fan) {
    const auto curve = static_cast<uint8_t>(kCurveBase + kCurveStride * fan);
    banks_[0][curve] = kNeverStop;
    banks_[0][curve + 1] = kStartTemperature;
    banks_[0][curve + 2] = kFullTemperature;
    banks_[0][curve + 3] = kStartDuty;
    banks_[0][curve + 4] = kStartSlope;
    banks_[0][kFollowBase + fan + 1] = kHighBit;
  }
}

uint8_t CFanController::Read(uint8_t bank, uint8_t index) const {
  return bank < kBanks ? banks_[bank][index] : 0;
}

void CFanController::Write(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank < kBanks) banks_[bank][index] = value;
}

uint32_t CFanController::Duty(size_t fan, int32_t celsius) const {
  const auto& curve = banks_[0];
  const size_t r = kCurveBase + kCurveStride * fan;
  const size_t s = kSegmentBase + kSegmentStride * fan;
  const int32_t startDuty = curve[r + 3];
  if (!(curve[kFollowBase + fan + 1] & kHighBit)) return uint32_t(startDuty);
  if (curve[r] != kNeverStop && celsius < curve[r]) return 0;
  if (startDuty == kFullDuty || celsius >= curve[r + 2]) return kFullDuty;
  if (celsius <= curve[r + 1]) return uint32_t(startDuty);
  int32_t duty = startDuty + (curve[r + 4] & kSlopeBits) * (celsius - curve[r + 1]) / kEighths;
  const uint8_t second = banks_[2][s + 1];
  if ((second & kHighBit) && celsius > banks_[2][s]) {
    duty += SignedSevenBits(second) * (celsius - banks_[2][s]) / kEighths;
  }
  return uint32_t(std::clamp<int32_t>(duty, 0, kFullDuty));
}

int32_t CFanController::Rpm(size_t fan, int32_t celsius) const {
  if (fan >= kFans) return 0;
  const uint32_t duty = Duty(fan, celsius);
  if (duty < kTurningDuty[fan]) return 0;
  return kTopRpm[fan] * int32_t(duty) / kFullDuty;
}

uint32_t CFanController::LowestTurningDuty(size_t fan) {
  return fan < kFans ? kTurningDuty[fan] : 0;
}

}  // namespace qx::mainboard
