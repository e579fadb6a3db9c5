#include "toolkit/elements/root_controller.h"

#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/pointer_dispatcher.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_control.h"

namespace qx {
namespace {

constexpr Size kCursorSize{32, 32};

CRootController* gRootController = nullptr;

}  // namespace

CRootController::CRootController(CViewElement* screenRoot)
    : CElementController(screenRoot),
      tooltip_(CreateController<CTextControl>(screenRoot)),
      cursor_(CreateCursorController(screenRoot)) {
  GetElement()->SetSize(screenRoot->GetSize());
}

bool CRootController::BringUp(Size screen) {
  const Ref<CViewElement> screenRoot = CViewElement::CreateRoot();
  screenRoot->SetSize(screen);
  CCompositor& compositor = CCompositor::GetInstance();
  if (!compositor.SetScreenRoot(screenRoot)) return false;

  gRootController = new CRootController(screenRoot);
  CViewElement* cursor = gRootController->cursor_->GetElement();
  compositor.SetTooltipElement(gRootController->tooltip_->GetElement());
  compositor.SetCursorElement(cursor);
  cursor->SetPosition({screen.width / 2, screen.height / 2});
  CPointerDispatcher::GetInstance().PushPointerRoot(gRootController->GetElement());
  return true;
}

CRootController& CRootController::GetInstance() {
  return *gRootController;
}

CElementController* CreateCursorController(CViewElement* parent) {
  auto* cursor = CreateController<CElementController>(parent);
  CViewElement* element = cursor->GetElement();
  element->SetSize(kCursorSize);
  element->SetImageById(PictureId::CursorArrow);
  element->SetDrawImage(true);
  return cursor;
}

}  // namespace qx
