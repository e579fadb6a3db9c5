#include "toolkit/text/text_control.h"

#include "toolkit/desktop/desktop_host.h"

namespace qx {
namespace {

constexpr Size kInitialSize{100, 100};
constexpr int kPadding = 3;
constexpr int kTextWidth = 300;
constexpr int kTextSize = 12;

}  // namespace

CTextControl::CTextControl(CViewElement* parent)
    : CElementController(parent), view_(CreateController<CTextView>(GetElement())) {
  CViewElement* box = GetElement();
  box->SetVisible(false);
  box->SetSize(kInitialSize);
  box->SetBackgroundColor(kWhite);

  CViewElement* text = view_->GetElement();
  view_->SetTextSize(ScaleY(kTextSize));
  text->SetForegroundColor(kBlack);
  text->SetPosition({kPadding, kPadding});
  text->SetWidth(kTextWidth);
  text->SetFitHeight(true);
  box->SetFitHeight(true);
}

void CTextControl::SetText(std::u16string_view text) {
  view_->SetText(text);
  const Size size = view_->GetElement()->GetSize();
  GetElement()->SetSize({size.width + 2 * kPadding, size.height + 2 * kPadding});
}

void CTextControl::OnWidthChanged() {
  view_->GetElement()->SetWidth(GetElement()->GetWidth() - 2 * kPadding);
}

}  // namespace qx
