// What the desktop asks of the graphical setup: what a key means, the screen's scale, and what the
// front end does when a widget needs it.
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
  // "ERROR" / "Invalid Input Range" with an Ok button; then the page that was in front, which may
  // be a popup over the current page, comes back with the focus on the box.
  void ShowInputRangeError(void* record) override;
  // The first state image of the page in front is brought up to date, which draws it again.
  void OnInputPanelPictureCleared() override;
  // Enter in the PPPoE page's password box keeps the password, as no popup asks for it there.
  bool CommitsPasswordOnEnter(void* record) override;
};

}  // namespace qx
