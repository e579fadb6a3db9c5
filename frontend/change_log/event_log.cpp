#include "frontend/change_log/event_log.h"

#include "core/strings/hii_strings.h"
#include "forms/builder/builder.h"
#include "forms/editing/changes.h"
#include "frontend/change_log/change_list.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "toolkit/desktop/desktop.h"

namespace qx {
namespace {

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

std::vector<std::u16string> PendingChangeItems() {
  // The QX Mode page holds its tuning mode until it is left or saved: the list shows what Ok
  // stores.
  if (gCurrentPage && gCurrentPage == gQxModePage && gPageServices.storeQxModeChoices) {
    gPageServices.storeQxModeChoices();
  }
  BuildChangeList();
  std::vector<std::u16string> items = std::move(gChangeLines);
  gChangeLines.clear();
  return items.empty() ? NoChangeItems() : items;
}

bool ChangesArePending() {
  const PENDING_LOG kept = gPendingLog;
  BuildChangeList();
  const bool pending = !gChangeLines.empty();
  gChangeLines.clear();
  gPendingLog = kept;
  return pending;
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
  // A driver that showed its forms through SendForm gets control back, and resets if it must.
  if (!gSendFormRequest) gResetRequired = true;
  return saved;
}

int32_t CancelSaveAndReset() {
  ShowUiPage(gCurrentPage, gFocusBinding);
  return 0;
}

}  // namespace qx
