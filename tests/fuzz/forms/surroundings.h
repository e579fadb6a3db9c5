// Just enough firmware, strings and variable cache for the forms engine to run on.
#pragma once

#include "tests/host/support/ifr_writer.h"

namespace qx {

// Empties the lists and parses this formset into them.
void ParseAfresh(const ifr::Ifr& formSet);

// Its driver replaces the formset with this one, which takes over the pages that fit it.
void ParseOver(const ifr::Ifr& formSet);

// Random lengths end nearly every walk at once, so this reads the input as opcode, length and
// fields, and keeps the lengths sound and mostly short.
ifr::Ifr WellFramed(ByteView input);

}  // namespace qx
