// Times the toolkit on the scene that is showing.
#pragma once

#include "toolkit/text/text_view.h"

namespace qx {

// Prints "timing <name> <number>" lines, in nanoseconds unless the name says otherwise.
void ReportTimings(CTextView& label);

}  // namespace qx
