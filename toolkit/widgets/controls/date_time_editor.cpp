#include "toolkit/widgets/controls/date_time_editor.h"

#include "runtime/format.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/desktop_host.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/push_button.h"
#include "toolkit/widgets/toolkit_words.h"
#include "toolkit/widgets/value_format.h"

namespace qx {
namespace {

using namespace Property;

// Before scaling.
constexpr int kTextSize = 20;
constexpr int kEditorTextWidth = 300;
constexpr int kStepButtonHeight = 24;
constexpr int kActionButtonHeight = 32;
// Where the titles of "Set" and "Cancel" start; as much room is left after them.
constexpr int kSetTitleX = 30;
constexpr int kCancelTitleX = 15;

// Of each kind of button: normal, hover and focus.
struct ButtonPictureKeys {
  std::array<PropertyKey<EFI_GUID>, 3> files;
  std::array<PropertyKey<EFI_GUID>, 3> packages;
  std::array<PropertyKey<PictureId>, 3> pictures;
};

constexpr ButtonPictureKeys kButtonPictureKeys[] = {
    {{PlusFile, PlusHoverFile, PlusFocusFile},
     {PlusPackage, PlusHoverPackage, PlusFocusPackage},
     {PlusPicture, PlusHoverPicture, PlusFocusPicture}},
    {{MinusFile, MinusHoverFile, MinusFocusFile},
     {MinusPackage, MinusHoverPackage, MinusFocusPackage},
     {MinusPicture, MinusHoverPicture, MinusFocusPicture}},
    {{SetFile, SetHoverFile, SetFocusFile},
     {SetPackage, SetHoverPackage, SetFocusPackage},
     {SetPicture, SetHoverPicture, SetFocusPicture}},
    {{CancelFile, CancelHoverFile, CancelFocusFile},
     {CancelPackage, CancelHoverPackage, CancelFocusPackage},
     {CancelPicture, CancelHoverPicture, CancelFocusPicture}},
};

// What "Set" and "Cancel" take from the editor's own list.
constexpr PropertyId kActionButtonProperties[] = {
    TextColor, Background, Font, TextSize, FocusTextColor, GrayedTextColor, HoverTextColor};

// A value from outside the range, such as a clock's year 2150, steps to the range's far end.
uint32_t Cycle(uint32_t value, CDateTimeEditor::FieldRange range, Step step) {
  const bool outside = value < range.low || value > range.high;
  if (step == Step::Forward) return outside || value == range.high ? range.low : value + 1;
  return outside || value == range.low ? range.high : value - 1;
}

template <size_t Field, Step Direction>
void OnStepButton(void* editor, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event == WIDGET_EVENT::Activate) {
    static_cast<CDateTimeEditor*>(editor)->StepField(Field, Direction);
  }
}

}  // namespace

CDateTimeEditor::CDateTimeEditor(CViewElement* parent, Color textColor)
    : CControl(parent),
      editorText_(CreateController<CTextView>(GetContentElement())),
      picker_(CViewElement::Create(GetContentElement())) {
  editorText_->SetTextSize(ScaleY(kTextSize));
  editorText_->SetVerticalAlignment(Alignment::Centre);
  CViewElement* text = editorText_->GetElement();
  text->SetFitHeight(true);
  text->SetWidth(kEditorTextWidth);
  text->SetForegroundColor(textColor);

  picker_->SetLayoutManager(pickerLayout_);
  picker_->SetVisible(false);

  plus_ = {MakeButton(OnStepButton<0, Step::Forward>), MakeButton(OnStepButton<1, Step::Forward>),
           MakeButton(OnStepButton<2, Step::Forward>)};
  for (CTextView*& label : labels_) label = MakeLabel();
  minus_ = {MakeButton(OnStepButton<0, Step::Backward>),
            MakeButton(OnStepButton<1, Step::Backward>),
            MakeButton(OnStepButton<2, Step::Backward>)};
  set_ = MakeButton([](void* editor, WIDGET_EVENT event, WidgetValue&) {
    static_cast<CDateTimeEditor*>(editor)->OnPickerButton(event);
  });
  cancel_ = MakeButton([](void* editor, WIDGET_EVENT event, WidgetValue&) {
    static_cast<CDateTimeEditor*>(editor)->OnPickerClose(event);
  });
  ShowPicker(false);
}

CPushButton* CDateTimeEditor::MakeButton(ButtonCallback callback) {
  CPushButton* button = CreateController<CPushButton>(picker_);
  button->BindControl(static_cast<void*>(this));
  button->SetCallback(callback);
  button->SetInputEnabled(true);
  button->GetElement()->SetHeight(ScaleY(kStepButtonHeight));
  return button;
}

CTextView* CDateTimeEditor::MakeLabel() {
  CTextView* label = CreateController<CTextView>(picker_);
  label->SetTextSize(ScaleY(kTextSize));
  label->SetHorizontalAlignment(Alignment::Centre);
  label->SetVerticalAlignment(Alignment::Centre);
  label->SetMultiLine(false);
  label->SetWordBreak(false);
  CViewElement* element = label->GetElement();
  element->SetForegroundColor(kDefaultTextColor);
  element->SetInputEnabled(true);
  element->SetActive(true);
  element->SetAcceptsPointer(true);
  return label;
}

CPushButton* CDateTimeEditor::GetStepButton(size_t field, Step step) const {
  return step == Step::Forward ? plus_[field] : minus_[field];
}

CViewElement* CDateTimeEditor::GetChildHost() const {
  return editorText_->GetElement();
}

void CDateTimeEditor::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  StyleActionButton(set_, properties);
  StyleActionButton(cancel_, properties);
  ReadButtonPictures(properties);

  CViewElement* text = editorText_->GetElement();
  Style().ApplyFontTo(editorText_);
  if (const auto alignment = properties.Get(TextAlignment)) {
    editorText_->SetVerticalAlignment(*alignment);
  }
  if (const auto x = properties.Get(TextX)) text->SetX(*x);
  if (const auto margin = properties.Get(TextMargin)) editorText_->SetMargins(*margin, 0);
  if (const auto background = properties.Get(Background)) {
    text->SetBackgroundColor(*background);
    for (CTextView* label : labels_) label->GetElement()->SetBackgroundColor(*background);
  }
  if (const auto width = properties.Get(FieldWidth)) {
    for (CTextView* label : labels_) label->GetElement()->SetWidth(*width);
    for (size_t i = 0; i < kFieldCount; ++i) {
      plus_[i]->GetElement()->SetWidth(*width);
      minus_[i]->GetElement()->SetWidth(*width);
    }
  }
  if (const auto height = properties.Get(FieldHeight)) {
    for (CTextView* label : labels_) label->GetElement()->SetHeight(*height);
  }
  pickerLayout_->SetSpacing(ScaledSpacing(Style().layout));

  text->SetWidth(GetElement()->GetWidth());
  picker_->RunLayout();
  if (GetElement()->FitsHeight()) {
    picker_->SetFitHeight(true);
    picker_->AddListener(&pickerResized_, kLayoutRan);
    OnHeightChanged();
  } else {
    GetContentElement()->SetHeight(GetElement()->GetHeight());
    picker_->SetHeight(GetElement()->GetHeight());
  }
}

void CDateTimeEditor::StyleActionButton(CPushButton* button, const PropertyList& properties) {
  PropertyList list{{FitTitle, true}, {Height, ScaleY(kActionButtonHeight)}};
  for (const PROPERTY_RECORD& record : properties) {
    if (std::ranges::find(kActionButtonProperties, record.Id()) !=
        std::end(kActionButtonProperties)) {
      list.Append(record);
    }
  }
  button->ApplyProperties(list);
}

void CDateTimeEditor::ReadButtonPictures(const PropertyList& properties) {
  for (size_t kind = 0; kind < std::size(kButtonPictureKeys); ++kind) {
    const ButtonPictureKeys& keys = kButtonPictureKeys[kind];
    std::array<WidgetPicture, 3> pictures;
    for (size_t look = 0; look < pictures.size(); ++look) {
      if (const auto file = properties.Get(keys.files[look])) pictures[look].file = *file;
      properties.Read(keys.packages[look], pictures[look].package);
      properties.Read(keys.pictures[look], pictures[look].id);
    }
    const auto give = [&pictures](CPushButton* button) {
      PerLook<WidgetPicture>& image = button->Style().image;
      if (pictures[0].IsSet()) image.normal = pictures[0];
      if (pictures[1].IsSet()) image.hover = image.hoverFocus = pictures[1];
      if (pictures[2].IsSet()) image.focus = pictures[2];
      button->UpdateVisualState();
    };
    switch (static_cast<PickerButton>(kind)) {
      case PickerButton::Plus: std::ranges::for_each(plus_, give); break;
      case PickerButton::Minus: std::ranges::for_each(minus_, give); break;
      case PickerButton::Set: give(set_); break;
      case PickerButton::Cancel: give(cancel_); break;
    }
  }
}

void CDateTimeEditor::SetValueData(WidgetValue value, uint32_t size) {
  CControl::SetValueData(std::move(value), size);
  if (!GetValueData()) return;
  const std::u16string text = FormatValueText(GetValueData(), GetValueKind()).value_or(u"");
  if (!text.empty()) editorText_->SetText(text);
  const CViewElement* textElement = editorText_->GetElement();
  if (textElement->FitsHeight()) {
    GetElement()->SetHeight(text.empty() ? 0 : textElement->GetHeight() + 2 * GetInsetY());
  }
  if (textElement->FitsWidth()) {
    GetElement()->SetWidth(text.empty() ? 0 : textElement->GetWidth() + 2 * GetInsetX());
  }
}

void CDateTimeEditor::UpdateVisualState() {
  if (open_) return;
  CControl::UpdateVisualState();
  const PerLook<Color>& text = Style().text;
  Color color = text.normal;
  if (GetState() == WIDGET_STATE::Grayed && text.grayed) {
    color = text.grayed;
  } else if (IsHovered() && text.hover) {
    color = text.hover;
  } else if (IsFocused() && text.focus) {
    color = text.focus;
  }
  editorText_->GetElement()->SetForegroundColor(color);
  for (CTextView* label : labels_) label->GetElement()->SetForegroundColor(color);
}

void CDateTimeEditor::OnOtherReleased(const PointerEvent& event) {
  if (!IsNormal() || !open_ || !event.under) return;
  if (event.under == GetElement() || IsDescendant(event.under, GetElement())) return;
  EndPicking();
}

void CDateTimeEditor::OnClick(const PointerEvent& event) {
  if (!open_ || !IsNormal()) return;
  if (const auto field = FieldOf(event.under)) FocusField(*field);
}

bool CDateTimeEditor::OnKeyAction(KEY_ACTION action) {
  if (open_) return OnPickerKey(action);
  if (action == KEY_ACTION::Escape) return false;
  if (action != KEY_ACTION::Enter) return CWidget::OnKeyAction(action);
  if (!IsNormal()) return false;

  const Ref keepAlive(this);
  UpdateVisualState();
  open_ = true;
  ReportIfBound(WIDGET_EVENT::Tick, kPickerOpened);
  editorText_->GetElement()->SetVisible(false);
  OpenPicker();
  return true;
}

bool CDateTimeEditor::OnPickerKey(KEY_ACTION action) {
  CViewElement* focused = QueryFocus(FocusQuery::Focused);
  if (!focused) return false;
  const auto field = FieldOf(focused);
  switch (action) {
    case KEY_ACTION::Left:
    case KEY_ACTION::Right:
      MoveBetweenFields(focused, action == KEY_ACTION::Right ? Step::Forward : Step::Backward);
      return true;
    case KEY_ACTION::Up:
    case KEY_ACTION::Down:
      if (field) {
        StepField(*field, action == KEY_ACTION::Up ? Step::Forward : Step::Backward);
      } else {
        MoveBetweenFields(focused, Step::Forward);
      }
      return true;
    case KEY_ACTION::Enter: OnPickerButton(WIDGET_EVENT::Activate); return true;
    case KEY_ACTION::Escape: EndPicking(); return true;
    default: return false;
  }
}

void CDateTimeEditor::MoveBetweenFields(CViewElement* focused, Step step) {
  if (const auto field = FieldOf(focused)) {
    const size_t offset = step == Step::Forward ? 1 : kFieldCount - 1;
    return FocusField((*field + offset) % kFieldCount);
  }
  // Between the two buttons either way.
  if (focused == set_->GetElement()) return CDesktop::GetInstance().SetFocus(cancel_->GetElement());
  if (focused == cancel_->GetElement()) return CDesktop::GetInstance().SetFocus(set_->GetElement());
}

void CDateTimeEditor::FocusField(size_t field) {
  const PerLook<Color>& text = Style().text;
  for (size_t i = 0; i < kFieldCount; ++i) {
    CViewElement* label = labels_[i]->GetElement();
    label->SetBoxShadow(i == field);
    label->SetForegroundColor(i == field ? text.focus : text.normal);
  }
  CDesktop::GetInstance().SetFocus(labels_[field]->GetElement());
}

std::optional<size_t> CDateTimeEditor::FieldOf(const CViewElement* element) const {
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (labels_[i]->GetElement() == element) return i;
  }
  return std::nullopt;
}

void CDateTimeEditor::StepField(size_t field, Step step) {
  fields_[field] = Cycle(fields_[field], RangeOf(field), step);
  ShowField(field);
}

void CDateTimeEditor::ShowField(size_t field) {
  const bool last = field == kFieldCount - 1;
  const int digits = last ? LastFieldDigits() : 2;
  labels_[field]->SetText(last ? Format(digits == 4 ? u"%04d" : u"%02d", fields_[field])
                               : Format(u" %02d ", fields_[field]));
}

void CDateTimeEditor::ShowPicker(bool shown) {
  const WIDGET_STATE state = shown ? WIDGET_STATE::Normal : WIDGET_STATE::Hidden;
  for (size_t i = 0; i < kFieldCount; ++i) {
    plus_[i]->SetState(state);
    minus_[i]->SetState(state);
    labels_[i]->GetElement()->SetVisible(shown);
  }
  set_->SetState(state);
  cancel_->SetState(state);
  picker_->SetVisible(shown);
}

void CDateTimeEditor::OpenPicker() {
  ShowPicker(true);
  fields_ = ReadFields(GetValueData().Time());
  for (size_t i = 0; i < kFieldCount; ++i) ShowField(i);

  const auto title = [](CPushButton* button, std::u16string_view text, int x) {
    CViewElement* titleElement = button->GetTitleView()->GetElement();
    titleElement->SetVerticalAlignment(Alignment::Centre);
    button->FitToLabel(text);
    // The title keeps as much room after it as before it.
    const int width = titleElement->GetWidth() + 2 * ScaleX(x);
    button->GetElement()->SetWidth(width);
    titleElement->SetX(ScaleX(x));
  };
  title(set_, gToolkitWords.set, kSetTitleX);
  title(cancel_, gToolkitWords.cancel, kCancelTitleX);
  picker_->RunLayout();
  FitPickerHeight();

  InsertFocusItems(GetElement(), std::array<CViewElement*, kFieldCount>{labels_[0]->GetElement(),
                                                                        labels_[1]->GetElement(),
                                                                        labels_[2]->GetElement()});
  FocusField(0);
}

void CDateTimeEditor::FitPickerHeight() {
  const int height = pickerLayout_->GetMeasuredHeight();
  picker_->SetHeight(height);
  GetContentElement()->SetHeight(height);
  GetElement()->SetHeight(height + 2 * GetInsetY());
}

void CDateTimeEditor::ClosePicker() {
  ShowPicker(false);
  CDesktop::GetInstance().SetFocus(GetElement());
  RemoveFocusItems(GetElement(), std::array<CViewElement*, kFieldCount>{labels_[0]->GetElement(),
                                                                        labels_[1]->GetElement(),
                                                                        labels_[2]->GetElement()});
}

void CDateTimeEditor::EndPicking() {
  const Ref keepAlive(this);
  open_ = false;
  ClosePicker();
  editorText_->GetElement()->SetVisible(true);
  UpdateVisualState();
  ReportIfBound(WIDGET_EVENT::Tick, kPickerClosed);
}

void CDateTimeEditor::OnPickerButton(WIDGET_EVENT event) {
  const Ref keepAlive(this);
  if (event == WIDGET_EVENT::Activate) {
    EFI_TIME time = GetValueData().Time();
    WriteFields(time, fields_);
    SetValueData(time);
    ReportIfBound(WIDGET_EVENT::Activate, time);
  } else if (event != WIDGET_EVENT::Cancel) {
    return;
  }
  if (open_) EndPicking();
}

void CDateTimeEditor::OnPickerClose(WIDGET_EVENT event) {
  const Ref keepAlive(this);
  if (event == WIDGET_EVENT::Activate) {
    ReportIfBound(WIDGET_EVENT::Activate);
  } else if (event != WIDGET_EVENT::Cancel) {
    return;
  }
  if (open_) EndPicking();
}

void CDateTimeEditor::ReportIfBound(WIDGET_EVENT event, WidgetValue value) {
  if (CanReport()) Report(event, std::move(value));
}

void CDateTimeEditor::OnWidthChanged() {
  CControl::OnWidthChanged();
  if (editorText_->GetElement()->FitsWidth()) return;
  const int width = GetContentElement()->GetWidth();
  editorText_->GetElement()->SetWidth(width);
  picker_->SetWidth(width);
}

void CDateTimeEditor::OnHeightChanged() {
  if (open_ && picker_->FitsHeight()) {
    const int height = pickerLayout_->GetMeasuredHeight();
    if (height == lastPickerHeight_) return;
    lastPickerHeight_ = height;
    GetContentElement()->SetHeight(height);
    picker_->SetHeight(height);
    return;
  }
  CControl::OnHeightChanged();
  if (open_) return picker_->SetHeight(GetContentElement()->GetHeight());
  if (!editorText_->GetElement()->FitsHeight()) {
    editorText_->GetElement()->SetHeight(GetContentElement()->GetHeight());
  }
}

}  // namespace qx
