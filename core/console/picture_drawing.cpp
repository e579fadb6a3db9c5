#include "core/console/picture_drawing.h"

#include <algorithm>

#include "core/console/text_layout.h"
#include "runtime/imaging/bmp.h"
#include "runtime/services.h"
#include "uefi/hii_font.h"

namespace qx {
namespace {

// A logo takes up at most this much of each side of the screen.
constexpr uint64_t kLogoPercent = 40;

// Its middle lies at the golden section of the screen's height.
constexpr uint64_t kLogoCentrePerMille = 382;

// Other modules may put a larger picture into the boot graphics table's image.
constexpr size_t kLeastCaptureBuffer = 4 << 20;

enum class LogoTracking : uint8_t { Off, AwaitingFirst, Merging };
LogoTracking gLogoTracking = LogoTracking::Off;

struct Point {
  intptr_t x;
  intptr_t y;
};

PixelSize LogoBox(PixelSize screen) {
  return {static_cast<uint32_t>(screen.width * kLogoPercent / 100),
          static_cast<uint32_t>(screen.height * kLogoPercent / 100)};
}

intptr_t LogoTop(PixelSize screen, PixelSize logo) {
  return static_cast<intptr_t>(screen.height * kLogoCentrePerMille / 1000) - logo.height / 2;
}

// `logo` has pixels.
PixelSize FittedSize(PixelSize logo, PixelSize screen) {
  const PixelSize box = LogoBox(screen);
  const auto scaled = [](uint64_t side, uint64_t screenSide, uint64_t otherSide) {
    return static_cast<uint32_t>(side * screenSide * kLogoPercent / 100 / otherSide);
  };
  if (uint64_t{box.height} * logo.width >= uint64_t{box.width} * logo.height) {
    return {box.width, scaled(logo.height, screen.width, logo.width)};
  }
  return {scaled(logo.width, screen.height, logo.height), box.height};
}

Point TopLeftCorner(PixelSize picture, ImagePosition position, PixelSize screen) {
  const auto [placement, x, y] = position;
  const intptr_t spareX = intptr_t{screen.width} - picture.width;
  const intptr_t spareY = intptr_t{screen.height} - picture.height;
  switch (placement) {
    case IMAGE_PLACEMENT::TopCentre: return {spareX / 2, y};
    case IMAGE_PLACEMENT::TopRight: return {spareX - x, y};
    case IMAGE_PLACEMENT::CentreRight: return {spareX - x, spareY / 2};
    case IMAGE_PLACEMENT::BottomRight: return {spareX - x, spareY - y};
    case IMAGE_PLACEMENT::BottomCentre: return {spareX / 2, spareY - y};
    case IMAGE_PLACEMENT::BottomLeft: return {x, spareY - y};
    case IMAGE_PLACEMENT::CentreLeft: return {x, spareY / 2};
    case IMAGE_PLACEMENT::Centre:
      return {spareX / 2, picture.FitsIn(LogoBox(screen)) ? LogoTop(screen, picture) : spareY / 2};
    default: return {x, y};
  }
}

// What shows of a picture along one axis.
struct VisiblePart {
  size_t source = 0;
  size_t destination = 0;
  size_t length = 0;
};

VisiblePart Clip(intptr_t start, intptr_t length, intptr_t screenLength) {
  if (start >= screenLength || start <= -length) return {};
  const intptr_t first = std::max<intptr_t>(start, 0);
  return {static_cast<size_t>(first - start), static_cast<size_t>(first),
          static_cast<size_t>(std::min(start + length, screenLength) - first)};
}

PixelRect Union(PixelRect a, PixelRect b) {
  const size_t x = std::min(a.x, b.x);
  const size_t y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
          std::max(a.y + a.height, b.y + b.height) - y};
}

void UpdateLogoBounds(PixelRect drawn) {
  if (gLogoTracking == LogoTracking::Off) return;
  gLogoBounds = gLogoTracking == LogoTracking::Merging ? Union(gLogoBounds, drawn) : drawn;
  gLogoTracking = LogoTracking::Merging;
}

void DrawFitted(Picture& logo, ImagePosition position, PixelSize screen) {
  auto fitted = Picture::Allocate(FittedSize(logo.Size(), screen));
  if (fitted) ScaleBitmapBilinear(logo.View(), fitted->View());
  Picture& shown = fitted ? *fitted : logo;
  if (position.placement == IMAGE_PLACEMENT::TopCentre) position.y = LogoTop(screen, shown.Size());
  BltImageAtPlacement(shown.View(), position);
}

}  // namespace

bool gFitLogo = true;
PixelRect gLogoBounds;
std::optional<PixelSize> gPostResolution;

ScopedLogoDrawing::ScopedLogoDrawing() {
  gLogoTracking = LogoTracking::AwaitingFirst;
  gLogoBounds = {};
}

ScopedLogoDrawing::~ScopedLogoDrawing() {
  gLogoTracking = LogoTracking::Off;
}

Result<PixelSize> DrawImageFile(ByteView file, ImagePosition position, ModeChange modeChange) {
  if (!LocateGraphicsOutput()) return Failure{EFI_UNSUPPORTED};
  auto picture = DecodeLogoFile(file);
  if (!picture) return Failure{picture.Status()};
  const PixelSize size = picture->Size();
  if (size.Area() == 0) return size;

  if (modeChange == ModeChange::Allowed && !gFitLogo && !size.FitsIn(GetGraphicsResolution())) {
    SetBestGraphicsMode(size);
  }
  const PixelSize screen = GetGraphicsResolution();
  gPostResolution = screen;

  if (gFitLogo && gLogoTracking != LogoTracking::Off) {
    DrawFitted(*picture, position, screen);
  } else if (size.FitsIn(screen)) {
    BltImageAtPlacement(picture->View(), position);
  }
  return size;
}

void BltImageAtPlacement(PixelView picture, ImagePosition position) {
  const PixelSize screen = GetGraphicsResolution();
  const Point corner = TopLeftCorner(picture.size, position, screen);
  const VisiblePart x = Clip(corner.x, picture.size.width, screen.width);
  const VisiblePart y = Clip(corner.y, picture.size.height, screen.height);
  if (x.length == 0 || y.length == 0) return;

  gGraphicsOutput->Blt(gGraphicsOutput, picture.pixels, EfiBltBufferToVideo, x.source, y.source,
                       x.destination, y.destination, x.length, y.length,
                       picture.size.width * sizeof(Pixel));
  UpdateLogoBounds({x.destination, y.destination, x.length, y.length});
}

Buffer CaptureLogoAreaAsBmp() {
  if (gLogoBounds == PixelRect{}) return {};
  auto logo = ReadScreenRect(gLogoBounds);
  if (!logo) return {};
  Buffer file = Buffer::Allocate(std::max(EncodedBmpSize(logo->Size()), kLeastCaptureBuffer));
  if (file) EncodeBmp(logo->View(), file);
  return file;
}

Result<Picture> RenderTextBitmap(std::u16string_view text, Pixel foreground, Pixel background) {
  const auto* font = LocateProtocol<EFI_HII_FONT_PROTOCOL>();
  if (!font) return Failure{EFI_UNSUPPORTED};
  const auto width =
      static_cast<uint16_t>(std::min<size_t>(WidthInCells(text) * EFI_GLYPH_WIDTH, UINT16_MAX));
  auto line = Picture::Allocate({width, EFI_GLYPH_HEIGHT});
  if (!line || width == 0) return line;

  const EFI_FONT_DISPLAY_INFO style{foreground, background, EFI_FONT_INFO_SYSTEM_DEFAULTS, {}};
  EFI_IMAGE_OUTPUT image{width, EFI_GLYPH_HEIGHT, {line->View().pixels}};
  EFI_IMAGE_OUTPUT* target = &image;
  const EFI_STATUS status =
      font->StringToImage(font, EFI_HII_OUT_FLAG_WRAP, std::u16string(text).c_str(), &style,
                          &target, 0, 0, nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) return Failure{status};
  return line;
}

}  // namespace qx
