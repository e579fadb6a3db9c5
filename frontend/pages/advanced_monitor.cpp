#include "frontend/pages/advanced_monitor.h"

#include <span>

#include "core/strings/hii_strings.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/hii_formatted_string.h"
#include "frontend/layout_table.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/ui_passes.h"
#include "runtime/services.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"

namespace qx {
namespace {

using namespace advanced_node;

constexpr MONITOR_ITEM kCpuItems[] = {
    {kInfoProcessorClock, StringId::MonitorCpuFrequency, StringId::MonitorCpuFrequencyValue},
    {kInfoProcessorTemperature, StringId::MonitorCpuTemperature,
     StringId::MonitorCpuTemperatureValue},
    {kInfoReferenceClock, StringId::MonitorApuFrequency, StringId::MonitorApuFrequencyValue},
    {kInfoRatio, StringId::MonitorRatio, StringId::MonitorRatioValue},
    {kInfoCoreVoltage, StringId::MonitorCoreVoltage, StringId::MonitorCoreVoltageValue},
};
constexpr MONITOR_ITEM kMemoryItems[] = {
    {kInfoMemoryClock, StringId::MonitorMemoryFrequency, StringId::MonitorMemoryFrequencyValue},
    {kInfoMemoryVoltage, StringId::MonitorMemoryVoltage, StringId::MonitorMemoryVoltageValue},
    {kInfoMemorySize, StringId::MonitorMemoryCapacity, StringId::MonitorMemoryCapacityValue},
};
constexpr MONITOR_ITEM kVoltageItems[] = {
    {kInfoRail12V, StringId::MonitorRail12V, StringId::MonitorRail12VValue},
    {kInfoRail5V, StringId::MonitorRail5V, StringId::MonitorRail5VValue},
    {kInfoRail3V3, StringId::MonitorRail3V3, StringId::MonitorRail3V3Value},
};

struct MONITOR_GROUP {
  StringId title;
  std::span<const MONITOR_ITEM> items;
};

// The order in which the readings are refreshed, one per tick.
constexpr MONITOR_ITEM kRefreshOrder[] = {
    kCpuItems[0],     kCpuItems[1],     kCpuItems[2],     kCpuItems[4],
    kCpuItems[3],     kMemoryItems[0],  kMemoryItems[1],  kMemoryItems[2],
    kVoltageItems[0], kVoltageItems[1], kVoltageItems[2],
};
constexpr uint32_t kRefreshSteps = std::size(kRefreshOrder);

uint32_t gRefreshStep = 0;
UI_NODE* gMonitorColumn = nullptr;

UI_NODE& AddLabel(UI_NODE& parent, UiNodeId id, StringId text, uint32_t itemCode) {
  UI_NODE& node = NewMenuNode(parent, WIDGET_TYPE::Label, id);
  node.valueKind = VALUE_KIND::Text;
  node.valueRecordKind = VALUE_RECORD_KIND::TextLength;
  auto record = std::make_unique<HOVER_ITEM>();
  record->text = IdOf(text);
  record->itemCode = itemCode;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = UI_ROLE::AdvancedLabel;
  binding->item = std::move(record);
  node.binding.Own(std::move(binding));
  return node;
}

void AddGroup(UI_NODE& groups, const MONITOR_GROUP& group, size_t count) {
  UI_NODE& header = NewMenuNode(groups, WIDGET_TYPE::FlowContainer, kMonitorHeader);
  AddLabel(header, kMonitorGroupTitle, group.title, 0);
  count = std::min(count, group.items.size());
  for (size_t i = 0; i < count; ++i) {
    const bool whole = count % 2 == 1 && i + 1 == count;
    const MONITOR_ITEM& item = group.items[i];
    UI_NODE& row =
        NewMenuNode(groups, WIDGET_TYPE::FlowContainer, whole ? kMonitorWhole : kMonitorPair);
    AddLabel(row, whole ? kMonitorWholeName : kMonitorName, item.name, item.itemCode);
    AddLabel(row, whole ? kMonitorWholeValue : kMonitorValue, item.value, item.itemCode);
  }
}

void AddDivider(UI_NODE& groups) {
  NewMenuNode(groups, WIDGET_TYPE::DividerLine, kMonitorDivider);
}

void ReadReading(const MONITOR_ITEM& item) {
  char16_t* text = nullptr;
  BoardGetInfoText(static_cast<int32_t>(item.itemCode), &text, nullptr);
  if (text) {
    HiiSetFormattedString(gOwnHiiHandle, IdOf(item.value), u"%s", text);
    gBS->FreePool(text);
  }
}

}  // namespace

void BuildMonitorPanel(UI_NODE& groups) {
  gMonitorColumn = groups.parent;
  gRefreshStep = 0;
  const size_t cpu = gBoardFacts.cpuMonitorRows;
  const size_t memory = gBoardFacts.memoryMonitorRows;
  const size_t voltage = gBoardFacts.voltageMonitorRows;
  if (cpu) AddGroup(groups, {StringId::MonitorCpu, kCpuItems}, cpu);
  if (cpu && memory) AddDivider(groups);
  if (memory) AddGroup(groups, {StringId::MonitorMemory, kMemoryItems}, memory);
  if ((cpu || memory) && voltage) AddDivider(groups);
  if (voltage) AddGroup(groups, {StringId::MonitorVoltage, kVoltageItems}, voltage);
  ApplyStyleTable(groups, AdvancedStyles());
  // The first picture shows the readings already; the ticks then refresh them in their rhythm.
  for (const MONITOR_ITEM& item : kRefreshOrder) ReadReading(item);
}

uint32_t MonitorRefreshStep() {
  return gRefreshStep;
}

void RefreshAdvancedMonitor() {
  if (IsPointerPanelActive()) return;
  if (gRefreshStep >= kRefreshSteps) {
    if (gMonitorColumn) {
      MarkUiNodesDirty(*gMonitorColumn);
      RaiseDirtyLevel(*gMonitorColumn, UI_DIRTY_LEVEL::Display);
      ApplyUiNodeDirtyLevel(*gMonitorColumn);
    }
    gRefreshStep = 0;
  }
  ReadReading(kRefreshOrder[gRefreshStep]);
  ++gRefreshStep;
}

}  // namespace qx
