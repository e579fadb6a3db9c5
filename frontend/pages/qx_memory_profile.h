// The memory-profile drop-down ("K.R.V.T.") of the QX Mode page, over the board's memory-profile
// protocol. Without the protocol the support state is 0 and only "Disabled" is offered.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/ui_node.h"
#include "resources/string_ids.h"

namespace qx {

// The options that a support state offers; "Disabled" is always last.
std::span<const StringId> MemoryProfileOptions(uint8_t supportState);

// The index shown: the protocol's selection, or "Disabled" when there is none or on `reset`.
uint8_t ShownMemoryProfileIndex(uint8_t supportState, uint8_t selection, bool reset);

// 0 without the protocol.
uint8_t MemoryProfileSupportState();

// Reads the protocol into the drop-down's index and the profile text.
void UpdateMemoryProfileDropDown(bool reset);
uint8_t MemoryProfileIndex();

// The drop-down's commit: the protocol selects the option, which the board keeps with the
// settings until they are saved or discarded.
void MemoryProfileChanged(UI_NODE_BINDING& binding, uint64_t index);
// After a discard or the defaults: the drop-down shows what the board holds again.
void FollowMemoryProfileSetting();

}  // namespace qx
