// The hardware monitor of the advanced page: the board's readings of the processor, the memory and
// the supply voltages, in groups whose sizes the board gives. It refreshes one reading per timer
// tick of its column, and shows them all anew every eleventh tick.
#pragma once

#include "frontend/ui_node.h"
#include "resources/string_ids.h"

namespace qx {

struct MONITOR_ITEM {
  uint32_t itemCode;
  StringId name;
  StringId value;
};

// The groups' node rows under `groups`: a title, then the items two to a line, the last one of
// an odd-sized group across a whole line; a divider between two non-empty groups.
void BuildMonitorPanel(UI_NODE& groups);

// One refresh step, on a tick of the monitor's column.
void RefreshAdvancedMonitor();

// The refresh step that comes next, 0 to 11.
uint32_t MonitorRefreshStep();

}  // namespace qx
