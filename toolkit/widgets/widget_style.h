// The colours, pictures, font and layout lengths that every widget takes from its property list.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "toolkit/imaging/image_manager.h"
#include "toolkit/widgets/properties.h"

namespace qx {

class CTextView;
class CViewElement;

enum class Look : uint8_t { Normal, Focus, Grayed, Hover, HoverFocus };

template <typename T>
struct PerLook {
  T normal{};
  T focus{};
  T grayed{};
  T hover{};
  T hoverFocus{};

  const T& operator[](Look look) const {
    switch (look) {
      case Look::Focus: return focus;
      case Look::Grayed: return grayed;
      case Look::Hover: return hover;
      case Look::HoverFocus: return hoverFocus;
      default: return normal;
    }
  }
  T& operator[](Look look) { return const_cast<T&>(std::as_const(*this)[look]); }
};

// A firmware file or, failing that, a number in an image package.
struct WidgetPicture {
  std::optional<EFI_GUID> file;
  EFI_GUID package = kImagePackageGuid;
  PictureId id{};

  bool IsSet() const { return file || id != PictureId{}; }

  // Null when it is not set.
  Ref<CBitmap> Load() const;

  // Has the element draw this picture. False, and no change, when it is not set.
  bool ShowOn(CViewElement* element) const;

  // Another picture of the same package.
  WidgetPicture Sibling(PictureId other) const { return {std::nullopt, package, other}; }
};

inline constexpr Color kAccentColor = 0xFFF2B700;
inline constexpr Color kDefaultTextColor = 0xFF404040;
inline constexpr Color kDefaultFillColor = 0x33FFFFFF;
inline constexpr Color kGrayedFillColor = 0x0CFFFFFF;

// Before scaling.
inline constexpr int kDefaultTextSize = 20;

// Not scaled; each container reads those that it needs.
struct LayoutParameters {
  std::optional<Orientation> direction;
  int extraBreadth = 0;
  int leftMargin = 0;
  int topMargin = 0;
  int horizontalGap = 0;
  int verticalGap = 0;
  int startOffset = 0;
  int gap = 0;
};

struct WidgetStyle {
  PerLook<Color> text{.normal = kDefaultTextColor};
  PerLook<Color> background;
  PerLook<Color> frame{.normal = kWhite, .focus = kAccentColor, .hover = kAccentColor};
  PerLook<Color> fill{kDefaultFillColor, kDefaultFillColor, kGrayedFillColor, kDefaultFillColor};
  Color highlightedText = kTransparent;
  PerLook<WidgetPicture> image;
  PerLook<WidgetPicture> icon;
  int textSize = 0;  // Zero keeps the class's own size.
  std::optional<EFI_GUID> font;
  LayoutParameters layout;

  // Takes over what the list gives. The font and the image files of an earlier list are forgotten.
  void Read(const PropertyList& properties);

  // Gives the view the font and the text size, as far as they are set.
  void ApplyFontTo(CTextView* view) const;
};

// A style's colour of zero means "leave as it is".
void SetForegroundIfGiven(CViewElement* element, Color color);
void SetBackgroundIfGiven(CViewElement* element, Color color);

}  // namespace qx
