#include "toolkit/widgets/controls/edit_box.h"

#include <limits>

#include "runtime/text.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "toolkit/widgets/input_panel/pointer_image_panel.h"
#include "toolkit/widgets/value_format.h"

namespace qx {

uint8_t gEditStepKeys = 0;

namespace {

constexpr size_t kHexDigitsOf64Bits = 16;

// A typed number in full, before it is fitted to any width.
struct TypedNumber {
  bool negative = false;
  uint64_t magnitude = 0;
};

// Nothing for a number beyond 64 bits or a bad digit. Empty text is zero.
std::optional<TypedNumber> ReadTypedNumber(std::u16string_view text, NumberFormat format) {
  TypedNumber number;
  if (format == NumberFormat::Hexadecimal) {
    if (text.size() > kHexDigitsOf64Bits) return std::nullopt;
    const auto value = ParseHexText(text);
    if (!value) return std::nullopt;
    number.magnitude = *value;
    return number;
  }
  if (text.starts_with(u'-')) {
    number.negative = true;
    text.remove_prefix(1);
  }
  for (const char16_t character : text) {
    if (!IsDigit(character)) return std::nullopt;
    if (__builtin_mul_overflow(number.magnitude, 10u, &number.magnitude) ||
        __builtin_add_overflow(number.magnitude, character - u'0', &number.magnitude)) {
      return std::nullopt;
    }
  }
  return number;
}

std::optional<int64_t> AsSigned(const TypedNumber& number) {
  constexpr uint64_t kLargestMagnitude = uint64_t{1} << 63;
  if (number.negative) {
    if (number.magnitude > kLargestMagnitude) return std::nullopt;
    return static_cast<int64_t>(0 - number.magnitude);
  }
  if (number.magnitude >= kLargestMagnitude) return std::nullopt;
  return static_cast<int64_t>(number.magnitude);
}

std::optional<uint64_t> AsUnsigned(const TypedNumber& number) {
  if (number.negative && number.magnitude != 0) return std::nullopt;
  return number.magnitude;
}

template <typename Integer>
Integer Step(Integer value, Integer step, Integer minimum, Integer maximum, KEY_ACTION action) {
  Integer moved{};
  if (action == KEY_ACTION::Plus) {
    return !__builtin_add_overflow(value, step, &moved) && moved <= maximum ? moved : value;
  }
  return !__builtin_sub_overflow(value, step, &moved) && moved >= minimum ? moved : value;
}

}  // namespace

CEditBox::CEditBox(CViewElement* parent)
    : CControl(parent), text_(CreateController<CTextView>(GetContentElement())) {
  text_->SetTextSize(ScaleY(kDefaultTextSize));
  text_->SetVerticalAlignment(Alignment::Start);
  SetFrameColor(Style().frame.normal);
  SetFillColor(kDefaultFillColor);
  CViewElement* element = GetElement();
  element->SetBoxShadow(true);
  element->SetBoxFill(true);
  element->SetBoxOutline(true);
}

CViewElement* CEditBox::GetChildHost() const {
  return text_->GetElement();
}

bool CEditBox::IsTextKind() const {
  return GetValueKind() == VALUE_KIND::Text || IsPassword();
}

void CEditBox::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  if (const auto alignment = properties.Get(Property::TextAlignment)) {
    text_->SetVerticalAlignment(*alignment);
  }
  if (const auto x = properties.Get(Property::TextX)) text_->GetElement()->SetX(*x);
  if (properties.Has(Property::CommitOnLeave)) commitOnLeave_ = true;
  if (properties.Has(Property::MaskText)) masked_ = true;
  Style().ApplyFontTo(text_);
  SetForegroundIfGiven(text_->GetElement(), Style().text.normal);
  if (!properties.Has(Property::Background)) {
    Style().background.normal = GetElement()->GetBackgroundColor();
  }
  OnWidthChanged();
}

// A number takes as many characters as the longer of its limits, so that every number of the
// range, signed ones included, can be typed.
void CEditBox::SetValueKind(VALUE_KIND kind) {
  CControl::SetValueKind(kind);
  if (IsNumericKind(kind)) {
    const NumberRange* range = Range();
    if (!range) return;
    format_ = range->format;
    if (format_ != NumberFormat::SignedDecimal && format_ != NumberFormat::UnsignedDecimal &&
        format_ != NumberFormat::Hexadecimal) {
      return;
    }
    minimumLength_ = CountValueDigits(range->minimum, kind, format_);
    maximumLength_ = std::max(minimumLength_, CountValueDigits(range->maximum, kind, format_));
  } else if (const TextLimits* limits = GetValueRecord<TextLimits>(); limits && IsTextKind()) {
    minimumLength_ = limits->minimumLength;
    maximumLength_ = limits->maximumLength;
  } else {
    minimumLength_ = maximumLength_ = 0;
  }
}

void CEditBox::SetValueData(WidgetValue value, uint32_t size) {
  CControl::SetValueData(std::move(value), size);
  hasEditBuffer_ = false;
  edit_.clear();
  if (GetValueData()) {
    savedText_ = FormatValueText(GetValueData(), GetValueKind(), format_);
    hasEditBuffer_ = maximumLength_ != 0;
    if (hasEditBuffer_ && savedText_) edit_ = *savedText_;
  }
  ShowText();

  CViewElement* element = GetElement();
  const CViewElement* text = text_->GetElement();
  if (text->FitsHeight()) element->SetHeight(text->GetHeight() + 2 * GetInsetY());
  if (text->FitsWidth()) element->SetWidth(text->GetWidth() + 2 * GetInsetX());
}

const std::u16string& CEditBox::GetShownText() const {
  return shown_;
}

// A password or a masked text shows its mask; any other box shows what is being edited or,
// until then, the text of its value.
void CEditBox::ShowText() {
  if (IsPassword() || (masked_ && hasEditBuffer_)) {
    shown_.assign(edit_.size(), kMaskCharacter);
  } else if (masked_) {
    shown_.assign(savedText_.value_or(u"").size(), kMaskCharacter);
  } else if (hasEditBuffer_ && modified_) {
    shown_ = edit_;
  } else {
    shown_ = savedText_.value_or(u"");
  }
  text_->SetText(shown_);
}

void CEditBox::ReplaceText(const std::u16string& text) {
  if (text.size() > maximumLength_) return;
  edit_ = text;
  savedText_ = text;
  ShowText();
}

// The edit text starts as the whole saved text, even one longer than can be typed (a value beyond
// the range, which only another program can have stored): cut, it would be a different number or
// text, which Enter would commit though the user had neither typed nor seen it.
void CEditBox::RestoreSavedText() {
  if (!savedText_ || !hasEditBuffer_) return;
  edit_ = *savedText_;
  ShowText();
}

bool CEditBox::OnKeyAction(KEY_ACTION action) {
  const Ref keepAlive(this);
  bool used = false;
  switch (action) {
    case KEY_ACTION::Left:
    case KEY_ACTION::Right:
    case KEY_ACTION::Up:
    case KEY_ACTION::Down:
    case KEY_ACTION::Tab:
    // Shift+Tab comes as a tab character; it moves the focus and is never typed.
    case KEY_ACTION::ShiftTab: return CControl::OnKeyAction(action);
    case KEY_ACTION::Enter: return Enter();
    case KEY_ACTION::Plus:
    case KEY_ACTION::Minus: return StepKey(action);
    case KEY_ACTION::Backspace: used = Backspace(); break;
    case KEY_ACTION::Space: used = Space(); break;
    default: used = TypeCharacter(action); break;
  }
  if (used && hasEditBuffer_) ShowText();
  return used;
}

bool CEditBox::TypeCharacter(KEY_ACTION action) {
  const KEY_RECORD& key = GetLastKeyRecord();
  if (key.scanCode != SCAN_NULL) return CControl::OnKeyAction(action);
  const bool replacesAll = commitOnLeave_ && !modified_;
  if (edit_.size() >= maximumLength_ && !replacesAll) return CControl::OnKeyAction(action);
  char16_t character = key.character;
  if (character == 0) return false;
  Report(WIDGET_EVENT::Editing);
  if (replacesAll && !edit_.empty()) edit_.clear();
  modified_ = true;
  if (IsPassword()) {
    character = OfferPasswordCharacter(action, character);
    if (character == 0) return false;
  }
  Append(character);
  return true;
}

char16_t CEditBox::OfferPasswordCharacter(KEY_ACTION action, char16_t character) {
  const WidgetValue answer = Report(EventOfKey(action), character);
  const auto changed = static_cast<char16_t>(answer.Number());
  return changed == kRefusedCharacter ? 0 : changed;
}

// A number takes only its digits, and a hexadecimal one shows them in capitals.
bool CEditBox::Append(char16_t character) {
  if (!hasEditBuffer_ || edit_.size() >= maximumLength_) return false;
  if (!IsTextKind()) {
    const bool hex = format_ == NumberFormat::Hexadecimal;
    if (!(hex ? HexDigitValue(character).has_value() : IsDigit(character))) return false;
    character = ToUpper(character);
  }
  edit_.push_back(character);
  return true;
}

bool CEditBox::StepKey(KEY_ACTION action) {
  const KEY_RECORD& key = GetLastKeyRecord();
  if (IsPassword()) {
    if (key.scanCode != SCAN_NULL || edit_.size() >= maximumLength_) return false;
    const char16_t character = OfferPasswordCharacter(action, key.character);
    const bool appended = character != 0 && Append(character);
    if (appended) ShowText();
    return appended;
  }
  if (IsNumericKind(GetValueKind())) {
    if (!savedText_) return false;
    Report(WIDGET_EVENT::Editing);
    const uint64_t value = ParseValueText(*savedText_, GetValueKind(), format_).Number();
    ReplaceText(FormatNumberText(StepValue(value, action), GetValueKind(), format_));
    if (commitOnLeave_) Enter();
    return false;
  }
  // In a text the key is a character like any other, such as the hyphen of "Lab-7"; whatever
  // acted on it besides, a commit or the page, would throw the text being typed away.
  if (GetValueKind() == VALUE_KIND::Text) {
    if (TypeCharacter(KEY_ACTION::Letter) && hasEditBuffer_) ShowText();
    return true;
  }
  return false;
}

bool CEditBox::Backspace() {
  if (edit_.empty()) return false;
  if (!modified_) Report(WIDGET_EVENT::Editing);
  edit_.pop_back();
  modified_ = true;
  if (IsPassword()) {
    Report(EventOfKey(KEY_ACTION::Backspace), GetLastKeyChar());
  }
  return true;
}

// A password may hold blanks, which its callback sees and may refuse as any other character.
bool CEditBox::Space() {
  if (IsPassword() && edit_.size() < maximumLength_) return TypeCharacter(KEY_ACTION::Space);
  if (GetValueKind() != VALUE_KIND::Text || edit_.size() >= maximumLength_) return false;
  modified_ = true;
  Append(u' ');
  return true;
}

// Every step that can take the focus away comes after `modified_` is cleared, as leaving the box
// with a modified text would run this again.
bool CEditBox::Enter() {
  if (!hasEditBuffer_) return false;
  const Ref keepAlive(this);
  bool result = true;
  if (IsPassword()) {
    result = EnterPassword();
  } else if (GetValueKind() == VALUE_KIND::Text) {
    CommitText();
  } else {
    EnterNumber();
  }
  StopPointerPanel();
  modified_ = false;
  ShowText();
  return result;
}

void CEditBox::CommitText() {
  modified_ = false;
  if (minimumLength_ <= edit_.size() && edit_.size() <= maximumLength_) {
    Report(WIDGET_EVENT::Activate, edit_);
  } else {
    RestoreSavedText();
  }
}

void CEditBox::Commit() {
  if (!hasEditBuffer_) return;
  const Ref keepAlive(this);
  if (IsTextKind()) {
    CommitText();
  } else {
    EnterNumber();
  }
  modified_ = false;
  ShowText();
}

bool CEditBox::EnterPassword() {
  modified_ = false;
  bool taken = false;
  for (CViewElement* ancestor = GetElement()->GetParent(); ancestor && !taken;
       ancestor = ancestor->GetParent()) {
    taken = ancestor->OnKey(KEY_ACTION::Down);
  }
  CDesktopHost* host = CDesktop::GetInstance().GetHost();
  if (host && host->CommitsPasswordOnEnter(GetBoundControl())) {
    Report(WIDGET_EVENT::Activate, edit_);
  }
  return taken;
}

// An empty box is a number only where the minimum takes no characters, such as zero.
void CEditBox::EnterNumber() {
  const bool typed = !edit_.empty() || minimumLength_ == 0;
  if (typed && IsInRange(edit_)) {
    uint64_t value = ParseValueText(edit_, GetValueKind(), format_).Number();
    if (SnapToStep(value)) ReplaceText(FormatNumberText(value, GetValueKind(), format_));
    modified_ = false;
    CommitValue();
    return;
  }
  RestoreSavedText();
  modified_ = false;
  if (CDesktopHost* host = CDesktop::GetInstance().GetHost()) {
    host->ShowInputRangeError(GetBoundControl());
  }
}

void CEditBox::CommitValue() {
  const WidgetValue value = ParseValueText(edit_, GetValueKind(), format_);
  if (!HasCallback() || !IsInputEnabled() || !value) return;
  const Ref keepAlive(this);
  Report(WIDGET_EVENT::Activate, value);
  savedText_ = edit_;
}

bool CEditBox::IsInRange(std::u16string_view text) const {
  const NumberRange* range = Range();
  const auto number = ReadTypedNumber(text, format_);
  if (!range || !number || !IsNumericKind(GetValueKind())) return false;
  const VALUE_KIND kind = GetValueKind();
  if (IsSigned()) {
    const auto value = AsSigned(*number);
    return value && ReadValueOfWidth(range->minimum, kind) <= *value &&
           *value <= ReadValueOfWidth(range->maximum, kind);
  }
  const auto value = AsUnsigned(*number);
  return value && static_cast<uint64_t>(ReadValueOfWidth(range->minimum, kind)) <= *value &&
         *value <= static_cast<uint64_t>(ReadValueOfWidth(range->maximum, kind));
}

uint64_t CEditBox::StepValue(uint64_t value, KEY_ACTION action) const {
  const NumberRange* range = Range();
  if (!range) return value;
  const VALUE_KIND kind = GetValueKind();
  if (IsSigned()) {
    return static_cast<uint64_t>(Step<int64_t>(
        ReadValueOfWidth(value, kind), static_cast<int64_t>(range->step),
        ReadValueOfWidth(range->minimum, kind), ReadValueOfWidth(range->maximum, kind), action));
  }
  const auto unsignedOf = [kind](uint64_t number) {
    return static_cast<uint64_t>(ReadValueOfWidth(number, kind));
  };
  return Step<uint64_t>(unsignedOf(value), range->step, unsignedOf(range->minimum),
                        unsignedOf(range->maximum), action);
}

bool CEditBox::SnapToStep(uint64_t& value) const {
  const NumberRange* range = Range();
  if (!range || range->step == 0) return false;
  const auto minimum = static_cast<uint64_t>(ReadValueOfWidth(range->minimum, GetValueKind()));
  const auto widened = static_cast<uint64_t>(ReadValueOfWidth(value, GetValueKind()));
  const uint64_t off = (widened - minimum) % range->step;
  if (off == 0) return false;
  value = widened - off;
  return true;
}

INPUT_PANEL_MODE CEditBox::PanelMode() const {
  if (IsTextKind()) return InputPanelModeHexadecimalAndText;
  switch (format_) {
    case NumberFormat::SignedDecimal:
    case NumberFormat::UnsignedDecimal: return InputPanelModeDecimal;
    case NumberFormat::Hexadecimal: return InputPanelModeHexadecimalAndText;
  }
  return InputPanelModeNone;
}

void CEditBox::OnClick(const PointerEvent& /*event*/) {
  if (!IsNormal()) return;
  OpenPointerPanelForEditing(PanelMode());
  UpdateVisualState();
}

void CEditBox::CommitIfModified() {
  if (!commitOnLeave_ || !modified_) return;
  Enter();
  modified_ = false;
}

void CEditBox::OnKillFocus() {
  const Ref keepAlive(this);
  CWidget::OnKillFocus();
  if (edit_.empty()) RestoreSavedText();
  CommitIfModified();
  UpdateVisualState();
  StopPointerPanel();
}

void CEditBox::OnOtherReleased(const PointerEvent& /*event*/) {
  if (!IsNormal()) return;
  const Ref keepAlive(this);
  const CPointerImagePanel* panel = GetPointerPanelWidget();
  if (!panel || !panel->IsPressed()) StopPointerPanel();
  CommitIfModified();
  UpdateVisualState();
}

void CEditBox::UpdateVisualState() {
  const WidgetStyle& style = Style();
  const Look look = GetLook();
  // Hover keeps the hover background and text also with the focus; only the box tells them apart.
  const Look colours = look == Look::HoverFocus ? Look::Hover : look;
  CViewElement* element = GetElement();
  const Color background = style.background[colours];
  if (background != element->GetBackgroundColor() &&
      (colours == Look::Normal || background != kTransparent)) {
    element->SetBackgroundColor(background);
  }
  const Color text = style.text[colours];
  if (text != kTransparent && text != text_->GetElement()->GetForegroundColor()) {
    text_->GetElement()->SetForegroundColor(text);
  }
  SetFrameColor(style.frame[look]);
  SetFillColor(style.fill[look]);
}

void CEditBox::OnWidthChanged() {
  CControl::OnWidthChanged();
  CViewElement* text = text_->GetElement();
  if (!text->FitsWidth()) {
    text->SetWidth(std::max(0, GetContentElement()->GetWidth() - text->GetX()));
  }
}

void CEditBox::OnHeightChanged() {
  CControl::OnHeightChanged();
  CViewElement* text = text_->GetElement();
  if (!text->FitsHeight()) text->SetHeight(GetContentElement()->GetHeight());
}

}  // namespace qx
