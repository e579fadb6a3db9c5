// The settings that the QX Mode page changes outside the forms' questions: its tuning mode, its
// memory profile ("K.R.V.T.") and its boot priority. "Save & reset" stores them with the rest, so
// the change list names them too, in its own line format, from the variable cache and the kept
// copy.
#pragma once

#include <string>
#include <vector>

namespace qx {

// One line for each of the three that differs from the kept copy, in the language shown.
std::vector<std::u16string> PageChoiceLines();

}  // namespace qx
