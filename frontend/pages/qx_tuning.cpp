#include "frontend/pages/qx_tuning.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/platform/processor.h"
#include "frontend/board/board_facts.h"
#include "frontend/page_display.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "toolkit/picture_ids.h"
#include "toolkit/widgets/controls/fade_image_button.h"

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
// Where a step back lands when it would reach the skipped choice 0.
constexpr uint8_t kBelowSkippedZero = 2;
constexpr uint8_t kDefaultCount = 4;

// The name colours are lightened where the board's own would fall short of the page's contrast.
constexpr std::array<QX_TUNING_LOOK, kDefaultCount> kLooks = {{
    {StringId::QxModePowerSaving, PictureId::QxTuningPowerSaving, PictureId::QxGaugePowerSaving,
     0xFF6CE55A},
    {StringId::QxModeNormal, PictureId::QxTuningNormal, PictureId::QxGaugeNormal, 0xFFFFFFFF},
    {StringId::QxModeOptimal, PictureId::QxTuningOptimal, PictureId::QxGaugeOptimal, 0xFFFF5C7A},
    {StringId::QxModeCustomized, PictureId::QxTuningCustomized, PictureId::QxGaugeCustomized,
     0xFF1CECFE},
}};

// A step: the old pictures fade out over the fade button's 400 ms while the new ones stand in
// front, the mode's picture coming in this far from the side of the step.
constexpr int kPictureSlide = 16;
constexpr uint8_t kFadedOut = 255;
enum class StepSide : int { Previous = -1, Next = 1 };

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

CFadeImageButton* FadeButton(UI_NODE& page, UiNodeId id) {
  UI_NODE* node = FindUiNodeById(page, id);
  return node && node->widget ? static_cast<CFadeImageButton*>(node->widget) : nullptr;
}

void ShowPicture(UI_NODE& page, UiNodeId id, PictureId picture) {
  UI_NODE* node = FindUiNodeById(page, id);
  if (!node) return;
  // Only the pictures change: the rest of the widget's set-up stays as the passes made it.
  PropertyList pictures;
  for (const PropertyKey<PictureId> key :
       {Property::Image, Property::FocusImage, Property::HoverImage, Property::HoverFocusImage}) {
    pictures.Set(key, picture);
    if (node->style) node->style->Set(key, picture);
  }
  if (node->widget) node->widget->ApplyProperties(pictures);
  RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Display);
}

void CrossFade(UI_NODE& page, const QX_TUNING_LOOK& from, StepSide side) {
  if (CFadeImageButton* gauge = FadeButton(page, qx_page::kTuningGauge)) {
    gauge->FadeFrom(from.gauge, {.startLevel = 0, .endLevel = kFadedOut});
  }
  if (CFadeImageButton* picture = FadeButton(page, qx_page::kTuningPicture)) {
    const int slide = static_cast<int>(static_cast<float>(kPictureSlide) * gUiScaleX);
    picture->FadeFrom(
        from.picture,
        {.startLevel = 0, .endLevel = kFadedOut, .start = {static_cast<int>(side) * slide, 0}});
  }
}

void Step(uint8_t choice, StepSide side) {
  const uint8_t before = std::exchange(gTuning.choice, choice);
  if (!gQxModePage) return;
  ShowQxTuningPanel(*gQxModePage);
  if (before != choice) CrossFade(*gQxModePage, TuningLook(before), side);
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
  if (limits.skipZero && previous == 0) previous = kBelowSkippedZero;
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

void QxTuningNext(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  Step(NextTuningChoice(gTuning.choice, gTuning.limits), StepSide::Next);
}

void QxTuningNextButton(UI_NODE_BINDING& binding) {
  QxTuningNext(binding);
}

void QxTuningPrevious(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  Step(PreviousTuningChoice(gTuning.choice, gTuning.limits), StepSide::Previous);
}

void ShowQxTuningPanel(UI_NODE& page) {
  const QX_TUNING_LOOK look = TuningLook(gTuning.choice);
  if (UI_NODE* name = FindUiNodeById(page, qx_page::kTuningName)) {
    if (auto* item = name->Binding() ? name->Binding()->item.get() : nullptr) {
      item->text = static_cast<EFI_STRING_ID>(look.name);
    }
    if (name->style) {
      for (const PropertyKey<Color> key :
           {Property::TextColor, Property::FocusTextColor, Property::HoverTextColor,
            Property::HoverFocusTextColor}) {
        name->style->Set(key, look.color);
      }
    }
    Restyle(*name);
  }
  ShowPicture(page, qx_page::kTuningGauge, look.gauge);
  ShowPicture(page, qx_page::kTuningPicture, look.picture);
  ApplyUiNodeDirtyLevel(page);
}

void StoreQxTuningChoice() {
  SetOcModeSetting(gTuning.choice);
}

}  // namespace qx
