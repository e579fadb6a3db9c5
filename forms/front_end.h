// What the forms engine tells whoever shows its pages. In return, the loop that shows them calls
// ApplyPackageChanges (forms/builder/package_changes.h) once a turn, which is when drivers' changes
// of their forms reach the pages.
#pragma once

#include "forms/model/setup_page.h"
#include "uefi/hii_config_access.h"

namespace qx {

class FormsFrontEnd {
 public:
  // A driver's callback asked for a submit, a discard, an exit or a reset.
  virtual EFI_STATUS GuiHandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) = 0;

  // The page is about to lose its handle: its menu item has to go, and when it is the one being
  // shown, its handle and form id are worth keeping to show it again.
  virtual void OnPageRemoved(const SETUP_PAGE& page) = 0;

  // A formset was parsed into the live lists; pages that kept their keys have new controls.
  virtual void RefreshPageControls() = 0;

  // The handle's formset came, went or changed. The variables from `oldVariableCount` on are new.
  virtual void RefreshGuiAfterFormsParse(EFI_HII_HANDLE handle, size_t oldVariableCount) = 0;

 protected:
  ~FormsFrontEnd() = default;
};

// Null while no front end runs.
inline FormsFrontEnd* gFormsFrontEnd = nullptr;

// The page under which the top pages of unplaced formsets hang; the front end chooses it.
inline PageKey gDynamicFormSetParentKey = kRootPageKey;

}  // namespace qx
