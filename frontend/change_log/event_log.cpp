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

// The change lines, counted from the visit's start, that the last "Save Changes" stored. The
// change list keeps counting from the start, so a change is unsaved only while the lines differ
// from these.
std::vector<std::u16string> gSavedChangeLines;

// The lines that "Save & reset" would list now, leaving the pending log as it was.
std::vector<std::u16string> CurrentChangeLines() {
  const PENDING_LOG kept = gPendingLog;
  BuildChangeList();
  std::vector<std::u16string> lines = std::move(gChangeLines);
  gChangeLines.clear();
  gPendingLog = kept;
  return lines;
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
  return CurrentChangeLines() != gSavedChangeLines;
}

void NoteChangesSaved() {
  gSavedChangeLines = CurrentChangeLines();
}

void ForgetSavedChanges() {
  gSavedChangeLines.clear();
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
