/*
 * Keeps the index and the text of the memory-profile drop-down in step with gMemoryProfile. The
 * support state chooses a list of options, and an index is a position in that list, the last
 * position meaning disabled. UpdateMemoryProfileDropDown pulls the protocol's selection into
 * gShownIndex, while MemoryProfileChanged pushes the user's choice to the protocol; both then
 * rewrite the profile string and mark the nodes that show it.
 */
#include "frontend/pages/qx_memory_profile.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/strings/hii_strings.h"
#include "frontend/board/board_facts.h"
#include "frontend/page_display.h"
#include "frontend/pages/qx_mode_page.h"
#include "frontend/ui_passes.h"

namespace qx {
namespace {

constexpr uint8_t kNoSelection = 0xFF;
constexpr uint8_t kHighestState = 3;
constexpr std::u16string_view kDisabledName = u"Disabled";

constexpr std::array<StringId, 1> kNone = {StringId::QxProfileDisabled};
constexpr std::array<StringId, 2> kFirst = {StringId::QxProfile1, StringId::QxProfileDisabled};
constexpr std::array<StringId, 2> kSecond = {StringId::QxProfile2, StringId::QxProfileDisabled};
constexpr std::array<StringId, 3> kBoth = {StringId::QxProfile1, StringId::QxProfile2,
                                           StringId::QxProfileDisabled};

uint8_t gShownIndex = 0;

// Size minus one: 0 for state 0, 1 for states 1 and 2, 2 for state 3.
uint8_t DisabledIndex(uint8_t supportState) {
  return static_cast<uint8_t>(MemoryProfileOptions(supportState).size() - 1);
}

std::u16string ProfileName() {
  if (!gMemoryProfile) return OwnText(StringId::QxProfileDisabled);
  std::array<char16_t, kMemoryProfileNameUnits> name{};
  // One unit fewer than the array holds is copied, so the zero-filled last unit ends the string
  // even when the name fills its field.
  std::copy_n(gMemoryProfile->Name, kMemoryProfileNameUnits - 1, name.begin());
  const std::u16string text(name.data());
  return text == kDisabledName ? OwnText(StringId::QxProfileDisabled) : text;
}

void ShowProfileText(const std::u16string& text) {
  PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::QxMemoryProfileText), text);
  if (!gQxModePage) return;
  for (const UiNodeId id : {qx_page::kProfileText, qx_page::kProfileDropDown}) {
    if (UI_NODE* node = FindUiNodeById(*gQxModePage, id)) {
      RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Display);
    }
  }
}

}  // namespace

std::span<const StringId> MemoryProfileOptions(uint8_t supportState) {
  switch (supportState) {
    case 1: return kFirst;
    case 2: return kSecond;
    case kHighestState: return kBoth;
    default: return kNone;
  }
}

// A selection beyond the list falls back to disabled: state 1 has two options, so selection 5
// gives min(5, 1) = 1.
uint8_t ShownMemoryProfileIndex(uint8_t supportState, uint8_t selection, bool reset) {
  const uint8_t disabled = DisabledIndex(supportState);
  if (reset || supportState == 0 || supportState > kHighestState) return disabled;
  return selection == kNoSelection ? disabled : std::min(selection, disabled);
}

uint8_t MemoryProfileSupportState() {
  if (!gMemoryProfile || !gMemoryProfile->SupportState) return 0;
  const uint8_t state = gMemoryProfile->SupportState();
  return state > kHighestState ? 0 : state;
}

// On reset the index shows disabled without Select being called, so this call does not change the
// protocol's selection.
void UpdateMemoryProfileDropDown(bool reset) {
  const uint8_t state = MemoryProfileSupportState();
  // A nonzero state implies that gMemoryProfile is set, so the pointer needs no second test.
  const uint8_t selection =
      state != 0 && gMemoryProfile->Selection ? gMemoryProfile->Selection() : kNoSelection;
  gShownIndex = ShownMemoryProfileIndex(state, selection, reset);
  const bool disabled = gShownIndex == DisabledIndex(state);
  ShowProfileText(disabled ? OwnText(StringId::QxProfileDisabled) : ProfileName());
}

uint8_t MemoryProfileIndex() {
  return gShownIndex;
}

void MemoryProfileChanged(UI_NODE_BINDING& binding, uint64_t index) {
  gFocusBinding = &binding;
  const uint8_t state = MemoryProfileSupportState();
  const uint8_t disabled = DisabledIndex(state);
  // Clamped at 64 bits before the cast; cast first, index 256 would turn into 0 and select the
  // first option.
  gShownIndex = static_cast<uint8_t>(std::min<uint64_t>(index, disabled));
  if (state != 0 && gMemoryProfile->Select) gMemoryProfile->Select(gShownIndex);
  ShowProfileText(gShownIndex == disabled ? OwnText(StringId::QxProfileDisabled) : ProfileName());
  if (gCurrentPage) ApplyUiNodeDirtyLevel(*gCurrentPage);
}

void FollowMemoryProfileSetting() {
  if (gQxModePage) UpdateMemoryProfileDropDown(false);
}

}  // namespace qx
