/*
 * Runs HID report descriptors and raw reports through the parser and the PointerTracker, and
 * compares the states that come out with the expected ones. Track takes in all reports before it
 * advances for the first time, so the tracker has to queue them, and that is where moves can merge
 * and the queue can overflow. The screen is 1024 by 768 throughout, which gives the expected
 * positions their limits.
 */
#include <gtest/gtest.h>

#include "board/mouse/pointer_tracker.h"

namespace qx {
namespace {

using enum PointerButton;

// clang-format off
// Three buttons, two absolute 16-bit axes and a wheel.
const Bytes kTablet{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00,
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x05, 0x81, 0x01,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x02,
    0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0xC0, 0xC0};

// Report 1 is a joystick's; report 2 has eight buttons and two relative 12-bit axes.
const Bytes kJoystickAndMouse{
    0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01,
    0x09, 0x30, 0x09, 0x31, 0x15, 0x00, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0,
    0x09, 0x02, 0xA1, 0x01, 0x85, 0x02,
    0x05, 0x09, 0x19, 0x01, 0x29, 0x08, 0x25, 0x01, 0x95, 0x08, 0x75, 0x01, 0x81, 0x02,
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x16, 0x01, 0xF8, 0x26, 0xFF, 0x07, 0x75, 0x0C, 0x95, 0x02,
    0x81, 0x06, 0xC0};
// clang-format on

// The states that setup sees when it polls only after all of the reports have arrived.
std::vector<PointerState> Track(ByteView descriptor, const std::vector<Bytes>& reports) {
  const auto layout = ParsePointerDescriptor(descriptor);
  // A refused descriptor gives an empty list, so a damaged one that does not parse passes its test
  // without a state to look at.
  if (!layout) return {};
  PointerTracker tracker;
  tracker.SetRange(0, 0, 1024, 768);
  for (const Bytes& report : reports) tracker.TakeReport(*layout, report);

  std::vector<PointerState> states;
  // The comma advances first and compares afterwards, so the loop ends at the first step that
  // changes nothing, and the starting state is not listed.
  for (PointerState last = tracker.Current(); tracker.Advance(), tracker.Current() != last;) {
    states.push_back(last = tracker.Current());
  }
  return states;
}

TEST(Mouse, MovesMergeWhileClicksAndWheelStepsKeepTheirPlaces) {
  // The first two reports merge into one move: row 0x2000 of 0x7FFF is a quarter of 768, or 192,
  // and the click follows there. The wheel step made while Left is held gives no state of its own.
  // The final 0xFE is -2, hence two WheelDown states, each followed by None.
  const std::vector<PointerState> expected{
      {0, 192, None},         {0, 192, Left},    {1023, 767, Left},      {1023, 767, None},
      {1023, 767, WheelDown}, {1023, 767, None}, {1023, 767, WheelDown}, {1023, 767, None}};
  EXPECT_EQ(Track(kTablet, {{0, 0x00, 0x10, 0x00, 0x10, 0},
                            {1, 0x00, 0x00, 0x00, 0x20, 0},
                            {1, 0x00, 0x30, 0x00, 0x30, 1},
                            {1, 0xFF, 0x7F, 0xFF, 0xFF, 0},
                            {0, 0xFF, 0x7F, 0xFF, 0x7F, 0xFE}}),
            expected);
}

TEST(Mouse, RelativeMotionStopsAtTheEdgeAndOtherReportsAreIgnored) {
  // The axes are packed as 12-bit numbers: F6 5F 00 holds 0xFF6, or -10, and 0x005, or 5, which
  // leads from the middle (512, 384) to (502, 389). The three-byte report is too short and is
  // ignored, and 0x801, or -2047, stops at column 0.
  const std::vector<PointerState> expected{{502, 389, None}, {502, 389, Third}, {0, 389, Third}};
  EXPECT_EQ(Track(kJoystickAndMouse, {{1, 1, 0x55, 0x55, 0x55},
                                      {2, 4, 0xF6, 0x5F, 0x00},
                                      {2, 1, 0x10},
                                      {2, 4, 0x01, 0x08, 0x00}}),
            expected);
}

TEST(Mouse, AnOverflowingQueueStillEndsWithTheButtonReleased) {
  std::vector<Bytes> reports;
  // Odd reports press Left and even ones release it, so number 200 ends with a release that must
  // survive a full queue.
  for (int i = 1; i <= 200; ++i) reports.push_back({static_cast<uint8_t>(i % 2), 0, 0, 0, 0, 0});
  EXPECT_EQ(Track(kTablet, reports).back(), (PointerState{0, 0, None}));
}

TEST(Mouse, NoDamagedDescriptorLeadsOutsideTheReportOrTheScreen) {
  for (size_t at = 0; at < kTablet.size(); ++at) {
    for (const uint8_t damage : {0x00, 0x27, 0x2B, 0x77, 0x97, 0x80, 0xFF}) {
      Bytes descriptor = kTablet;
      descriptor[at] = damage;
      // The reports keep the six bytes of an intact tablet: one for buttons, four for the axes and
      // one for the wheel.
      for (const PointerState& state : Track(descriptor, {Bytes(6, 0xFF), Bytes(6, 0x80)})) {
        EXPECT_TRUE(state.x >= 0 && state.x < 1024 && state.y >= 0 && state.y < 768) << at;
      }
    }
  }
}

}  // namespace
}  // namespace qx
