// The reference board's questions as the tests find them: by the prompt that setup shows.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/strings/hii_strings.h"
#include "forms/model/setup_data.h"
#include "frontend/change_log/change_list.h"
#include "runtime/text.h"

namespace qx::fake {

// The first listed question with this prompt; a failure of the test when there is none.
inline const SETUP_CONTROL& Question(std::u16string_view prompt) {
  for (const SETUP_PAGE& page : SetupPages()) {
    for (const SETUP_CONTROL* control : page.controls) {
      if (control->handle && TrimLeadingBlanks(HiiText(control->handle, control->prompt)) == prompt)
        return *control;
    }
  }
  ADD_FAILURE() << "no question " << UnicodeToAscii(prompt);
  static const SETUP_CONTROL none;
  return none;
}

}  // namespace qx::fake
