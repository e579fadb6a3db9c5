// The colour sequences, ESC [ ... m, that texts of forms and messages may carry.
#pragma once

#include <string>

namespace qx {

// Also drops a sequence whose ESC is written out as "\x1b".
std::u16string StripAnsiEscapes(std::u16string_view text);

// The last sequence in the text, cut to 11 characters; empty when there is none.
std::u16string ExtractColorEscape(std::u16string_view text);

}  // namespace qx
