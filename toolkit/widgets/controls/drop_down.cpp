#include "toolkit/widgets/controls/drop_down.h"

#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/option_markup.h"
#include "toolkit/widgets/navigation.h"

namespace qx {
namespace {

constexpr int kDefaultTextWidth = 300;
constexpr int kListGap = 2;         // Between the drop-down and its list, scaled.
constexpr int kFlippedListGap = 6;  // The same, when the list opens above.
constexpr int kButtonMargins = 3;   // Insets between the button and the right edge.
constexpr int kTextMargins = 6;     // Insets taken from the text's width.
constexpr size_t kOptionsWithMarker = 3;

using namespace Property;

// The properties that the drop-down hands to its list.
constexpr PropertyId kListProperties[] = {Font,
                                          TextSize,
                                          GrayedTextColor,
                                          ListTextColor,
                                          ListBackground,
                                          ListFocusTextColor,
                                          ListFocusBackground,
                                          ListHoverTextColor,
                                          ListHoverBackground,
                                          ListFrameColor,
                                          ScrollThumbColor,
                                          RowTextColor,
                                          RowBackground,
                                          RowFocusTextColor,
                                          RowFocusBackground,
                                          RowHoverTextColor,
                                          RowHoverBackground,
                                          RowHoverFocusTextColor,
                                          RowHoverFocusBackground};

bool IsListProperty(PropertyId id) {
  return std::ranges::find(kListProperties, id) != std::end(kListProperties);
}

void HideAway(CViewElement* element) {
  element->SetVisible(false);
  element->SendToBack();
  element->SetInputEnabled(false);
  element->SetAcceptsPointer(false);
}

}  // namespace

CDropDown::CDropDown(CViewElement* parent)
    : CControl(parent),
      text_(CreateController<CTextView>(GetContentElement())),
      button_(CreateController<CPushButton>(GetContentElement())),
      list_(CreateController<CListBox>(GetElement())) {
  GetContentElement()->SetClipChildren(false);
  SetFrameColor(kWhite);
  text_->SetTextSize(ScaleY(kDefaultTextSize));
  text_->SetVerticalAlignment(Alignment::Centre);
  text_->SetMultiLine(false);
  text_->SetWordBreak(false);
  CViewElement* text = text_->GetElement();
  text->SetFitHeight(true);
  text->SetWidth(kDefaultTextWidth);
  text->SetForegroundColor(kDefaultTextColor);
  text->SetVerticalAlignment(Alignment::Centre);

  button_->BindControl(this);
  button_->SetCallback(OnButtonEvent);
  list_->BindControl(this);
  list_->SetCallback(OnListEvent);
  HideAway(list_->GetElement());
  list_->GetElement()->SetHeight(0);

  CViewElement* outer = GetElement();
  outer->SetBoxFill(true);
  outer->SetBoxOutline(true);
  outer->SetBoxShadow(true);
}

CDropDown::~CDropDown() {
  if (open_) gTimedRefreshEnabled = true;
}

CViewElement* CDropDown::GetChildHost() const {
  return text_->GetElement();
}

void CDropDown::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  PropertyList forList;
  for (const PROPERTY_RECORD& record : properties) {
    if (IsListProperty(record.Id())) forList.Append(record);
  }
  list_->ApplyProperties(forList);

  CViewElement* text = text_->GetElement();
  WidgetStyle& buttonStyle = button_->Style();
  properties.Read(ImageFile, buttonStyle.image.normal.file);
  properties.Read(FocusImageFile, buttonStyle.image.focus.file);
  properties.Read(HoverImageFile, buttonStyle.image.hover.file);
  if (const auto alignment = properties.Get(TextAlignment)) text->SetVerticalAlignment(*alignment);
  if (const auto x = properties.Get(TextX)) text->SetX(*x);
  if (const auto margin = properties.Get(TextMargin)) text_->SetRightExtra(*margin);
  if (properties.Get(InputEnabled).value_or(false)) {
    button_->SetInputEnabled(true);
    list_->SetInputEnabled(true);
  }
  properties.Read(FlipUp, flipUp_);
  if (const auto height = properties.Get(ButtonHeight)) button_->GetElement()->SetHeight(*height);
  if (const auto width = properties.Get(ButtonWidth)) button_->GetElement()->SetWidth(*width);

  Style().ApplyFontTo(text_);
  SetBackgroundIfGiven(text, Style().background.normal);
  LayOut();
  savedText_ = Style().text;
  savedFill_ = Style().fill;
}

void CDropDown::LayOut() {
  const Size outer = GetElement()->GetSize();
  const int h = GetInsetX();
  const int v = GetInsetY();
  CViewElement* button = button_->GetElement();
  text_->GetElement()->SetWidth(outer.width - kTextMargins * h - button->GetWidth());
  button->SetPosition({outer.width - kButtonMargins * h - button->GetWidth(),
                       (outer.height - button->GetHeight()) / 2 - v});
  CViewElement* list = list_->GetElement();
  list->SetPosition({0, outer.height + ScaleY(kListGap)});
  list->SetWidth(outer.width);
}

void CDropDown::SetValueKind(VALUE_KIND kind) {
  CControl::SetValueKind(kind);
  list_->SetValueKind(kind);
}

void CDropDown::SetValueRecord(ValueRecord record) {
  list_->SetValueRecord(record);
  CControl::SetValueRecord(std::move(record));
}

void CDropDown::SetValueData(WidgetValue value, uint32_t size) {
  // A hidden one-of is given no data, and must keep what it shows.
  if (!value) return;
  list_->SetValueData(value, size);
  CControl::SetValueData(std::move(value), size);

  const OptionList* list = GetValueRecord<OptionList>();
  if (!list) return;
  // An empty list offers nothing to show, not even the choice of an earlier list.
  if (list->options.empty()) return ShowChoice(u"");
  const bool isChoice = GetValueKind() == VALUE_KIND::Choice;
  const size_t index = isChoice ? static_cast<int16_t>(GetValueData().Number()) : 0;
  if (index >= list->options.size()) return;
  // An option without a text shows as an empty one.
  ShowChoice(list->fixedText.value_or(list->options[index].value_or(u"")));
}

void CDropDown::ShowChoice(const std::u16string& text) {
  const OptionList& list = *GetValueRecord<OptionList>();
  WidgetStyle& style = Style();
  if (GetValueKind() == VALUE_KIND::Choice && list.options.size() == kOptionsWithMarker) {
    const std::u16string& marker = list.options.back() ? *list.options.back() : text;
    const auto markup = ParseOptionMarkup(marker);
    ShowFixedDisplay(markup && markup->fixed);
    if (!fixedDisplay_) return text_->SetText(text);
    style.text.normal = style.text.focus = style.text.hover = markup->color;
    UpdateVisualState();
    return text_->SetText(markup->text);
  }
  // Only a list with the marker keeps the fixed display.
  if (fixedDisplay_) ShowFixedDisplay(false);
  if (const auto markup = ParseRowMarkup(text)) {
    // A markup of no length leaves the text as it was.
    if (markup->shown.empty()) return;
    style.text.normal = style.text.focus = style.text.hover = style.text.hoverFocus = markup->text;
    style.fill.normal = style.fill.focus = style.fill.hoverFocus = markup->background;
    UpdateVisualState();
    return text_->SetText(markup->shown);
  }
  // The colours of a marked option go with it.
  RestoreColours();
  text_->SetText(text);
}

void CDropDown::RestoreColours() {
  Style().text = savedText_;
  Style().fill = savedFill_;
  UpdateVisualState();
}

void CDropDown::ShowFixedDisplay(bool fixed) {
  fixedDisplay_ = fixed;
  if (!fixed) RestoreColours();
  GetElement()->SetBoxShadow(!fixed);
  GetElement()->SetBoxOutline(!fixed);
  button_->GetElement()->SetVisible(!fixed);
  UpdateVisualState();
}

void CDropDown::SetState(WIDGET_STATE state) {
  CWidget::SetState(state);
  CViewElement* list = list_->GetElement();
  if (state == WIDGET_STATE::Hidden) {
    text_->GetElement()->SetVisible(false);
    button_->GetElement()->SetVisible(false);
    HideAway(list);
    return;
  }
  text_->GetElement()->SetVisible(true);
  button_->GetElement()->SetVisible(!fixedDisplay_);
  list->BringToFront();
  list->SetInputEnabled(true);
  UpdateVisualState();
  button_->SetState(fixedDisplay_ ? WIDGET_STATE::Hidden : state);
  GetElement()->SetBoxShadow(!fixedDisplay_);
  GetElement()->SetBoxOutline(!fixedDisplay_);
  GetElement()->MarkDirty();
}

void CDropDown::UpdateVisualState() {
  const WidgetStyle& style = Style();
  Look look = Look::Normal;
  if (GetState() == WIDGET_STATE::Grayed && style.text.grayed != kTransparent) {
    look = Look::Grayed;
  } else if (IsHovered() && style.text.hover != kTransparent) {
    look = IsFocused() ? Look::HoverFocus : Look::Hover;
  } else if (IsFocused() && style.text.focus != kTransparent) {
    look = Look::Focus;
  }
  const Color text = look == Look::HoverFocus && style.text.hoverFocus == kTransparent
                         ? style.text.hover
                         : style.text[look];
  SetForegroundIfGiven(text_->GetElement(), text);
  if (style.frame[look] != kTransparent) SetFrameColor(style.frame[look]);
  if (style.fill[look] != kTransparent) SetFillColor(style.fill[look]);
}

void CDropDown::OpenPopup() {
  CViewElement* element = GetElement();
  CViewElement* list = list_->GetElement();
  list->SetPosition({0, element->GetHeight() + ScaleY(kListGap)});
  list->SetVisible(true);
  list->BringToFront();
  list_->HighlightSelected();
  list->SetInputEnabled(true);
  list->SetAcceptsPointer(true);

  CViewElement* page = OwnedAncestor(element);
  if (page) page->BringToFront();
  element->BringToFront();

  // Near the bottom of the page the list opens above the drop-down.
  CViewElement* outer = page ? OwnedAncestor(page) : nullptr;
  if (flipUp_ && outer &&
      element->GetAbsoluteY() + element->GetHeight() + ScaleY(kListGap) + list->GetHeight() >
          outer->GetAbsoluteY() + outer->GetHeight()) {
    list->SetY(-list->GetHeight() - ScaleY(kFlippedListGap));
  }
  open_ = true;
  gTimedRefreshEnabled = false;
}

void CDropDown::ClosePopup() {
  open_ = false;
  HideAway(list_->GetElement());
  RestoreSiblingOrder(GetElement());
  if (CViewElement* page = OwnedAncestor(GetElement())) page->PostNotify(Notify::RepaintNeeded);
  gTimedRefreshEnabled = true;
}

void CDropDown::OnButtonEvent(void* record, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Activate) return;
  auto* dropDown = static_cast<CDropDown*>(record);
  if (dropDown->open_) return dropDown->ClosePopup();
  CDesktop::GetInstance().SetFocus(dropDown->GetElement());
  dropDown->OpenPopup();
}

void CDropDown::OnListEvent(void* record, WIDGET_EVENT event, WidgetValue& value) {
  auto* dropDown = static_cast<CDropDown*>(record);
  if (event == WIDGET_EVENT::Activate) {
    dropDown->ClosePopup();
    dropDown->Report(WIDGET_EVENT::Activate, value);
  } else if (event == WIDGET_EVENT::Cancel && dropDown->open_) {
    dropDown->ClosePopup();
  }
}

void CDropDown::OnClick(const PointerEvent& /*event*/) {
  if (!IsNormal()) return;
  UpdateVisualState();
  open_ ? ClosePopup() : OpenPopup();
}

void CDropDown::OnOtherReleased(const PointerEvent& event) {
  if (!IsNormal() || !event.under) return;
  if (event.under == button_->GetElement() || IsDescendant(event.under, button_->GetElement())) {
    return;
  }
  if (open_ && !IsDescendant(event.under, list_->GetChildHost())) ClosePopup();
}

bool CDropDown::OnKeyAction(KEY_ACTION action) {
  if (open_) {
    if (action != KEY_ACTION::Left && action != KEY_ACTION::Right) {
      return list_->OnKeyAction(action);
    }
    ClosePopup();
    return true;
  }
  switch (action) {
    case KEY_ACTION::Enter: OpenPopup(); return true;
    case KEY_ACTION::Plus:
    case KEY_ACTION::Minus: return list_->OnKeyAction(action);
    default: return CWidget::OnKeyAction(action);
  }
}

void CDropDown::OnKillFocus() {
  CWidget::OnKillFocus();
  if (open_) ClosePopup();
  UpdateVisualState();
}

// The text and the button share the width; the list hangs below.
void CDropDown::OnWidthChanged() {
  CControl::OnWidthChanged();
  LayOut();
}

void CDropDown::OnHeightChanged() {
  CControl::OnHeightChanged();
  if (!text_->GetElement()->FitsHeight()) {
    text_->GetElement()->SetHeight(GetContentElement()->GetHeight());
  }
  LayOut();
}

}  // namespace qx
