#include "frontend/pages/qx_monitor.h"

#include <array>
#include <deque>

#include "core/strings/hii_strings.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/fan_model.h"
#include "frontend/page_display.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/pages/qx_mode_styles.h"
#include "frontend/ui_passes.h"
#include "runtime/pool.h"
#include "toolkit/picture_ids.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/chart.h"
#include "toolkit/widgets/controls/fan_curve_record.h"

namespace qx {

const QX_MONITOR_ITEM kQxMonitor[kQxMonitorItems] = {
    {kInfoProcessorFan, StringId::QxCpuFanName, StringId::QxCpuFanValue},
    {kInfoChassisFan1, StringId::QxChassisFan1Name, StringId::QxChassisFan1Value},
    {kInfoChassisFan2, StringId::QxChassisFan2Name, StringId::QxChassisFan2Value},
    {kInfoCoreVoltage, StringId::QxCoreVoltage, StringId::QxCoreVoltageValue},
    {kInfoBoardTemperature, StringId::QxBoardTemperature, StringId::QxBoardTemperatureValue},
};

namespace {

constexpr int32_t kFirstFanInfo = kInfoProcessorFan;
constexpr int32_t kLastFanInfo = kInfoUnfittedFan;
constexpr uint64_t kSlowFan = 1000;  // RPM; slower fans turn with the ten-frame period.

struct MONITOR_STATE {
  size_t step = 0;
  std::array<uint64_t, kLastFanInfo - kFirstFanInfo + 1> fanSpeeds{};
  FAN_CURVE_RECORD cpuFanCurves{};
};
MONITOR_STATE gMonitor;

bool IsFanInfo(int32_t code) {
  return code >= kFirstFanInfo && code <= kLastFanInfo;
}

UI_NODE& AddNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, StringId text) {
  UI_NODE& node = QxModeAddedNodes().emplace_back();
  node.widgetType = type;
  node.id = id;
  node.dirty = UI_DIRTY_LEVEL::Display;
  if (type == WIDGET_TYPE::Label) node.valueKind = VALUE_KIND::Text;
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->role = UI_ROLE::QxModeText;
  binding->item = std::make_unique<UI_ITEM_DATA>();
  binding->item->text = static_cast<EFI_STRING_ID>(text);
  node.binding.Own(std::move(binding));
  AppendUiNodeChild(parent, node);
  return node;
}

// The info text into the value string; for a fan, its raw speed too.
void RefreshItem(const QX_MONITOR_ITEM& item) {
  char16_t* text = nullptr;
  uint64_t raw = 0;
  BoardGetInfoText(item.infoCode, &text, &raw);
  if (text) {
    PutStringAllLanguages(gOwnHiiHandle, IdOf(item.value), text);
    PoolDeleter{}(text);
  }
  if (IsFanInfo(item.infoCode)) gMonitor.fanSpeeds[item.infoCode - kFirstFanInfo] = raw;
}

void RefreshNode(UI_NODE& page, UiNodeId id) {
  UI_NODE* node = FindUiNodeById(page, id);
  if (!node) return;
  ForEachUiNode(*node, [](UI_NODE& each) {
    if (each.widgetType == WIDGET_TYPE::Label) RaiseDirtyLevel(each, UI_DIRTY_LEVEL::Value);
  });
  ApplyUiNodeDirtyLevel(*node);
}

void AdvanceChart(UI_NODE& page) {
  uint64_t celsius = 0;
  BoardGetRawValue(kRawProcessorCelsius, &celsius);
  if (UI_NODE* chart = FindUiNodeById(page, qx_page::kCpuChart); chart && chart->widget) {
    static_cast<CChart*>(chart->widget)->AddSample(static_cast<uint16_t>(celsius));
  }
  char16_t* text = nullptr;
  BoardGetInfoText(kInfoProcessorTemperature, &text, nullptr);
  if (text) {
    PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::QxCpuTemperatureValue), text);
    PoolDeleter{}(text);
  }
  RefreshNode(page, qx_page::kCpuTemperature);
}

const QX_MONITOR_ITEM* FanOfValue(EFI_STRING_ID value) {
  for (const QX_MONITOR_ITEM& item : kQxMonitor) {
    if (IsFanInfo(item.infoCode) && static_cast<EFI_STRING_ID>(item.value) == value) return &item;
  }
  return nullptr;
}

constexpr int32_t kWholeScale = 100;

// A curve of the model in the chart's pixels: 0 to 100 degrees across, 0 to full duty upwards.
FAN_CURVE ChartCurve(const FAN_CURVE_POINTS& points, int32_t width, int32_t height) {
  FAN_CURVE curve{};
  for (size_t i = 0; i < kCurvePointCount; ++i) {
    const auto temperature = static_cast<int32_t>(std::min<uint32_t>(points.temperatures[i], 100));
    const auto percent = static_cast<int32_t>(PercentOfDuty(points.duties[i]));
    curve.x[i] = width * temperature / kWholeScale;
    curve.y[i] = height - height * std::min(percent, kWholeScale) / kWholeScale;
  }
  return curve;
}

}  // namespace

void PrimeQxMonitor(UI_NODE& page) {
  for (const QX_MONITOR_ITEM& item : kQxMonitor) RefreshItem(item);
  gMonitor.step = 0;
  if (UI_NODE* chart = FindUiNodeById(page, qx_page::kCpuChart); chart && chart->widget) {
    uint64_t celsius = 0;
    BoardGetRawValue(kRawProcessorCelsius, &celsius);
    auto& widget = *static_cast<CChart*>(chart->widget);
    for (size_t i = 0; i < widget.GetSamples().size(); ++i) {
      widget.AddSample(static_cast<uint16_t>(celsius));
    }
  }
  RefreshNode(page, qx_page::kFanList);
  RefreshNode(page, qx_page::kTemperatureColumn);
  RefreshNode(page, qx_page::kVoltageColumn);
}

void RefreshQxFanCurves(UI_NODE& page) {
  UI_NODE* chart = FindUiNodeById(page, qx_page::kFanCurves);
  if (!chart || !chart->widget || !chart->style) return;
  const FAN_CURVE_TABLE& table = gFanModel.fans[0];
  const int32_t width = chart->element->GetWidth();
  const int32_t height = chart->element->GetHeight();
  FAN_CURVE_RECORD& record = gMonitor.cpuFanCurves;
  record = {};
  record.recordKey = table.fanCode;
  record.chartCurve = table.profile;
  record.recordWord = table.curveKind;
  record.startOnZero = table.stopBelowFirst;
  record.fixed0 = ChartCurve(table.curves[kStandardCurve], width, height);
  record.fixed2 = ChartCurve(table.curves[kTurboCurve], width, height);
  record.fixed1 = ChartCurve(table.curves[kSilentCurve], width, height);
  record.fixed4 = ChartCurve(table.curves[kFullSpeedCurve], width, height);
  record.custom = ChartCurve(table.curves[kManualCurve], width, height);
  chart->style->Set(Property::Curves, &record);
  chart->widget->ApplyProperties(*chart->style);
  chart->element->MarkDirty();
}

void BuildQxFanRows(UI_NODE& list) {
  QxModeAddedNodes().clear();
  const size_t fans = std::min<size_t>(gBoardFacts.qxFanRows, kQxMonitorItems);
  for (size_t fan = 0; fan < fans; ++fan) {
    UI_NODE& row = AddNode(list, WIDGET_TYPE::PageContainer, qx_page::kFanRow, StringId{});
    AddNode(row, WIDGET_TYPE::AnimatedImage, qx_page::kFanIcon, StringId{});
    AddNode(row, WIDGET_TYPE::Label, qx_page::kFanName, kQxMonitor[fan].name);
    AddNode(row, WIDGET_TYPE::Label, qx_page::kFanValue, kQxMonitor[fan].value);
  }
  ApplyStyleTable(list, QxModeStyles());
}

void RefreshQxMonitor(UI_NODE& page) {
  if (gMonitor.step >= kQxMonitorItems) gMonitor.step = 0;
  RefreshItem(kQxMonitor[gMonitor.step]);
  RefreshNode(page, qx_page::kFanList);
  RefreshNode(page, qx_page::kTemperatureColumn);
  RefreshNode(page, qx_page::kVoltageColumn);
  if (++gMonitor.step < kQxMonitorItems) return;
  SetQxFanAnimations(page, true);
  AdvanceChart(page);
}

void ResetQxMonitor() {
  gMonitor.step = 0;
  gMonitor.fanSpeeds = {};
}

uint64_t QxFanSpeed(int32_t infoCode) {
  return IsFanInfo(infoCode) ? gMonitor.fanSpeeds[infoCode - kFirstFanInfo] : 0;
}

void SetQxFanAnimations(UI_NODE& page, bool run) {
  UI_NODE* list = FindUiNodeById(page, qx_page::kFanList);
  if (!list) return;
  for (UI_NODE* row = list->firstChild; row; row = row->next) {
    UI_NODE* icon = FindUiNodeById(*row, qx_page::kFanIcon);
    UI_NODE* value = FindUiNodeById(*row, qx_page::kFanValue);
    if (!icon || !icon->widget || !value || !value->Binding()) continue;
    const QX_MONITOR_ITEM* fan = FanOfValue(value->Binding()->item->text);
    const uint64_t speed = fan ? QxFanSpeed(fan->infoCode) : 0;
    auto& image = *static_cast<CAnimatedImage*>(icon->widget);
    const bool turning = speed != 0 && run;
    image.SetFixedImage(speed != 0 ? PictureId::QxFan : PictureId::QxFanStopped);
    if (turning) {
      image.SetAnimationKind(speed < kSlowFan ? AnimationKind::TenFrames
                                              : AnimationKind::SixFrames);
    }
    if (turning != image.IsRunning()) image.SetRunning(turning);
    icon->element->MarkDirty();
  }
}

}  // namespace qx
