// A row of a list box: a label without a box of its own, in white, cut to the row's width. A click
// or its activation goes to the click handler, with the row's index in its list. A row may carry a
// mark at its right edge, shown under the pointer; a click on it goes to the mark's own handler.
#pragma once

#include "toolkit/widgets/controls/click_handler.h"
#include "toolkit/widgets/controls/label.h"
#include "toolkit/widgets/hot_zone.h"

namespace qx {

class CListItem : public CLabel {
 public:
  CListItem(CViewElement* parent, int width);

  void SetClickHandler(Ref<CClickHandler> handler, uint32_t argument);
  uint32_t GetClickArgument() const { return clickArgument_; }
  // The mark's pictures, the plain one and the one while the pointer is on it, in the image
  // package; the handler gets the row's click argument.
  void SetMark(PictureId plain, PictureId hot, Ref<CClickHandler> handler);

  void ApplyProperties(const PropertyList& properties) override;
  void UpdateVisualState() override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  // The list box moves the focus look from row to row itself, so these tell nobody.
  void OnSetFocus() override;
  void OnKillFocus() override;

 private:
  bool HasMark() const { return markHandler_ != nullptr; }
  HotZone Zone() const { return HotZone(GetElement()->GetSize()); }
  void ShowMark();

  Ref<CClickHandler> clickHandler_;
  uint32_t clickArgument_ = 0;
  CViewElement* mark_ = nullptr;
  Ref<CClickHandler> markHandler_;
  PictureId plainMark_{};
  PictureId hotMark_{};
  bool inHotZone_ = false;
};

}  // namespace qx
