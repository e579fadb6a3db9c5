#include "frontend/pages/qx_tuning.h"

#include <algorithm>
#include <array>

#include "core/platform/processor.h"
#include "frontend/board/board_facts.h"
#include "frontend/page_display.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "toolkit/picture_ids.h"

namespace qx {
namespace {

// Kinds of memory controller that the hardware monitor reports.
constexpr uint8_t kRestrictedWithFlag = 1;
constexpr uint8_t kFirstRestricted = 2;
constexpr uint8_t kFirstSkippingZero = 3;
constexpr uint8_t kLastRestricted = 5;
// Choices beyond the top of an ordinary round: the highest and, when restricted, the one below.
constexpr uint8_t kBeyondTop = 2;
constexpr uint8_t kBeyondRestrictedTop = 3;
constexpr uint8_t kRestrictedTop = 2;
constexpr uint8_t kDefaultCount = 4;

// The name colours are lightened where the board's own would fall short of the page's contrast.
constexpr std::array<QX_TUNING_LOOK, kDefaultCount> kLooks = {{
    {StringId::QxModePowerSaving, PictureId::QxTuningPowerSaving, 0xFF6CE55A},
    {StringId::QxModeNormal, PictureId::QxTuningNormal, 0xFFFFFFFF},
    {StringId::QxModeOptimal, PictureId::QxTuningOptimal, 0xFFFF5C7A},
    {StringId::QxModeCustomized, PictureId::QxTuningCustomized, 0xFF1CECFE},
}};

struct TUNING_STATE {
  uint8_t choice = 1;
  QX_TUNING_LIMITS limits;
};
TUNING_STATE gTuning;

QX_TUNING_LIMITS ReadLimits(uint8_t count) {
  uint8_t kind = 0;
  uint8_t flag = 0;
  ReadHwMonitorStatusBits(&kind, &flag);
  QX_TUNING_LIMITS limits{.count = count};
  limits.restricted = (kind == kRestrictedWithFlag && flag == 1) ||
                      (kind >= kFirstRestricted && kind <= kLastRestricted);
  limits.skipZero =
      (kind >= kFirstSkippingZero && kind <= kLastRestricted) || IsCpuFamily17Model8();
  return limits;
}

void Restyle(UI_NODE& node) {
  if (node.widget && node.style) node.widget->ApplyProperties(*node.style);
  RaiseDirtyLevel(node, UI_DIRTY_LEVEL::Display);
}

void Step(uint8_t choice) {
  gTuning.choice = choice;
  if (gQxModePage) ShowQxTuningPanel(*gQxModePage);
}

}  // namespace

uint8_t NextTuningChoice(uint8_t choice, const QX_TUNING_LIMITS& limits) {
  const int top = limits.count - (limits.restricted ? kBeyondRestrictedTop : kBeyondTop);
  uint8_t next = choice < top ? static_cast<uint8_t>(choice + 1) : 0;
  if (limits.skipZero && next == 0) next = 1;
  return next;
}

uint8_t PreviousTuningChoice(uint8_t choice, const QX_TUNING_LIMITS& limits) {
  if (choice == 0) {
    return static_cast<uint8_t>(limits.count -
                                (limits.restricted ? kBeyondRestrictedTop : kBeyondTop));
  }
  uint8_t previous = static_cast<uint8_t>(choice - 1);
  if (limits.skipZero && previous == 0) previous = kRestrictedTop;
  if (limits.restricted && previous == kRestrictedTop) previous = 1;
  return previous;
}

QX_TUNING_LOOK TuningLook(uint8_t choice) {
  return kLooks[std::min<size_t>(choice, kLooks.size() - 1)];
}

void ReadQxTuningChoice() {
  uint8_t mode = 1;
  uint8_t count = kDefaultCount;
  if (EFI_ERROR(GetOcModeSetting(&mode, &count)) || count == 0) {
    gTuning.limits = ReadLimits(kDefaultCount);
    return;
  }
  gTuning.limits = ReadLimits(count);
  gTuning.choice = std::min<uint8_t>(mode, count - 1);
}

uint8_t QxTuningChoice() {
  return gTuning.choice;
}

QX_TUNING_LIMITS QxTuningLimits() {
  return gTuning.limits;
}

void QxTuningNext(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  Step(NextTuningChoice(gTuning.choice, gTuning.limits));
}

void QxTuningPrevious(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  Step(PreviousTuningChoice(gTuning.choice, gTuning.limits));
}

void ShowQxTuningPanel(UI_NODE& page) {
  const QX_TUNING_LOOK look = TuningLook(gTuning.choice);
  if (UI_NODE* name = FindUiNodeById(page, qx_page::kTuningName)) {
    if (auto* item = name->Binding() ? name->Binding()->item.get() : nullptr) {
      item->text = static_cast<EFI_STRING_ID>(look.name);
    }
    if (name->style) {
      name->style->Set(Property::TextColor, look.color);
      name->style->Set(Property::FocusTextColor, look.color);
      name->style->Set(Property::HoverTextColor, look.color);
      name->style->Set(Property::HoverFocusTextColor, look.color);
    }
    Restyle(*name);
  }
  if (UI_NODE* picture = FindUiNodeById(page, qx_page::kTuningPicture)) {
    // Only the pictures change: the rest of the widget's set-up stays as the passes made it.
    const PropertyList pictures{{Property::Image, look.picture},
                                {Property::FocusImage, look.picture},
                                {Property::HoverImage, look.picture},
                                {Property::HoverFocusImage, look.picture}};
    if (picture->style) {
      picture->style->Set(Property::Image, look.picture);
      picture->style->Set(Property::FocusImage, look.picture);
      picture->style->Set(Property::HoverImage, look.picture);
      picture->style->Set(Property::HoverFocusImage, look.picture);
    }
    if (picture->widget) picture->widget->ApplyProperties(pictures);
    RaiseDirtyLevel(*picture, UI_DIRTY_LEVEL::Display);
  }
  ApplyUiNodeDirtyLevel(page);
}

void StoreQxTuningChoice() {
  SetOcModeSetting(gTuning.choice);
}

}  // namespace qx
