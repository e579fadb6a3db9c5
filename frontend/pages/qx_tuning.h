// The system-tuning panel of the QX Mode page: the board's overclock mode, stepped through with
// the panel's buttons and stored when the page is left or setup saves. The panel always shows the
// name, picture and colour of the choice that will be stored.
#pragma once

#include <cstdint>

#include "frontend/ui_node.h"
#include "resources/string_ids.h"
#include "toolkit/base/color.h"

namespace qx {

enum class PictureId : uint16_t;

// What the hardware monitor allows of the choices 0 .. count - 1.
struct QX_TUNING_LIMITS {
  uint8_t count = 4;
  bool restricted = false;  // The highest ordinary choice is not offered.
  bool skipZero = false;    // The first choice is not offered.
};

uint8_t NextTuningChoice(uint8_t choice, const QX_TUNING_LIMITS& limits);
uint8_t PreviousTuningChoice(uint8_t choice, const QX_TUNING_LIMITS& limits);

// How a choice looks: its name, its picture, the gauge behind it and the name's colour.
struct QX_TUNING_LOOK {
  StringId name;
  PictureId picture;
  PictureId gauge;
  Color color;
};
QX_TUNING_LOOK TuningLook(uint8_t choice);

// Reads the board's mode, limited to its choices, and the monitor's limits.
void ReadQxTuningChoice();
uint8_t QxTuningChoice();

// The item callbacks of the two pictures, the next arrow and the previous arrow. The arrow steps
// as the pictures do, and keeps the focus where it is.
void QxTuningNext(UI_NODE_BINDING& binding);
void QxTuningNextButton(UI_NODE_BINDING& binding);
void QxTuningPrevious(UI_NODE_BINDING& binding);

// Shows the current choice in the panel of `page`: its name, colour and both pictures, at once.
// A step of the choice cross-fades the pictures from the ones that it replaces.
void ShowQxTuningPanel(UI_NODE& page);
// Stores the choice in the board's setting.
void StoreQxTuningChoice();

}  // namespace qx
