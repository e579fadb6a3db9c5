// A store of settings: a UEFI variable, or a varstore that its driver serves.
#pragma once

#include <string>

#include "uefi/hii.h"

namespace qx {

// A place in the variable list, and in each of the value caches.
using VariableIndex = uint32_t;

inline constexpr size_t kMaxVariableNameLength = 39;

struct SETUP_VARIABLE {
  EFI_GUID guid{};
  std::u16string name;
  uint32_t attributes = 0;
  uint32_t varStoreId = 0;
  uint16_t size = 0;

  // The formset that declared it, or null.
  EFI_HII_HANDLE handle = nullptr;

  // Of the last question parsed for an EFI or name/value varstore.
  uint16_t varStoreInfo = 0;

  bool notWrittenBack = false;
  bool cacheOnly = false;
  bool efiVarStore = false;
  bool nameValue = false;

  // It holds the values of a formset's questions that have no storage. Such a variable is also
  // cacheOnly and notWrittenBack, and reads as `size` zeros until it is first written.
  bool scratch = false;
};

// True for the variables that the engine reads and writes with GetVariable and SetVariable; all
// others go through configuration strings.
bool IsNvramBackedVariable(VariableIndex index, const SETUP_VARIABLE& variable);

// A variable whose GUID gives a meaning to the controls whose conditions test it.
struct SPECIAL_VARSTORE_ENTRY {
  enum class Kind : uint32_t {
    None = 0,
    BootMenuItem = 1,
    ExitAction = 2,
    DriverQuestion = 3,
    Language = 5,
    LegacyGroup = 7,
    DriveSecurity = 8,
    RunTimePages = 14,
    HealthDriver = 16,
    HealthController = 17,
    DriverOptions = 18,
  };

  EFI_GUID guid{};
  std::u16string paths;  // Separated by '|'.
  Kind kind = Kind::None;
  bool itemList = false;
  bool bootsFirmwareFile = false;
  bool bootsPath = false;
  bool tellsDriverFirst = false;
};

}  // namespace qx
