#include "update/pages/flash_progress.h"

#include "core/strings/hii_strings.h"
#include "frontend/ui_passes.h"
#include "update/pages/flash_page.h"

namespace qx {
namespace {

using namespace flash_page;

constexpr int kFlashProgressShown = 1;

}  // namespace

void BeginFlashProgress() {
  SetFlashText(StringId::FlashStatusLine, kStatus, OwnText(StringId::FlashProcessing));
  if (UI_NODE* help = FlashPageNode(kHelp)) DetachUiNodeWidgets(*help);
  if (UI_NODE* bar = FlashPageNode(kProgressBar); bar && bar->widget) {
    bar->widget->SetValueData(WidgetValue(uint32_t{0}), 1);
  }
  if (UI_NODE* root = FlashPageRoot()) ApplyUiNodeDirtyLevel(*root);
  SetFlashProgressVisible(kFlashProgressShown);
  RunOneModalTurn();
}

void FlashProgressAdvance(uint32_t done, uint32_t total) {
  UI_NODE* bar = FlashPageNode(kProgressBar);
  if (bar && bar->widget) bar->widget->SetValueData(WidgetValue(done), total);
  RunOneModalTurn();
}

void EndFlashProgress() {
  SetFlashText(StringId::FlashStatusLine, kStatus, u" ");
  if (UI_NODE* help = FlashPageNode(kHelp)) RaiseDirtyLevel(*help, UI_DIRTY_LEVEL::Rebuild);
  if (UI_NODE* root = FlashPageRoot()) ApplyUiNodeDirtyLevel(*root);
  SetFlashProgressVisible(kFlashProgressHidden);
}

}  // namespace qx
