#include "toolkit/widgets/widget_style.h"

#include "toolkit/text/text_view.h"

namespace qx {
namespace {

using ColorKeys = PerLook<PropertyKey<Color>>;

constexpr ColorKeys kTextKeys{Property::TextColor, Property::FocusTextColor,
                              Property::GrayedTextColor, Property::HoverTextColor,
                              Property::HoverFocusTextColor};
constexpr ColorKeys kBackgroundKeys{Property::Background, Property::FocusBackground,
                                    Property::GrayedBackground, Property::HoverBackground,
                                    Property::HoverFocusBackground};
constexpr ColorKeys kFrameKeys{Property::FrameColor, Property::FocusFrameColor,
                               Property::GrayedFrameColor, Property::HoverFrameColor,
                               Property::HoverFocusFrameColor};
constexpr ColorKeys kFillKeys{Property::FillColor, Property::FocusFillColor,
                              Property::GrayedFillColor, Property::HoverFillColor,
                              Property::HoverFocusFillColor};

void ReadColors(const PropertyList& properties, const ColorKeys& keys, PerLook<Color>& colors) {
  properties.Read(keys.normal, colors.normal);
  properties.Read(keys.focus, colors.focus);
  properties.Read(keys.grayed, colors.grayed);
  properties.Read(keys.hover, colors.hover);
  properties.Read(keys.hoverFocus, colors.hoverFocus);
}

void ReadPicture(const PropertyList& properties, PropertyKey<EFI_GUID> package,
                 PropertyKey<PictureId> id, WidgetPicture& picture) {
  properties.Read(package, picture.package);
  properties.Read(id, picture.id);
}

// The grayed image has no properties.
void ReadImages(const PropertyList& properties, PerLook<WidgetPicture>& image) {
  image.normal.file = properties.Get(Property::ImageFile);
  image.focus.file = properties.Get(Property::FocusImageFile);
  image.hover.file = properties.Get(Property::HoverImageFile);
  image.hoverFocus.file = properties.Get(Property::HoverFocusImageFile);
  ReadPicture(properties, Property::ImagePackage, Property::Image, image.normal);
  ReadPicture(properties, Property::FocusImagePackage, Property::FocusImage, image.focus);
  ReadPicture(properties, Property::HoverImagePackage, Property::HoverImage, image.hover);
  ReadPicture(properties, Property::HoverFocusImagePackage, Property::HoverFocusImage,
              image.hoverFocus);
}

void ReadIcons(const PropertyList& properties, PerLook<WidgetPicture>& icon) {
  ReadPicture(properties, Property::IconPackage, Property::Icon, icon.normal);
  ReadPicture(properties, Property::FocusIconPackage, Property::FocusIcon, icon.focus);
  ReadPicture(properties, Property::GrayedIconPackage, Property::GrayedIcon, icon.grayed);
  ReadPicture(properties, Property::HoverIconPackage, Property::HoverIcon, icon.hover);
  ReadPicture(properties, Property::HoverFocusIconPackage, Property::HoverFocusIcon,
              icon.hoverFocus);
}

void ReadLayout(const PropertyList& properties, LayoutParameters& layout) {
  properties.Read(Property::Direction, layout.direction);
  properties.Read(Property::ExtraBreadth, layout.extraBreadth);
  properties.Read(Property::LeftMargin, layout.leftMargin);
  properties.Read(Property::TopMargin, layout.topMargin);
  properties.Read(Property::HorizontalGap, layout.horizontalGap);
  properties.Read(Property::VerticalGap, layout.verticalGap);
  properties.Read(Property::StartOffset, layout.startOffset);
  properties.Read(Property::Gap, layout.gap);
}

}  // namespace

Ref<CBitmap> WidgetPicture::Load() const {
  if (file) return GetImageByIdOrGuid(*file, 0);
  return IsSet() ? GetImageByIdOrGuid(package, static_cast<uint16_t>(id)) : nullptr;
}

bool WidgetPicture::ShowOn(CViewElement* element) const {
  if (!IsSet()) return false;
  element->SetDrawImage(true);
  element->SetImage(Load());
  return true;
}

void WidgetStyle::Read(const PropertyList& properties) {
  ReadColors(properties, kTextKeys, text);
  ReadColors(properties, kBackgroundKeys, background);
  ReadColors(properties, kFrameKeys, frame);
  ReadColors(properties, kFillKeys, fill);
  properties.Read(Property::HighlightedTextColor, highlightedText);
  ReadImages(properties, image);
  ReadIcons(properties, icon);
  properties.Read(Property::TextSize, textSize);
  font = properties.Get(Property::Font);
  ReadLayout(properties, layout);
}

void WidgetStyle::ApplyFontTo(CTextView* view) const {
  if (font) view->SetFont(font);
  if (textSize != 0) view->SetTextSize(textSize);
}

void SetForegroundIfGiven(CViewElement* element, Color color) {
  if (color != kTransparent) element->SetForegroundColor(color);
}

void SetBackgroundIfGiven(CViewElement* element, Color color) {
  if (color != kTransparent) element->SetBackgroundColor(color);
}

}  // namespace qx
