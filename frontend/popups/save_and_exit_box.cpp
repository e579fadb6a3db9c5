#include "frontend/popups/save_and_exit_box.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"

namespace qx {

void ShowSaveAndExitBox(UI_COMMAND command) {
  if (!MessageBoxRoot()) BuildMessageBoxLayout();
  const MESSAGE_BOX_RECORD record{.title = IdOf(StringId::SaveAndExitTitle),
                                  .text = IdOf(StringId::SaveAndExitText)};
  SetMessageBoxContent(record, command);
  ShowUiPage(MessageBoxRoot(), nullptr);
}

}  // namespace qx
