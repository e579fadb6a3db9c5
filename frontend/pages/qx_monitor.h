// The live parts of the QX Mode page: one monitor item refreshed at each page tick (the three fans,
// the core voltage, the board temperature), the processor-temperature chart that moves once per
// round, and the fan icons that turn while their fans run.
#pragma once

#include <cstdint>

#include "frontend/ui_node.h"
#include "resources/string_ids.h"

namespace qx {

struct QX_MONITOR_ITEM {
  int32_t infoCode;
  StringId name;
  StringId value;
};
inline constexpr size_t kQxMonitorItems = 5;
extern const QX_MONITOR_ITEM kQxMonitor[kQxMonitorItems];

// The fan rows under `list`, one a fan of the board.
void BuildQxFanRows(UI_NODE& list);

// One step; a round has kQxMonitorItems steps, and the chart moves at the end of each.
void RefreshQxMonitor(UI_NODE& page);
void ResetQxMonitor();

// The last raw speed of a fan by its info code; 0 when unknown.
uint64_t QxFanSpeed(int32_t infoCode);

// Every item at once, and the chart filled with the present temperature: the page's first look.
void PrimeQxMonitor(UI_NODE& page);

// The CPU fan's curve of its chosen profile, from the fan model, on the fan chart.
void RefreshQxFanCurves(UI_NODE& page);

// Runs the icons of the fans that turn, or stops them all.
void SetQxFanAnimations(UI_NODE& page, bool run);

}  // namespace qx
