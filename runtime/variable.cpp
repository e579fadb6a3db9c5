/*
 * Wraps the runtime services' variable calls. Reads go through ReadSized, which supplies the size
 * and buffer for each call; a deletion is a write of no bytes with no attributes.
 */
#include "runtime/variable.h"

#include "runtime/services.h"
#include "runtime/sized_read.h"

namespace qx {

Result<Bytes> ReadVariableAllocated(const VariableId& id, uint32_t* attributes) {
  return ReadSized([&](size_t* size, void* value) {
    return gRT->GetVariable(id.name, &id.guid, attributes, size, value);
  });
}

EFI_STATUS WriteVariable(const VariableId& id, uint32_t attributes, ByteView value) {
  return gRT->SetVariable(id.name, &id.guid, attributes, value.size(), value.data());
}

EFI_STATUS DeleteVariable(const VariableId& id) {
  return WriteVariable(id, 0, {});
}

std::vector<std::u16string> ListVariableNames(const EFI_GUID& vendor) {
  constexpr size_t kUsualNameLength = 64;
  std::vector<std::u16string> names;
  std::vector<char16_t> name(kUsualNameLength);
  EFI_GUID guid{};
  // The walk starts from the empty name and ends at the first error, normally EFI_NOT_FOUND.
  for (;;) {
    size_t size = name.size() * sizeof(char16_t);
    const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &guid);
    if (status == EFI_BUFFER_TOO_SMALL) {
      // Resizing keeps the previous name, from which the retry goes on.
      name.resize(size / sizeof(char16_t) + 1);
    } else if (EFI_ERROR(status)) {
      return names;
    } else if (guid == vendor) {
      names.emplace_back(name.data());
    }
  }
}

}  // namespace qx
