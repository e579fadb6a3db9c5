#include "core/post/post_screen.h"

#include "core/console/picture_drawing.h"
#include "core/console/text_screen.h"
#include "core/hooks/hook_table.h"
#include "core/post/boot_logo_table.h"
#include "core/post/console_bring_up.h"
#include "core/post/post_messages.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/post/video_mode.h"
#include "core/strings/hii_strings.h"
#include "runtime/firmware_file.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/setup_variables.h"
#include "uefi/hii_font.h"
#include "uefi/oem_badging.h"

namespace qx {
namespace {

constexpr EFI_GUID kLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
constexpr EFI_GUID kTextScreenHeaderFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;

constexpr PixelSize kLargeScreen{3840, 2160};

constexpr intptr_t kPromptBottomMargin = 60;
constexpr Pixel kPromptColour{0x98, 0x98, 0x98, 0};

// The logo and the badges, drawn as one group.
class LogoPictures {
 public:
  void DrawLogo() {
    const auto logo = ReadRawSectionFromVolumes(kLogoFile);
    if (!logo) return;
    gFitLogo = IsFullLogoMode();
    if (gFitLogo) SelectVideoModeForBoot();
    Draw(*logo, {gFitLogo ? IMAGE_PLACEMENT::TopCentre : IMAGE_PLACEMENT::Centre});
  }

  void DrawBadges(EFI_OEM_BADGING_PROTOCOL& badging) {
    for (uint32_t instance = 0;;) {
      uint32_t format = 0, placement = 0;
      uint8_t* image = nullptr;
      size_t size = 0, x = 0, y = 0;
      if (EFI_ERROR(
              badging.GetImage(&badging, &instance, &format, &image, &size, &placement, &x, &y))) {
        return;
      }
      Draw(Buffer::Adopt(image, size), {static_cast<IMAGE_PLACEMENT>(placement),
                                        static_cast<intptr_t>(x), static_cast<intptr_t>(y)});
    }
  }

  bool AllDrawn() const { return allDrawn_; }

 private:
  void Draw(ByteView file, ImagePosition position) {
    // A later change of mode would wipe the pictures before it.
    if (!DrawImageFile(file, position, std::exchange(modeChange_, ModeChange::Forbidden))) {
      allDrawn_ = false;
    }
  }

  ScopedLogoDrawing tracking_;
  ModeChange modeChange_ = ModeChange::Allowed;
  bool allDrawn_ = true;
};

bool DrawLogoPictures() {
  LogoPictures pictures;
  pictures.DrawLogo();
  for (EFI_HANDLE handle : LocateHandles<EFI_OEM_BADGING_PROTOCOL>()) {
    pictures.DrawBadges(*HandleProtocol<EFI_OEM_BADGING_PROTOCOL>(handle));
  }
  return pictures.AllDrawn();
}

// Draws it at the top left of the text, and returns how many rows it covers.
size_t DrawTextScreenHeader() {
  if (!gGraphicsOutput) return 0;
  const auto file = ReadRawSectionFromVolumes(kTextScreenHeaderFile);
  if (!file) return 0;

  const PixelSize screen = GetGraphicsResolution();
  const auto margin = [](intptr_t screenSide, intptr_t textSide) {
    return (screenSide - textSide) / 2;
  };
  const ImagePosition position{IMAGE_PLACEMENT::Absolute,
                               margin(screen.width, gTextColumns * EFI_GLYPH_WIDTH),
                               margin(screen.height, gTextRows * EFI_GLYPH_HEIGHT)};
  const PixelSize size = DrawImageFile(*file, position, ModeChange::Forbidden).ValueOr({});
  InvalidateBootLogoTable();
  return (size.height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT;
}

}  // namespace

bool IsLargeScreen() {
  const PixelSize screen = GetGraphicsResolution();
  return screen.width >= kLargeScreen.width || screen.height >= kLargeScreen.height;
}

std::optional<bool> ReadPromptSetting() {
  const auto items = ReadRecordVariable<BOARD_ITEM_CONTROL>();
  if (!items) return std::nullopt;
  return items->setupKeyPrompt != 0;
}

void DrawPostLogoAndPrompt() {
  if (DrawLogoPictures()) {
    if (gFitLogo) InstallBootGraphicsTable(CaptureLogoAreaAsBmp(), gLogoBounds.x, gLogoBounds.y);
    if (!IsLargeScreen() && ReadPromptSetting().value_or(false)) {
      PostServicesDrawTextOverLogo(OwnText(StringId::PostPrompt).c_str(), 0, kPromptBottomMargin,
                                   IMAGE_PLACEMENT::BottomCentre, kPromptColour, Pixel{});
    }
  }
  if (gGraphicsOutput) gPostResolution = GetGraphicsResolution();
}

void DrawSecondPostImage() {
  if (!IsLargeScreen()) return;
  const auto file = ReadRawSectionFromVolumes(kLargeScreenPromptFile);
  if (!file) return;
  gFitLogo = false;
  const ScopedLogoDrawing tracking;
  (void)DrawImageFile(*file, {IMAGE_PLACEMENT::BottomCentre}, ModeChange::Allowed);
}

void DrawTextPostScreen() {
  if (!gST->ConOut) return;
  const bool leavingPost = gPostStage >= POST_STAGE::BootMenu;
  if (!leavingPost) gPostStage = POST_STAGE::TextScreen;

  SetConsoleMode(EfiConsoleControlScreenText);
  FitTextScreenToConsole(true);
  ClearConsole();
  if (leavingPost) return InvalidateBootLogoTable();

  ShowPostMessageArea(DrawTextScreenHeader());
  DispatchHook(HOOK_POST_TEXT_SCREEN);
}

void EraseLogo() {
  ClearGraphicsScreen();
  InvalidateBootLogoTable();
}

std::optional<Picture> SaveGraphicsScreen() {
  if (!LocateGraphicsOutput() || !gLogoEnabled) return std::nullopt;
  const PixelSize screen = GetGraphicsResolution();
  auto picture = ReadScreenRect({0, 0, screen.width, screen.height});
  if (!picture) return std::nullopt;
  return *std::move(picture);
}

void RestoreGraphicsScreen(std::optional<Picture> saved) {
  if (saved) {
    SetConsoleMode(EfiConsoleControlScreenGraphics);
    if (saved->Size() != GetGraphicsResolution()) SetBestGraphicsMode(saved->Size());
    WriteScreenRect(saved->View());
  }
  if (gST->ConOut && (!gLogoEnabled || !gGraphicsOutput)) {
    EraseLogo();
    DrawTextPostScreen();
  }
}

}  // namespace qx
