#include "board/mainboard/fan_controller.h"

#include <gtest/gtest.h>

namespace qx::mainboard {
namespace {

// Fan 2's registers: its curve at 0x68 in bank 0, its second segment at 0x20 in bank 2.
void Program(CFanController& fans, uint8_t start, uint8_t full, uint8_t duty, uint8_t slope,
             uint8_t second = 0, uint8_t bend = 0) {
  fans.Write(0, 0x69, start);
  fans.Write(0, 0x6A, full);
  fans.Write(0, 0x6B, duty);
  fans.Write(0, 0x6C, slope);
  fans.Write(2, 0x20, bend);
  fans.Write(2, 0x21, second);
}

TEST(FanController, FansFollowTheirProgrammedCurves) {
  CFanController fans;
  const int32_t idle = fans.Rpm(1, 30);
  EXPECT_GT(idle, 0);
  EXPECT_EQ(fans.Rpm(1, 80), 1800);  // Past the full-speed temperature.

  Program(fans, 30, 60, 60, 32);  // 4 duty steps a degree from (30, 60).
  EXPECT_EQ(fans.Duty(1, 30), 60u);
  EXPECT_EQ(fans.Duty(1, 40), 100u);
  Program(fans, 30, 60, 60, 32, 0x80 | 16, 40);  // Two more a degree past 40.
  EXPECT_EQ(fans.Duty(1, 50), 160u);
  EXPECT_NE(fans.Rpm(1, 30), idle);

  fans.Write(0, 0x68, 35);  // Stops below 35.
  EXPECT_EQ(fans.Rpm(1, 34), 0);
  fans.Write(0, 0x6B, 20);  // Too slow to turn.
  fans.Write(0, 0x68, 0x80);
  EXPECT_EQ(fans.Rpm(1, 30), 0);
  fans.Write(0, 0x6B, 0xFF);  // Full speed whatever the temperature.
  EXPECT_EQ(fans.Rpm(1, 20), 1800);
}

}  // namespace
}  // namespace qx::mainboard
