// The fan controller's register sequences. Fan n (1 to 3) has its curve registers at 0x60 + 8(n-1)
// in bank 0 and its second segment at 0x10 + 16(n-1) in bank 2.
#include <algorithm>

#include "frontend/board/fan_model.h"

namespace qx {
namespace {

// Every register access names its bank, since the curve registers and the second segment lie in
// different banks.
constexpr uint8_t kCurveBank = 0;
constexpr uint8_t kSegmentBank = 2;
constexpr uint8_t kCurveBase = 0x60;
constexpr uint8_t kCurveStride = 8;
constexpr uint8_t kSegmentBase = 0x10;
constexpr uint8_t kSegmentStride = 16;

// Offsets from the curve registers.
constexpr uint8_t kStopTemperature = 0;
constexpr uint8_t kStartTemperature = 1;
constexpr uint8_t kFullTemperature = 2;
constexpr uint8_t kStartDuty = 3;
constexpr uint8_t kFirstSlope = 4;
constexpr uint8_t kCurveSpare = 5;
// Offsets from the second segment's registers.
constexpr uint8_t kSegmentStart = 0;
constexpr uint8_t kSegmentSlope = 1;
constexpr uint8_t kSegmentSpare3 = 3;
constexpr uint8_t kSegmentSpare5 = 5;
constexpr uint8_t kSegmentSpare9 = 9;

// The one-based fan number is added as it is, so fans 1 to 3 use 0x15 to 0x17.
constexpr uint8_t kFollowCurveBase = 0x14;
constexpr uint8_t kLatchRegister = 0x0A;
constexpr uint8_t kHighBit = 0x80;
constexpr uint8_t kSlopeMask = 0x7F;
constexpr uint8_t kNeverStop = 0x80;
constexpr int32_t kSteepestSlope = 127;
constexpr int32_t kFractionUnit = 125;  // Thousandths in one eighth.
constexpr int32_t kMilli = 1000;
constexpr int32_t kEighthsShift = 3;

class FanRegisters {
 public:
  // The fan number counts from 1. Fan 3, for example, gets curve registers from 0x70 and segment
  // registers from 0x30.
  FanRegisters(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan)
      : sio_(sio),
        fan_(static_cast<uint8_t>(fan)),
        curve_(static_cast<uint8_t>(kCurveBase + kCurveStride * (fan - 1))),
        segment_(static_cast<uint8_t>(kSegmentBase + kSegmentStride * (fan - 1))) {}

  void Curve(uint8_t offset, uint8_t value) const { Write(kCurveBank, curve_ + offset, value); }
  uint8_t CurveValue(uint8_t offset) const { return Read(kCurveBank, curve_ + offset); }
  void Segment(uint8_t offset, uint8_t value) const {
    Write(kSegmentBank, segment_ + offset, value);
  }
  // Zeroing the slope register also clears its high bit, which the two-slope and manual sequences
  // set together with a slope.
  void ClearSegment() const {
    Segment(kSegmentSlope, 0);
    Segment(kSegmentSpare5, 0);
    Segment(kSegmentSpare9, 0);
  }

  // Makes the fan follow its curve and the controller take the new values.
  void Latch() const {
    const uint8_t follow = kFollowCurveBase + fan_;
    Write(kCurveBank, follow, Read(kCurveBank, follow) | kHighBit);
    // The high bit of this register is raised and then dropped again. Both steps read the register
    // first so that its other bits survive, and they come after the curve values have been
    // written.
    Write(kCurveBank, kLatchRegister, Read(kCurveBank, kLatchRegister) | kHighBit);
    Write(kCurveBank, kLatchRegister, Read(kCurveBank, kLatchRegister) & ~kHighBit);
  }

 private:
  uint8_t Read(uint8_t bank, int index) const {
    uint8_t value = 0;
    // A failed read counts as 0, whatever the call left in the variable.
    if (EFI_ERROR(sio_.ReadBankRegister(bank, static_cast<uint8_t>(index), &value))) value = 0;
    return value;
  }
  // Sums and masks arrive as int and are cut to one byte here. The status of the write is not
  // passed on.
  void Write(uint8_t bank, int index, int value) const {
    sio_.WriteBankRegister(bank, static_cast<uint8_t>(index), static_cast<uint8_t>(value));
  }

  const SIO_BANK_REGISTER_PROTOCOL& sio_;
  uint8_t fan_;
  uint8_t curve_;
  uint8_t segment_;
};

// A segment that falls cannot be programmed and one that is too steep runs at the steepest slope;
// the limit applies before the value is narrowed to the register's bits.
uint8_t LimitedSlope(int32_t slope) {
  // A slope of 300 becomes 127 here, while narrowing it first would have left 44.
  return static_cast<uint8_t>(std::clamp(slope, 0, kSteepestSlope));
}

}  // namespace

int32_t FanSlope(int32_t ta, int32_t da, int32_t tb, int32_t db) {
  const int32_t degrees = tb - ta;
  // Two points at one temperature have no finite slope; returning early also avoids the division
  // by zero below.
  if (degrees == 0) return kSteepestSlope;
  const int32_t rise = db - da;
  const int32_t thousandths = rise * kMilli / degrees;
  // Whole steps go above the low three bits and the remainder, 0 to 7 eighths, goes into them.
  // From (40, 100) to (70, 255) the rise is 155 over 30 degrees: 5 whole steps give 40, the
  // remaining 166 thousandths give 1, and the result is 41.
  return (rise / degrees) << kEighthsShift | (thousandths % kMilli) / kFractionUnit;
}

// The start duty is already the full one, so the curve's temperatures and first slope are left as
// they were.
void ProgramFanFullSpeed(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan) {
  const FanRegisters registers(sio, fan);
  registers.Curve(kStopTemperature, kNeverStop);
  registers.Curve(kStartDuty, kFullDuty);
  registers.ClearSegment();
}

void ProgramFanOneSlopeCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t t0,
                             uint8_t t1, uint8_t d0) {
  const FanRegisters registers(sio, fan);
  registers.Curve(kStopTemperature, kNeverStop);
  registers.Curve(kStartTemperature, t0);
  registers.Curve(kFullTemperature, t1);
  registers.Curve(kStartDuty, d0);
  // The line runs from the start duty up to full duty at the second temperature; the mask leaves
  // the register's top bit clear.
  registers.Curve(kFirstSlope, FanSlope(t0, d0, t1, kFullDuty) & kSlopeMask);
  registers.Curve(kCurveSpare, 0);
  registers.ClearSegment();
  registers.Latch();
}

void ProgramFanTwoSlopeCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t t0,
                             uint8_t t1, uint8_t t2, uint8_t d0, uint8_t d1) {
  const FanRegisters registers(sio, fan);
  // The old second slope and its high bit go first, so that they do not act on the new curve
  // values while these are written one by one.
  registers.Segment(kSegmentSlope, 0);
  registers.Curve(kStopTemperature, kNeverStop);
  registers.Curve(kStartTemperature, t0);
  // The full temperature is the end of the whole curve; the middle point is written only as the
  // start of the second segment.
  registers.Curve(kFullTemperature, t2);
  registers.Curve(kStartDuty, d0);
  const auto first = static_cast<uint8_t>(FanSlope(t0, d0, t1, d1));
  registers.Curve(kFirstSlope, first & kSlopeMask);
  registers.Curve(kCurveSpare, 0);
  registers.Segment(kSegmentStart, t1);
  registers.Segment(kSegmentSpare3, 0);
  const auto second = static_cast<uint8_t>(FanSlope(t1, d1, t2, kFullDuty));
  // The segment register takes the change from the first slope, not the second slope itself.
  // Slopes of 24 and 54 give 30, written as 0x9E with the high bit.
  registers.Segment(kSegmentSlope, static_cast<uint8_t>(second - first) | kHighBit);
  registers.Segment(kSegmentSpare5, 0);
  registers.Segment(kSegmentSpare9, 0);
  registers.Latch();
}

// The points arrive from the highest to the lowest. The stop temperature is not written here;
// ProgramFanProfile sets it afterwards.
void ProgramFanManualCurve(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan, uint8_t d3,
                           uint8_t t3, uint8_t d2, uint8_t t2, uint8_t d1, uint8_t t1) {
  // Temperatures that do not rise would give a zero or negative divisor, so such a segment takes
  // the steepest slope.
  uint8_t first = t2 > t1 ? LimitedSlope(FanSlope(t1, d1, t2, d2)) : kSteepestSlope;
  const uint8_t second = t3 > t2 ? LimitedSlope(FanSlope(t2, d2, t3, d3)) : kSteepestSlope;
  uint8_t increase = 0;
  // A curve that flattens would need a negative change of slope, so one straight line from the
  // first to the last point replaces it. With (40, 50), (50, 150) and (70, 200) the slopes are 80
  // and 20; the single line gets 40 and the increase stays 0.
  if (first > second && t3 > t1) {
    first = LimitedSlope(FanSlope(t1, d1, t3, d3));
  } else {
    increase = static_cast<uint8_t>(second - first);
  }
  const FanRegisters registers(sio, fan);
  registers.Segment(kSegmentSlope, 0);
  registers.Curve(kStartTemperature, t1);
  registers.Curve(kFullTemperature, t3);
  registers.Curve(kStartDuty, d1);
  // Only the seven slope bits are replaced and the register's own top bit is kept; the limited
  // slope is at most 127 and cannot reach it.
  registers.Curve(kFirstSlope, (registers.CurveValue(kFirstSlope) & kHighBit) | first);
  registers.Segment(kSegmentStart, t2);
  registers.Segment(kSegmentSpare3, 0);
  registers.Segment(kSegmentSlope, increase | kHighBit);
  registers.Segment(kSegmentSpare5, 0);
  registers.Segment(kSegmentSpare9, 0);
  registers.Latch();
}

void ProgramFanProfile(const SIO_BANK_REGISTER_PROTOCOL& sio, size_t fan,
                       const FAN_CURVE_TABLE& table, uint32_t profile, uint8_t stop) {
  const FAN_CURVE_POINTS& curve = ProfileCurve(table, profile);
  const auto t = [&](size_t point) { return static_cast<uint8_t>(curve.temperatures[point]); };
  const auto d = [&](size_t point) { return static_cast<uint8_t>(curve.duties[point]); };
  switch (profile) {
    case kProfileStandard:
    case kProfileSilent:
    case kProfileTurbo:
      // Any other curve kind is programmed with one slope, from the first two points.
      if (table.curveKind == kTwoSlopeCurve) {
        ProgramFanTwoSlopeCurve(sio, fan, t(0), t(1), t(2), d(0), d(1));
      } else {
        ProgramFanOneSlopeCurve(sio, fan, t(0), t(1), d(0));
      }
      break;
    case kProfileManual: {
      // Only points 1 to 3 of the manual curve reach the controller; points 0 and 4 are not passed
      // on.
      ProgramFanManualCurve(sio, fan, d(3), t(3), d(2), t(2), d(1), t(1));
      // Fan 1 is never allowed to stop, whatever the setting says. For the others only a value of
      // exactly 1 allows it, with the curve's first programmed temperature as the threshold.
      const bool stops = fan != 1 && stop == 1;
      FanRegisters(sio, fan).Curve(kStopTemperature, stops ? t(1) : kNeverStop);
      break;
    }
    case kProfileFullSpeed: ProgramFanFullSpeed(sio, fan); break;
    // An unknown profile number leaves the registers untouched.
    default: break;
  }
}

}  // namespace qx
