// What a drive operation tells the user when it ends: a title and a text for an Ok-only box.
#pragma once

#include <string>

#include "resources/string_ids.h"

namespace qx {

struct NOTICE {
  StringId title;
  std::u16string text;

  friend bool operator==(const NOTICE&, const NOTICE&) = default;
};

}  // namespace qx
