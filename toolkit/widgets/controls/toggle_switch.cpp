#include "toolkit/widgets/controls/toggle_switch.h"

#include "toolkit/desktop/desktop_host.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/toolkit_words.h"

namespace qx {

namespace {

constexpr int kSwitchTextSize = 14;

struct PictureKeys {
  PropertyKey<EFI_GUID> file;
  PropertyKey<EFI_GUID> package;
  PropertyKey<PictureId> id;
};

struct SwitchKeys {
  Look look;
  PictureKeys on;
  PictureKeys off;
};

using namespace Property;

constexpr SwitchKeys kSwitchKeys[] = {
    {Look::Normal,
     {SwitchOnFile, SwitchOnPackage, SwitchOnPicture},
     {SwitchOffFile, SwitchOffPackage, SwitchOffPicture}},
    {Look::Grayed,
     {SwitchOnGrayedFile, SwitchOnGrayedPackage, SwitchOnGrayedPicture},
     {SwitchOffGrayedFile, SwitchOffGrayedPackage, SwitchOffGrayedPicture}},
    {Look::Hover,
     {SwitchOnHoverFile, SwitchOnHoverPackage, SwitchOnHoverPicture},
     {SwitchOffHoverFile, SwitchOffHoverPackage, SwitchOffHoverPicture}},
    {Look::Focus,
     {SwitchOnFocusFile, SwitchOnFocusPackage, SwitchOnFocusPicture},
     {SwitchOffFocusFile, SwitchOffFocusPackage, SwitchOffFocusPicture}},
    {Look::HoverFocus,
     {SwitchOnHoverFocusFile, SwitchOnHoverFocusPackage, SwitchOnHoverFocusPicture},
     {SwitchOffHoverFocusFile, SwitchOffHoverFocusPackage, SwitchOffHoverFocusPicture}},
};

void ReadPicture(const PropertyList& properties, const PictureKeys& keys, WidgetPicture& picture) {
  properties.Read(keys.file, picture.file);
  properties.Read(keys.package, picture.package);
  properties.Read(keys.id, picture.id);
}

}  // namespace

WidgetPicture CToggleSwitch::Pictures::Side(bool left) const {
  WidgetPicture picture = left ? on : off;
  if (!on.file || !off.file) picture.file.reset();
  return picture;
}

CToggleSwitch::CToggleSwitch(CViewElement* parent)
    : CControl(parent),
      holder_(CViewElement::Create(GetContentElement())),
      leftText_(CreateController<CTextView>(holder_)),
      rightText_(CreateController<CTextView>(holder_)),
      clickHandler_(MakeRef<CClickHandler>(this, [](CWidget& owner, uint32_t value) {
        static_cast<CToggleSwitch&>(owner).FireValue(value);
      })) {
  for (CTextView* text : {leftText_, rightText_}) {
    text->SetTextSize(ScaleY(kSwitchTextSize));
    text->GetElement()->SetForegroundColor(kAccentColor);
    text->GetElement()->SetFitBoth(true);
    text->GetElement()->SetFitHeight(true);
  }
}

void CToggleSwitch::ApplyProperties(const PropertyList& properties) {
  CControl::ApplyProperties(properties);
  properties.Read(SwitchStyle, texts_);
  ReadPictures(properties);
  if (texts_ == SwitchTexts::None) {
    leftText_->GetElement()->SetVisible(false);
    rightText_->GetElement()->SetVisible(false);
    return;
  }
  ChooseWords(texts_ == SwitchTexts::OnOff ? Words::OnOff : Words::PwmDc);
  UpdateVisualState();
  OnXChanged();
  OnYChanged();
  OnWidthChanged();
  OnHeightChanged();
}

void CToggleSwitch::ReadPictures(const PropertyList& properties) {
  for (const SwitchKeys& keys : kSwitchKeys) {
    Pictures& pictures = pictures_[keys.look];
    ReadPicture(properties, keys.on, pictures.on);
    ReadPicture(properties, keys.off, pictures.off);
  }
}

void CToggleSwitch::ChooseWords(Words words) {
  if (words_ != Words::NotChosen) return;
  words_ = words;
  ShowWords();
}

void CToggleSwitch::ShowWords() {
  const TOOLKIT_WORDS& table = gToolkitWords;
  const auto show = [this](const std::u16string& left, const std::u16string& right) {
    leftText_->SetText(left);
    rightText_->SetText(right);
    // Words of another length are centred again.
    OnXChanged();
    OnYChanged();
  };
  switch (words_) {
    case Words::NotChosen: return;
    case Words::OnOff: return show(table.on, table.off);
    case Words::Capitals: return show(table.onCapitals, table.offCapitals);
    case Words::PwmDc: return show(table.pwm, table.dc);
  }
}

void CToggleSwitch::SetValueData(WidgetValue value, uint32_t size) {
  CControl::SetValueData(std::move(value), size);
  if (GetValueData()) left_ = static_cast<uint8_t>(GetValueData().Number()) != 0;
  if (texts_ == SwitchTexts::None) return;
  ChooseWords(texts_ == SwitchTexts::OnOff ? Words::Capitals : Words::PwmDc);
}

void CToggleSwitch::SetState(WIDGET_STATE state) {
  holder_->SetVisible(state != WIDGET_STATE::Hidden);
  ShowWords();
  CControl::SetState(state);
}

std::optional<WidgetPicture> CToggleSwitch::PictureOfLook() const {
  const Look look = HasGrayedLook() ? Look::Grayed : GetLook();
  const Pictures& pictures = pictures_[look];
  switch (look) {
    case Look::Grayed:
    case Look::Hover:
      if (!pictures.IsSet()) return std::nullopt;
      return pictures.Side(left_);
    case Look::HoverFocus:
      if (!(pictures.on.file && pictures.off.file) &&
          (pictures.on.id == PictureId{} || pictures.off.id == PictureId{})) {
        return std::nullopt;
      }
      return pictures.Side(left_);
    default: return pictures.Side(left_);
  }
}

void CToggleSwitch::UpdateVisualState() {
  const Look look = HasGrayedLook() ? Look::Grayed : GetLook();
  if (const auto picture = PictureOfLook()) picture->ShowOn(holder_);
  if (texts_ == SwitchTexts::None) return;
  const Color text = Style().text[look];
  SetForegroundIfGiven(leftText_->GetElement(), text);
  SetForegroundIfGiven(rightText_->GetElement(), text);
}

void CToggleSwitch::Activate() {
  clickHandler_->OnClick(left_ ? 0 : 1);
}

void CToggleSwitch::FireValue(uint32_t value) {
  if (HasCallback() && IsInputEnabled()) Report(WIDGET_EVENT::Activate, value);
}

void CToggleSwitch::OnClick(const PointerEvent& event) {
  if (!IsNormal()) return;
  const int half = GetElement()->GetWidth() / 2;
  if (left_ ? event.x > half : event.x < half) Activate();
}

bool CToggleSwitch::OnKeyAction(KEY_ACTION action) {
  return ActivateOnEnter(action);
}

void CToggleSwitch::OnPointerEnter(const PointerEvent& event) {
  if (!IsNormal() || IsHovered()) return;
  CControl::OnPointerEnter(event);
  if (CanReport()) Report(WIDGET_EVENT::PointerEntered, 0);
}

void CToggleSwitch::OnPointerLeave(const PointerEvent& event) {
  if (!IsNormal() && !IsHovered()) return;
  CControl::OnPointerLeave(event);
  if (CanReport()) Report(WIDGET_EVENT::PointerLeft, 1);
}

void CToggleSwitch::OnWidthChanged() {
  CControl::OnWidthChanged();
  holder_->SetWidth(GetContentElement()->GetWidth());
  OnXChanged();
}

void CToggleSwitch::OnHeightChanged() {
  CControl::OnHeightChanged();
  holder_->SetHeight(GetContentElement()->GetHeight());
  OnYChanged();
}

// The texts are centred on their halves.
void CToggleSwitch::OnXChanged() {
  holder_->SetX(0);
  if (texts_ == SwitchTexts::None) return;
  const int width = holder_->GetWidth();
  CViewElement* left = leftText_->GetElement();
  CViewElement* right = rightText_->GetElement();
  left->SetX(width / 4 - left->GetWidth() / 2);
  right->SetX(width * 3 / 4 - right->GetWidth() / 2);
}

void CToggleSwitch::OnYChanged() {
  holder_->SetY(0);
  if (texts_ == SwitchTexts::None) return;
  const int height = holder_->GetHeight();
  for (CTextView* text : {leftText_, rightText_}) {
    text->GetElement()->SetY(height / 2 - text->GetElement()->GetHeight() / 2);
  }
}

}  // namespace qx
