// A loader that prepares the graphical pages' board facts as setup would, reports their texts on
// the debug console, programs a fan curve and reports the fan's speed before and after, and
// switches off. It stands in for the setup engine's variable cache with a cache of its own.
#include "frontend/board/board_facts.h"

#include <string>
#include <vector>

#include "frontend/board/fan_model.h"
#include "runtime/debug.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/tuning_variables.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

// A variable that is not stored yet starts as zeros, as the engine's cache would create it.
struct CreatedSize {
  std::u16string_view name;
  size_t size;
};
constexpr CreatedSize kCreatedSizes[] = {
    {SETUP_DATA::kName, sizeof(SETUP_DATA)},
    {FAN_SETTINGS::kName, sizeof(FAN_SETTINGS)},
    {FAN_CONFIGURATION::kName, sizeof(FAN_CONFIGURATION)},
    {TUNING_SETTINGS::kName, sizeof(TUNING_SETTINGS)},
};

struct CachedVariable {
  std::u16string name;
  std::vector<uint8_t> value;
};

std::vector<CachedVariable>& Cache() {
  static auto& cache = *new std::vector<CachedVariable>;
  return cache;
}

std::vector<uint8_t>* Load(const char16_t* name, const EFI_GUID& guid) {
  if (auto value = ReadVariableAllocated({name, guid})) {
    return &Cache().emplace_back(name, std::vector<uint8_t>(value->begin(), value->end())).value;
  }
  for (const CreatedSize& created : kCreatedSizes) {
    if (created.name == name) {
      return &Cache().emplace_back(name, std::vector<uint8_t>(created.size)).value;
    }
  }
  return nullptr;
}

EFI_STATUS EFIAPI FindCachedVariable(const char16_t* name, const EFI_GUID* guid, void** buffer,
                                     size_t* size) {
  std::vector<uint8_t>* value = nullptr;
  for (CachedVariable& entry : Cache()) {
    if (entry.name == name) value = &entry.value;
  }
  if (!value) value = Load(name, *guid);
  if (!value) return EFI_NOT_FOUND;
  *buffer = value->data();
  *size = value->size();
  return EFI_SUCCESS;
}

BOARD_SETUP_PROTOCOL gSetup{.FindCachedVariable = FindCachedVariable};

// The colour escapes as <37>, <42> and <45>.
std::string Plain(const char16_t* text) {
  std::string result;
  for (const char16_t* c = text; c && *c; ++c) {
    if (*c == 0x1B && c[1] == u'[' && c[2] == u';') {
      result += '<';
      for (c += 3; *c && *c != u';'; ++c) result += char(*c);
      result += '>';
      if (*c && c[1] == u'm') ++c;
      continue;
    }
    result += *c == u'\n' ? '|' : *c < 0x80 ? char(*c) : '?';
  }
  return result;
}

void ReportInfo() {
  for (int32_t code = 0; code <= kInfoUnfittedFan; ++code) {
    char16_t* text = nullptr;
    uint64_t raw = 0;
    gBoardFacts.getInfoText(code, &text, &raw);
    if (text) DebugPrint("info %d: %a\n", code, Plain(text));
    PoolDeleter{}(text);
  }
  for (uint8_t slot = 0; slot < uint8_t(gBoardFacts.dimmSlotCount); ++slot) {
    char16_t* text = nullptr;
    gBoardFacts.getDimmText(slot, &text);
    DebugPrint("dimm %d: %a\n", slot, Plain(text));
    PoolDeleter{}(text);
  }
  for (uint8_t port = 0; port < uint8_t(gBoardFacts.storagePortCount); ++port) {
    uint64_t text = 0;
    gBoardFacts.getStorageText(port, &text);
    DebugPrint("storage %d: %a\n", port, Plain(reinterpret_cast<const char16_t*>(text)));
  }
}

uint64_t ChassisFanSpeed() {
  uint64_t speed = 0;
  gBoardFacts.getRawValue(kRawChassisFan1, &speed);
  return speed;
}

// Full speed, and then a manual curve that stops short of it.
void ReportFanCurves() {
  const uint32_t unused[10] = {};
  DebugPrint("fan at start: %d RPM\n", ChassisFanSpeed());
  ApplyFanCurve(kFirstFanCode + 1, kProfileFullSpeed, unused, kDrivePwm, 0);
  DebugPrint("fan at full speed: %d RPM\n", ChassisFanSpeed());
  const uint32_t gentle[10] = {0, 20, 50, 60, 75, 51, 102, 153, 204, 255};
  ApplyFanCurve(kFirstFanCode + 1, kProfileManual, gentle, kDrivePwm, 0);
  DebugPrint("fan on the manual curve: %d RPM\n", ChassisFanSpeed());
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("board facts begin\n");
  InstallProtocol(gSetup);
  BoardDataInit();
  ReportInfo();
  ReportFanCurves();
  gST->ConOut->OutputString(gST->ConOut, u"The board facts are reported.\r\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
