// The variable store, with the platform's rules on attributes.
#include <algorithm>

#include "runtime/byte_writer.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"

namespace qx::fake {

std::function<EFI_STATUS(std::u16string_view)>& gOnSetVariable =
    Permanent<std::function<EFI_STATUS(std::u16string_view)>>();

namespace {

struct Variable {
  std::u16string name;
  EFI_GUID vendor;
  uint32_t attributes;
  Bytes value;
};

std::vector<Variable>& Store() {
  static auto& store = Permanent<std::vector<Variable>>();
  return store;
}

auto Find(const char16_t* name, const EFI_GUID& vendor) {
  return std::ranges::find_if(Store(), [&](const Variable& variable) {
    return variable.name == name && variable.vendor == vendor;
  });
}

EFI_STATUS EFIAPI GetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                              size_t* size, void* data) {
  const auto variable = Find(name, *vendor);
  if (variable == Store().end()) return EFI_NOT_FOUND;
  if (attributes) *attributes = variable->attributes;
  return Deliver(variable->value, size, data);
}

EFI_STATUS EFIAPI GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* vendor) {
  auto next = Store().begin();
  if (*name) {
    next = Find(name, *vendor);
    if (next == Store().end()) return EFI_INVALID_PARAMETER;
    ++next;
  }
  if (next == Store().end()) return EFI_NOT_FOUND;
  const EFI_STATUS status = Deliver(ByteWriter().Utf16String(next->name).Written(), size, name);
  if (!EFI_ERROR(status)) *vendor = next->vendor;
  return status;
}

EFI_STATUS EFIAPI SetVariable(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                              size_t size, const void* data) {
  if (const EFI_STATUS status = gOnSetVariable ? gOnSetVariable(name) : EFI_SUCCESS;
      EFI_ERROR(status))
    return status;
  const auto variable = Find(name, *vendor);
  const bool exists = variable != Store().end();
  if (!*name || (exists && attributes != 0 && attributes != variable->attributes))
    return EFI_INVALID_PARAMETER;
  if (size == 0 || attributes == 0) {
    if (!exists) return EFI_NOT_FOUND;
    Store().erase(variable);
    return EFI_SUCCESS;
  }
  if (!(attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS)) return EFI_INVALID_PARAMETER;
  Plant({name, *vendor}, {static_cast<const uint8_t*>(data), size}, attributes);
  return EFI_SUCCESS;
}

}  // namespace

void Plant(const VariableId& id, ByteView value, uint32_t attributes) {
  const auto existing = Find(id.name, id.guid);
  Variable variable{id.name, id.guid, attributes, CopyOf(value)};
  (existing == Store().end() ? Store().emplace_back() : *existing) = std::move(variable);
}

Bytes Stored(const VariableId& id) {
  return ReadVariableAllocated(id).ValueOr({});
}

void AddVariableServices(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = GetVariable;
  services.GetNextVariableName = GetNextVariableName;
  services.SetVariable = SetVariable;
}

}  // namespace qx::fake
