// UEFI variables. Name each one once, as a constexpr VariableId.
#pragma once

#include <string>

#include "runtime/bytes.h"
#include "runtime/result.h"
#include "uefi/system_table.h"

namespace qx {

struct VariableId {
  const char16_t* name;
  EFI_GUID guid;
};

inline constexpr uint32_t kVolatileBootVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRuntimeVariable =
    kVolatileBootVariable | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStoredBootVariable = kVolatileBootVariable | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kStoredRuntimeVariable =
    kVolatileRuntimeVariable | EFI_VARIABLE_NON_VOLATILE;

// The whole value. It carries no terminator of ours: read texts with TextFromBytes.
Result<Bytes> ReadVariableAllocated(const VariableId& id, uint32_t* attributes = nullptr);

// The value as a record. A shorter value is filled up with zeros; a longer one gives
// EFI_BUFFER_TOO_SMALL.
template <PlainRecord T>
Result<T> GetEfiVariable(const VariableId& id, uint32_t* attributes = nullptr) {
  const auto value = ReadVariableAllocated(id, attributes);
  if (!value) return Failure{value.Status()};
  if (value->size() > sizeof(T)) return Failure{EFI_BUFFER_TOO_SMALL};
  return RecordFrom<T>(*value);
}

// An empty value deletes the variable.
EFI_STATUS WriteVariable(const VariableId& id, uint32_t attributes, ByteView value);
EFI_STATUS DeleteVariable(const VariableId& id);

// The names of all variables under one vendor GUID, in the store's order.
std::vector<std::u16string> ListVariableNames(const EFI_GUID& vendor);

}  // namespace qx
