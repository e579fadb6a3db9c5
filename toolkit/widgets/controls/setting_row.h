// A row of the favourites list: a text, an optional icon, and a mark at the right edge that shows
// under the pointer. It reports Activate with kRowHotZone or kRowShortcut.
#pragma once

#include "toolkit/widgets/controls/click_handler.h"
#include "toolkit/widgets/hot_zone.h"
#include "toolkit/widgets/titled_control.h"

namespace qx {

class CSettingRow final : public CTitledControl {
 public:
  explicit CSettingRow(CViewElement* parent);

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void UpdateVisualState() override;
  void Activate() override;

  void OnClick(const PointerEvent& event) override;
  void OnThirdButton(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnKillFocus() override;
  bool OnKeyAction(KEY_ACTION action) override;

 private:
  HotZone Zone() const { return HotZone(GetContentElement()->GetSize()); }
  void ShowMark();

  CViewElement* const mark_;
  Ref<CClickHandler> clickHandler_;
  PictureId plainMark_{};
  PictureId hotMark_{};
  bool inHotZone_ = false;
};

}  // namespace qx
