#include "frontend/change_log/event_log.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "forms/editing/changes.h"
#include "frontend/change_log/change_list.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "runtime/byte_reader.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

// The list's count is 16 bits wide.
constexpr size_t kMostListItems = 0xFFFF;

std::vector<std::u16string> NoChangeItems() {
  return {OwnText(StringId::NoSettingsToList)};
}

void WritePendingLog() {
  if (!gPendingLog.data.empty() && gPendingLog.write) {
    // Not reported: setup still saves and resets without it.
    (void)WriteVariable(kBiosEventLogVariable, kStoredRuntimeVariable, gPendingLog.data);
  }
  gPendingLog = {};
}

}  // namespace

std::vector<std::u16string> ParseBiosEventLog(ByteView log) {
  std::vector<std::u16string> strings;
  ByteReader in(log);
  std::u16string current;
  bool open = false;
  while (in.Remaining() >= sizeof(char16_t) && strings.size() < kMostListItems) {
    const char16_t unit = in.U16();
    if (unit == u'\0') {
      strings.push_back(std::move(current));
      current.clear();
      open = false;
      continue;
    }
    current.push_back(unit);
    open = true;
  }
  if (open && strings.size() < kMostListItems) strings.push_back(std::move(current));
  return strings;
}

std::vector<std::u16string> PendingChangeItems() {
  BuildChangeList();
  std::vector<std::u16string> items = std::move(gChangeLines);
  gChangeLines.clear();
  return items.empty() ? NoChangeItems() : items;
}

std::vector<std::u16string> BiosEventLogItems() {
  const auto log = ReadVariableAllocated(kBiosEventLogVariable);
  if (!log || log->empty()) return NoChangeItems();
  std::vector<std::u16string> items = ParseBiosEventLog(*log);
  return items.empty() ? NoChangeItems() : items;
}

EFI_STATUS SaveStateOnExit() {
  if (gPageServices.storePageChoices) gPageServices.storePageChoices();
  const EFI_STATUS saved = SaveAllSetupChanges();
  if (EFI_ERROR(saved)) {
    CancelSaveAndReset();
    return saved;
  }
  WritePendingLog();
  gChangesSaved = true;
  CDesktop::GetInstance().ExitRun();
  gResetRequired = true;
  return saved;
}

int32_t CancelSaveAndReset() {
  ShowUiPage(gCurrentPage, gFocusBinding);
  return 0;
}

}  // namespace qx
