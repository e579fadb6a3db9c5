// Keeping the advanced page in step with the engine when a driver's forms come, go or change while
// setup runs: new variables get their caches and kept values, the handle's pages get new page
// nodes and defaults, and the page that was shown when its forms went away is shown again.
#pragma once

#include "forms/model/setup_page.h"
#include "uefi/hii.h"

namespace qx {

// The page that was in front when its forms went away, to be shown again after the re-parse.
struct GUI_RESELECT_PAGE {
  bool pending = false;
  EFI_HII_HANDLE handle = nullptr;
  EFI_FORM_ID formId = 0;
};
extern GUI_RESELECT_PAGE gGuiReselectPage;

// The page is losing its handle: its page node is retired, and when it is the page shown, it is
// remembered for RefreshGuiAfterFormsParse.
void NoteGuiPageRemoved(const SETUP_PAGE& page);

// The handle's formset was parsed again, or went; the variables from `oldVariableCount` on are new.
void RefreshGuiAfterFormsParse(EFI_HII_HANDLE handle, size_t oldVariableCount);

}  // namespace qx
