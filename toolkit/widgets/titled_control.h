// What the push button and the setting row have in common: a title in a holder that shows the
// picture of the look, and an icon beside it.
#pragma once

#include "toolkit/widgets/control.h"

namespace qx {

class CTitledControl : public CControl {
 public:
  explicit CTitledControl(CViewElement* parent);

  // Shows the text. When the holder fits its title, the widget takes the width of title and icon.
  void FitToLabel(std::u16string_view text);

  void ApplyProperties(const PropertyList& properties) override;
  CViewElement* GetChildHost() const override { return holder_; }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void RefreshElementFlag() override;

  CTextView* GetTitleView() const { return title_; }

 protected:
  // Added to the widths of icon and title, when the widget takes the width of both.
  static constexpr int kSpaceAroundIcon = 9;

  CViewElement* TitleElement() const;
  CViewElement* Holder() const { return holder_; }
  CViewElement* IconElement() const { return icon_; }
  IconPlace GetIconPlace() const { return iconPlace_; }
  int GetTitleWidth() const { return titleWidth_; }
  bool HasIcons() const;
  bool IsIconBesideTitle() const;

  // Places the holder and the icon side by side, once the title has its size.
  void ArrangeBesideIcon();

  // As GetLook, but a highlighted widget has the focus look.
  Look GetTitleLook() const;
  bool IsOnlyHighlighted() const { return GetTitleLook() == Look::Focus && !IsFocused(); }

  // The holder's picture or else the widget's background, and the title's background.
  void ShowBackdrop(Look look);

 private:
  void ApplyToTitle(const PROPERTY_RECORD& record);

  CViewElement* const icon_;
  CViewElement* const holder_;
  CTextView* const title_;
  IconPlace iconPlace_ = IconPlace::None;
  int titleWidth_ = 200;
  Color titleBackground_ = kTransparent;
  Color focusTitleBackground_ = kTransparent;
};

}  // namespace qx
