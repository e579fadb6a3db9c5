// The readouts beside some questions of the tuning forms: after a memory timing, one mark per
// memory channel with the value that the channel runs at now; after a voltage, one mark with the
// present voltage. The board tells which questions have them; its text routine writes them.
#pragma once

#include <optional>

#include "forms/model/setup_page.h"
#include "frontend/ui_node.h"
#include "toolkit/widgets/widget_value.h"

namespace qx {

// The record of a mark: the question it is about (by its prompt), the form of its page and the
// readout it shows. The binding's control is the question's. A heading stands above the column
// of a channel's marks and names the channel.
struct READOUT_MARK_ITEM : UI_ITEM_DATA {
  EFI_STRING_ID prompt = 0;
  EFI_FORM_ID formId = 0;
  uint8_t type = 0;
  bool heading = false;
};

// The prompts of rows with readouts, by the board's kind of readout: 0 to 3, then any other.
namespace readout_node {
inline constexpr UiNodeId kChoicePrompts[] = {0x10018, 0x10019, 0x1001A, 0x1001B, 0x1001C};
inline constexpr UiNodeId kLabelPrompts[] = {0x10013, 0x10014, 0x10015, 0x10016, 0x10017};
}  // namespace readout_node

// Page ticks between two readings of a mark.
inline constexpr uint8_t kReadoutMarkTicks = 3;

// On the forms that have readouts, for a one-of or string with one: gives the prompt the id of a
// prompt that leaves room for the marks, and appends the marks to the row. The first row of
// channel marks below a subtitle gives that subtitle the headings of the channels' columns.
void AddReadoutMarks(UI_NODE& row, UI_NODE& prompt, const BoundControl& control,
                     EFI_FORM_ID formId);

// Whether the mark's form, or the Pinboard that holds its pinned question, is the one shown, so
// that its readout is there to be read.
bool IsReadoutMarkShown(const UI_NODE_BINDING& binding);

// A mark's text while its form is the one shown; none otherwise, so that hidden pages read
// nothing from the hardware.
std::optional<WidgetValue> ReadReadoutMark(UI_NODE_BINDING& binding);

}  // namespace qx
