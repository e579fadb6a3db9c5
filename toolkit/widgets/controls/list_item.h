// A row of a list box: a label without a box of its own, in white, cut to the row's width. A click
// or its activation goes to the click handler, with the row's index in its list.
#pragma once

#include "toolkit/widgets/controls/click_handler.h"
#include "toolkit/widgets/controls/label.h"

namespace qx {

class CListItem : public CLabel {
 public:
  CListItem(CViewElement* parent, int width);

  void SetClickHandler(Ref<CClickHandler> handler, uint32_t argument);
  uint32_t GetClickArgument() const { return clickArgument_; }

  void ApplyProperties(const PropertyList& properties) override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  // The list box moves the focus look from row to row itself, so these tell nobody.
  void OnSetFocus() override;
  void OnKillFocus() override;

 private:
  Ref<CClickHandler> clickHandler_;
  uint32_t clickArgument_ = 0;
};

}  // namespace qx
