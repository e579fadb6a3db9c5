// The two-segment switch of the setup pages: a picture chosen by the value and the look, with a
// text on each half. Its value is one byte, 1 for the left segment. A click on the other half, or
// Enter, reports the inverted value; the switch itself changes only when the value comes back.
#pragma once

#include <string>

#include "toolkit/widgets/control.h"
#include "toolkit/widgets/controls/click_handler.h"

namespace qx {

class CTextView;

class CToggleSwitch final : public CControl {
 public:
  // The pictures for value 1 and value 0.
  struct Pictures {
    WidgetPicture on;
    WidgetPicture off;

    bool IsSet() const { return on.IsSet() && off.IsSet(); }
    // One side; a firmware file only when both sides have one.
    WidgetPicture Side(bool left) const;
  };

  explicit CToggleSwitch(CViewElement* parent);

  bool GetValue() const { return left_; }
  SwitchTexts GetTextStyle() const { return texts_; }
  CTextView* GetLeftText() const { return leftText_; }
  CTextView* GetRightText() const { return rightText_; }

  void ApplyProperties(const PropertyList& properties) override;
  void SetValueData(WidgetValue value, uint32_t size = 0) override;
  void SetState(WIDGET_STATE state) override;
  void UpdateVisualState() override;
  void Activate() override;
  CViewElement* GetChildHost() const override { return holder_; }

  // The click handler's target.
  void FireValue(uint32_t value);

  void OnClick(const PointerEvent& event) override;
  bool OnKeyAction(KEY_ACTION action) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  // Which words the halves show.
  enum class Words : uint8_t { NotChosen, OnOff, Capitals, PwmDc };

  // Chosen once, by whichever of ApplyProperties and SetValueData runs first.
  void ChooseWords(Words words);
  // The chosen words in the toolkit's current language.
  void ShowWords();
  void ReadPictures(const PropertyList& properties);
  // The picture of the look, or nothing where the look leaves the picture as it is.
  std::optional<WidgetPicture> PictureOfLook() const;

  CViewElement* const holder_;
  CTextView* const leftText_;
  CTextView* const rightText_;
  PerLook<Pictures> pictures_;
  Ref<CClickHandler> clickHandler_;
  SwitchTexts texts_ = SwitchTexts::OnOff;
  Words words_ = Words::NotChosen;
  bool left_ = false;
};

}  // namespace qx
