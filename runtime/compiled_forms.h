// What the forms compiler makes of a description, and how a driver hands it to the firmware.
#pragma once

#include "runtime/variable.h"

namespace qx {

struct CreatedVariable {
  VariableId id;
  uint32_t attributes;
};

struct CompiledForms {
  ByteView packageList;  // The forms, and their strings in every language.
  ByteView setupData;    // The blob that matches them.
  ByteView stdDefaults;
  ByteView mfgDefaults;
  std::span<const CreatedVariable> variables;  // Those that the defaults hold.
  const char* languages;                       // Separated by ";".
};

// Publishes the languages and the defaults, and creates from these the variables that are missing.
// It does all that it can and returns the first failure.
EFI_STATUS PublishVariables(const CompiledForms& forms);

}  // namespace qx
