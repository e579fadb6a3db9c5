#include "frontend/pages/readout_marks.h"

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
             uint8_t type) {
  UI_NODE& mark = NewMenuNode(row, WIDGET_TYPE::LabelledImage, id);
  mark.valueKind = VALUE_KIND::Opaque;
  auto binding = NewControlBinding(control, UI_ROLE::AdvancedText);
  auto record = std::make_unique<READOUT_MARK_ITEM>();
  record->prompt = control.Get()->prompt;
  record->formId = formId;
  record->type = type;
  binding->item = std::move(record);
  binding->refreshCountdown = kReadoutMarkTicks;
  binding->refreshInterval = kReadoutMarkTicks;
  mark.binding.Own(std::move(binding));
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
}

bool IsReadoutMarkShown(const UI_NODE_BINDING& binding) {
  const READOUT_MARK_ITEM* record = binding.ItemAs<READOUT_MARK_ITEM>();
  // A pinned question keeps its own form's marks, and they are read on the Pinboard tab too.
  return record &&
         (record->formId == gAdvancedFormId || gAdvancedFormId == advanced_form::kFavourites);
}

std::optional<WidgetValue> ReadReadoutMark(UI_NODE_BINDING& binding) {
  const READOUT_MARK_ITEM* record = binding.ItemAs<READOUT_MARK_ITEM>();
  if (!IsReadoutMarkShown(binding) || !gBoardFacts.formatVoltageText) return std::nullopt;
  char16_t* text = nullptr;
  gBoardFacts.formatVoltageText(record->prompt, record->type, &text);
  if (!text) return std::nullopt;
  const PoolPtr<char16_t> owned(text);
  return WidgetValue(std::u16string(owned.get()));
}

}  // namespace qx
