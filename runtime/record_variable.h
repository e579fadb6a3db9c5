// Variables whose record names them with `kName` and `kGuid`, as those of uefi/board/ do.
#pragma once

#include "runtime/variable.h"

namespace qx {

template <typename Record>
inline constexpr VariableId kVariableOf{Record::kName, Record::kGuid};

template <typename Record>
Result<Record> ReadRecordVariable(uint32_t* attributes = nullptr) {
  return GetEfiVariable<Record>(kVariableOf<Record>, attributes);
}

}  // namespace qx
