// What the desktop asks of the graphical setup: what a key means, and the screen's scale.
#pragma once

#include "toolkit/desktop/desktop_host.h"

namespace qx {

class CSetupDesktopHost final : public CDesktopHost {
 public:
  // The engine's key mapping. Esc on the bare backdrop leaves setup, so the machine boots on; in
  // setup it asks "Quit without saving?" first, when that prompt is there.
  KEY_ACTION MapKeyToAction(const KEY_RECORD& key) override;
  UiScale GetUiScale() const override;
  // The page is shown again when a value change asked for it; then drivers' changes of their
  // forms reach the pages, and page nodes retired meanwhile go.
  void OnTurn() override;
  // Enter in the PPPoE page's password box keeps the password, as no popup asks for it there.
  bool CommitsPasswordOnEnter(void* record) override;
};

}  // namespace qx
