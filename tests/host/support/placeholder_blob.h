// Setup data without any forms, for trying the forms engine apart from a board.
#pragma once

#include "core/variables/variable_index.h"
#include "forms/model/setup_blob.h"
#include "runtime/format.h"

namespace qx {

// A root page, and variables that keep every fixed index from being given to a parsed varstore.
inline SetupBlob PlaceholderBlob() {
  constexpr EFI_GUID kGuid = "C1A0B7D2-55E3-4F19-8B60-7E2F94D3A8C5"_guid;
  SetupBlob blob{.pages = {{}}, .formSets = {{}}};
  for (uint32_t index = 0; index <= variable_index::kLastBoardNvram; ++index) {
    blob.variables.push_back(
        {.guid = kGuid, .name = Format(u"Placeholder%u", index), .efiVarStore = true});
  }
  return blob;
}

}  // namespace qx
