// What the forms engine asks of the graphical front end while it runs: carrying out the browser
// actions that drivers' callbacks request, and following the pages that come and go.
#pragma once

#include "forms/front_end.h"

namespace qx {

class CFormsFrontEnd final : public FormsFrontEnd {
 public:
  EFI_STATUS GuiHandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) override;
  // The advanced page follows the engine's pages: a page that goes loses its node, and the
  // handle's pages get new ones after the re-parse.
  void OnPageRemoved(const SETUP_PAGE& page) override;
  void RefreshPageControls() override;
  void RefreshGuiAfterFormsParse(EFI_HII_HANDLE handle, size_t oldVariableCount) override;
};

extern CFormsFrontEnd gGraphicalFormsFrontEnd;

// The one-time step before setup's menu or the boot menu: the second password, and the graphics
// mode that setup draws in.
void ConsoleReadyNotify();

}  // namespace qx
