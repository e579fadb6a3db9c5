#include "runtime/compiled_forms.h"

#include "runtime/byte_writer.h"
#include "runtime/nvar_store.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

EFI_STATUS CreateIfMissing(const CreatedVariable& variable, ByteView defaults) {
  if (ReadVariableAllocated(variable.id).Status() != EFI_NOT_FOUND) return EFI_SUCCESS;
  const auto value = NvarGetVariable(defaults, variable.id.name, variable.id.guid);
  return value ? WriteVariable(variable.id, variable.attributes, *value) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS PublishVariables(const CompiledForms& forms) {
  EFI_STATUS result = EFI_SUCCESS;
  const auto note = [&result](EFI_STATUS status) {
    if (!EFI_ERROR(result)) result = status;
  };

  // The variable store accepts only a "PlatformLang" that is on this list.
  note(WriteVariable({u"PlatformLangCodes", EFI_GLOBAL_VARIABLE}, kVolatileRuntimeVariable,
                     ByteWriter().AsciiString(forms.languages).Written()));

  // Volatile, so that they are those of the running firmware also after an update.
  if (!forms.variables.empty()) {
    note(WriteVariable({kStdDefaultsName, kDefaultsVariableGuid}, kVolatileBootVariable,
                       forms.stdDefaults));
    note(WriteVariable({kMfgDefaultsName, kDefaultsVariableGuid}, kVolatileBootVariable,
                       forms.mfgDefaults));
  }
  for (const CreatedVariable& variable : forms.variables) {
    note(CreateIfMissing(variable, forms.stdDefaults));
  }
  return result;
}

}  // namespace qx
