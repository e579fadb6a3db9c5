#include "toolkit/widgets/controls/push_button_maker.h"

namespace qx {
namespace {

// Shows the picture of its look, or else its background, and reports a click or Enter.
class CPlainButton final : public CTitledControl {
 public:
  explicit CPlainButton(CViewElement* parent) : CTitledControl(parent) {}

  void UpdateVisualState() override {
    CTitledControl::UpdateVisualState();
    const Look look = GetTitleLook();
    ShowBackdrop(look);
    SetForegroundIfGiven(TitleElement(), Style().text[look]);
  }

  void Activate() override { FireActivate(); }

  void OnClick(const PointerEvent& /*event*/) override {
    if (IsNormal()) Activate();
  }

  bool OnKeyAction(KEY_ACTION action) override {
    if (action != KEY_ACTION::Enter) return CTitledControl::OnKeyAction(action);
    Activate();
    return true;
  }
};

}  // namespace

PushButtonMaker gPushButtonMaker = nullptr;

CTitledControl* MakePushButton(CViewElement* parent) {
  if (gPushButtonMaker) return gPushButtonMaker(parent);
  return CreateController<CPlainButton>(parent);
}

}  // namespace qx
