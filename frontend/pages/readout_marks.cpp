#include "frontend/pages/readout_marks.h"

#include <iterator>

#include "core/strings/hii_strings.h"
#include "frontend/board/board_facts.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/control_subtree.h"
#include "runtime/pool.h"

namespace qx {
namespace {

using namespace advanced_node;

// The board's kinds of readout up to this one get one mark per kind and below; others one mark.
constexpr uint8_t kLastCountedKind = 3;
constexpr uint8_t kVoltageKind = 0xFF;
// The kind whose marks are the two channels' values.
constexpr uint8_t kChannelsKind = 1;
constexpr StringId kChannelNames[] = {StringId::ReadoutChannelA, StringId::ReadoutChannelB};

bool HasReadouts(EFI_FORM_ID formId) {
  return formId == advanced_form::kTuning || formId == advanced_form::kMemoryTiming;
}

UiNodeId MarkedPromptId(UiNodeId id, uint8_t kind) {
  const size_t slot = kind <= kLastCountedKind ? kind : kLastCountedKind + 1;
  if (id == row_id::kChoicePrompt) return readout_node::kChoicePrompts[slot];
  if (id == row_id::kLabel) return readout_node::kLabelPrompts[slot];
  return id;
}

void AddMark(UI_NODE& row, UiNodeId id, const BoundControl& control, EFI_FORM_ID formId,
             uint8_t type, bool heading = false) {
  UI_NODE& mark = NewMenuNode(row, WIDGET_TYPE::LabelledImage, id);
  mark.valueKind = VALUE_KIND::Opaque;
  auto binding = NewControlBinding(control, UI_ROLE::AdvancedText);
  auto record = std::make_unique<READOUT_MARK_ITEM>();
  record->prompt = control.Get()->prompt;
  record->formId = formId;
  record->type = type;
  record->heading = heading;
  binding->item = std::move(record);
  // A heading's text never changes.
  const uint8_t ticks = heading ? 0 : kReadoutMarkTicks;
  binding->refreshCountdown = ticks;
  binding->refreshInterval = ticks;
  mark.binding.Own(std::move(binding));
}

// The subtitle right above the row, when it has no headings yet: a list without one, such as the
// Pinboard's, has no room for them.
void AddChannelHeadings(UI_NODE& row, const BoundControl& control, EFI_FORM_ID formId) {
  UI_NODE* above = row.previous;
  if (!above || above->id != row_id::kTitleRow || !above->firstChild) return;
  UI_NODE& subtitle = *above->firstChild;
  if (subtitle.id != row_id::kSubtitle && subtitle.id != row_id::kPageSubtitle) return;
  subtitle.id = kMarkHeadingSubtitle;
  for (uint8_t channel = 0; channel < std::size(kChannelNames); ++channel) {
    AddMark(*above, static_cast<UiNodeId>(kFirstMarkHeading + channel), control, formId, channel,
            true);
  }
}

}  // namespace

void AddReadoutMarks(UI_NODE& row, UI_NODE& prompt, const BoundControl& control,
                     EFI_FORM_ID formId) {
  const SETUP_CONTROL* question = control.Get();
  if (!question || !HasReadouts(formId) || !gBoardFacts.matchItemList) return;
  if (question->type != CONTROL_TYPE::OneOf && question->type != CONTROL_TYPE::String) return;
  uint8_t kind = 0;
  if (gBoardFacts.matchItemList(question->prompt, &kind) == 0) return;
  prompt.id = MarkedPromptId(prompt.id, kind);
  if (kind > kLastCountedKind) {
    AddMark(row, kind == kVoltageKind ? kVoltageItemMark : kWideItemMark, control, formId, kind);
    return;
  }
  for (uint8_t j = 0; j <= kind; ++j) {
    AddMark(row, static_cast<UiNodeId>(kFirstItemMark + j), control, formId, j);
  }
  if (kind == kChannelsKind) AddChannelHeadings(row, control, formId);
}

bool IsReadoutMarkShown(const UI_NODE_BINDING& binding) {
  const READOUT_MARK_ITEM* record = binding.ItemAs<READOUT_MARK_ITEM>();
  // A pinned question keeps its own form's marks, and they are read on the Pinboard tab too.
  return record &&
         (record->formId == gAdvancedFormId || gAdvancedFormId == advanced_form::kFavourites);
}

std::optional<WidgetValue> ReadReadoutMark(UI_NODE_BINDING& binding) {
  const READOUT_MARK_ITEM* record = binding.ItemAs<READOUT_MARK_ITEM>();
  if (!IsReadoutMarkShown(binding)) return std::nullopt;
  if (record->heading) return WidgetValue(OwnText(kChannelNames[record->type]));
  if (!gBoardFacts.formatVoltageText) return std::nullopt;
  char16_t* text = nullptr;
  gBoardFacts.formatVoltageText(record->prompt, record->type, &text);
  if (!text) return std::nullopt;
  const PoolPtr<char16_t> owned(text);
  return WidgetValue(std::u16string(owned.get()));
}

}  // namespace qx
