/*
 * Checks what the screen holds while the machine starts: the logo and its ACPI table, the setup
 * prompt, the choice of video mode, the text screen, the progress bar and the hot keys polled
 * meanwhile. Each test prepares sections, modes or protocols first and then calls BringUpConsole
 * or a drawing function, because these look at the surroundings when they run. Graphics are judged
 * by searching the fake display for a colour, text by reading the fake console's rows. Keys take
 * effect when the clock is moved on by a poll interval.
 */
#include "core/post/post_screen.h"

#include <numeric>

#include "core/boot/hot_keys.h"
#include "core/console/picture_drawing.h"
#include "core/console/text_drawing.h"
#include "core/console/text_mode.h"
#include "core/hooks/hook_table.h"
#include "core/post/boot_flow_image.h"
#include "core/post/boot_logo_table.h"
#include "core/post/default_hook_members.h"
#include "core/post/post_hot_keys.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/post/video_mode.h"
#include "runtime/imaging/bmp.h"
#include "tests/host/core/power_on_fixture.h"
#include "tests/host/support/storage.h"
#include "uefi/board/boot_flow_image.h"
#include "uefi/edid_active.h"
#include "uefi/oem_badging.h"

namespace qx {
namespace {

constexpr EFI_GUID kLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
constexpr EFI_GUID kHeaderFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
// The test pictures are plain, so a colour alone is enough for AreaOf to find where one was drawn.
constexpr uint32_t kAmber = 0xF2B700;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kPromptGrey = 0x989898;
constexpr uint32_t kBarGrey = 0xC0C0C0;
constexpr uint64_t kPollMicroseconds = 500'000;

class PostScreen : public PowerOnFixture {
 protected:
  PostScreen() {
    // The prompt for the setup key is shown only if the board asks for it, and many tests look for
    // it.
    fake::Plant(kVariableOf<BOARD_ITEM_CONTROL>, BytesOf(BOARD_ITEM_CONTROL{.setupKeyPrompt = 1}));
    fake::AddFirmwareSection(kHeaderFile, EFI_SECTION_RAW, fake::PlainBmp(100, 20, kBlue));
  }

  static void AddLogo(const Bytes& file = fake::PlainBmp(100, 50, kAmber)) {
    fake::AddFirmwareSection(kLogoFile, EFI_SECTION_RAW, file);
  }

  void UseDisplayModes(std::vector<fake::DisplayDevice::Size> modes) {
    // The new list counts only once the output has been located again, and setting mode 0 brings
    // the display's size into line with it. Tests can then rely on starting in the first mode
    // listed.
    display.modes = modes;
    LocateGraphicsOutput();
    gGraphicsOutput->SetMode(gGraphicsOutput, 0);
  }

  // The smallest rectangle around the pixels of this colour.
  PixelRect AreaOf(uint32_t rgb) const {
    const size_t width = display.Width();
    // The left and top edges start at the largest value so that the first match sets them. The
    // right and bottom edges are exclusive and start at 0.
    size_t left = SIZE_MAX, top = SIZE_MAX, right = 0, bottom = 0;
    const uint32_t* pixels = display.pixels.data();
    for (size_t i = 0, count = display.pixels.size(); i < count; ++i) {
      if (pixels[i] != rgb) continue;
      left = std::min(left, i % width);
      right = std::max(right, i % width + 1);
      top = std::min(top, i / width);
      // Pixels are visited row by row, so the latest match is also the lowest and needs no
      // comparison. At a width of 1024, index 2050 is column 2 of row 2, which gives a right edge
      // of 3 and a bottom of 3.
      bottom = i / width + 1;
    }
    // A match makes the right edge at least 1, so 0 means that the colour was not found.
    return right ? PixelRect{left, top, right - left, bottom - top} : PixelRect{};
  }

  EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE LogoTable() const {
    EXPECT_EQ(tables.size(), 1u);
    const Bytes table = tables.empty() ? Bytes{} : tables.begin()->second;
    // The bytes of an ACPI table must add up to a multiple of 256. Since this runs at each
    // reading, a change of Status without a new checksum is noticed.
    EXPECT_EQ(std::accumulate(table.begin(), table.end(), 0) % 256, 0);
    return RecordFrom<EFI_ACPI_BOOT_GRAPHICS_RESOURCE_TABLE>(table);
  }

  std::map<size_t, Bytes>& tables = fake::AcpiTables();
};

TEST_F(PostScreen, TheFullLogoIsFittedAndHandedOnUntilTabDropsIt) {
  AddLogo();
  // Added before there is a screen. The line must be kept while the logo is up and appear once Tab
  // brings the text screen.
  gPostServices.AddPostLine(u"Early");
  const EFI_HANDLE inputHandle = gST->ConsoleInHandle;
  BringUpConsole(LogoMode::FullScreen);
  EXPECT_EQ(gST->ConsoleInHandle, inputHandle);
  EXPECT_EQ(gPostStage, POST_STAGE::LogoScreen);
  // The screen is 1024 pixels wide. Two fifths of that, rounded down, are 409, and the 2:1 shape
  // gives a height of 204. Centring leaves (1024 - 409) / 2 = 307 on the left. The prompt has 49
  // characters of 8 pixels, 392 in all, and so starts at 316.
  EXPECT_EQ(AreaOf(kAmber), (PixelRect{307, 191, 409, 204}));
  EXPECT_EQ(AreaOf(kPromptGrey), (PixelRect{316, 689, 49 * 8, 19}));
  EXPECT_FALSE(console.Shows(u"Early"));

  const auto table = LogoTable();
  EXPECT_EQ(std::tuple(table.Status, table.ImageOffsetX, table.ImageOffsetY),
            std::tuple(1, 307, 191));
  // The table points to a bitmap of the logo as it was drawn, 409 by 204, and not to the 100 by 50
  // file.
  const ByteView image{reinterpret_cast<uint8_t*>(table.ImageAddress), EncodedBmpSize({409, 204})};
  EXPECT_EQ(CopyOf(image), fake::PlainBmp(409, 204, kAmber));

  keyboard.Type(u"\t");
  // The key is only waiting until the timer's poll reads it.
  fake::AdvanceTime(kPollMicroseconds);
  EXPECT_EQ(gPostStage, POST_STAGE::TextScreen);
  EXPECT_EQ(AreaOf(kAmber), PixelRect{});
  EXPECT_EQ(AreaOf(kBlue), (PixelRect{192, 146, 100, 20}));
  EXPECT_TRUE(console.Row(2).starts_with(u"Early"));
  EXPECT_EQ(LogoTable().Status, 0);
  // Declaring the logo gone a second time must leave the table as it is, with Status 0 and a valid
  // checksum.
  gTextScreenInfo.InvalidateLogo();
  EXPECT_EQ(LogoTable().Status, 0);
  RemoveBootLogoTable();
  EXPECT_TRUE(tables.empty());
}

TEST_F(PostScreen, ABadgeJoinsTheLogosAreaAndTheScreenSurvivesTextWork) {
  static EFI_OEM_BADGING_PROTOCOL badging{[](EFI_OEM_BADGING_PROTOCOL*, uint32_t* instance,
                                             uint32_t*, uint8_t** image, size_t* size, uint32_t*,
                                             size_t* x, size_t* y) EFIAPI {
    // The caller's counter starts at 0 and is moved on here, so the second call ends the
    // enumeration after one badge.
    if ((*instance)++ != 0) return EFI_NOT_FOUND;
    // The picture is handed over with its memory, so it must be a copy that the caller can own.
    // The size is read before Release gives the buffer away.
    Buffer file = Buffer::Copy(fake::PlainBmp(409, 5, kBlue));
    *size = file.size();
    *image = static_cast<uint8_t*>(file.Release());
    *x = 10;
    *y = 500;
    return EFI_SUCCESS;
  }};
  InstallProtocol(badging);
  AddLogo();
  BringUpConsole(LogoMode::FullScreen);
  // The area covers both pictures. The logo reaches column 307 + 409 = 716 and the badge starts at
  // 10, which makes 706; the badge ends at row 505 and the logo starts at 191, which makes 314.
  EXPECT_EQ(gLogoBounds, (PixelRect{10, 191, 706, 314}));

  auto saved = SaveGraphicsScreen();
  // Changing the mode in between loses the picture, so the badge can be back in its place only if
  // the restore brings back both mode and pixels.
  SetBestGraphicsMode({800, 600});
  RestoreGraphicsScreen(std::move(saved));
  EXPECT_EQ(AreaOf(kBlue), (PixelRect{10, 500, 409, 5}));
}

TEST_F(PostScreen, ABootFlowShowsAnotherModulesPicture) {
  static const Bytes file = fake::PlainBmp(4, 3, kBlue);
  static BOOT_FLOW_IMAGE_PROTOCOL source{[]() EFIAPI { return EFI_ABORTED; },
                                         [](size_t* x, size_t* y, const uint8_t** image) EFIAPI {
                                           *x = 7;
                                           *y = 8;
                                           *image = file.data();
                                           return EFI_SUCCESS;
                                         }};
  LocateGraphicsOutput();
  EXPECT_EQ(ShowBootFlowImage(), EFI_NOT_FOUND);
  InstallProtocol(source);
  // The picture is drawn and the status is the one returned by the protocol's other function, so
  // an error here does not mean that nothing was shown.
  EXPECT_EQ(ShowBootFlowImage(), EFI_ABORTED);
  EXPECT_EQ(AreaOf(kBlue), (PixelRect{7, 8, 4, 3}));
}

TEST_F(PostScreen, AMissingLogoLeavesThePromptButNoTable) {
  BringUpConsole(LogoMode::FullScreen);
  EXPECT_NE(AreaOf(kPromptGrey), PixelRect{});
  // The table describes a picture in memory, and without a logo there is none to describe.
  EXPECT_TRUE(tables.empty());
}

TEST_F(PostScreen, ALargeScreenGetsThePromptAsAPicture) {
  UseDisplayModes({{3840, 100}});
  AddLogo(fake::PlainBmp(20, 10, kAmber));
  fake::AddFirmwareSection(kLargeScreenPromptFile, EFI_SECTION_RAW, fake::PlainBmp(40, 10, kBlue));
  BringUpConsole(LogoMode::OriginalSize);
  // Both pictures are centred: (3840 - 20) / 2 = 1910 and (3840 - 40) / 2 = 1900. The prompt's
  // picture sits at the bottom, 100 - 10 = 90, and replaces the prompt in text. A logo in its
  // original size gets no table.
  EXPECT_EQ(AreaOf(kAmber), (PixelRect{1910, 33, 20, 10}));
  EXPECT_EQ(AreaOf(kBlue), (PixelRect{1900, 90, 40, 10}));
  EXPECT_EQ(AreaOf(kPromptGrey), PixelRect{});
  EXPECT_TRUE(tables.empty());
}

TEST_F(PostScreen, PicturesArePlacedAndClipped) {
  UseDisplayModes({{200, 100}});
  using enum IMAGE_PLACEMENT;
  // Offsets count from the edge that the placement names, and a centred direction ignores its
  // offset. On 200 by 100, TopRight gives 200 - 20 - 3 = 177, the bottom gives 100 - 10 - 4 = 86,
  // and the centre (100 - 10) / 2 = 45. A picture 300 wide at row -4 loses its sides and 4 of its
  // 10 rows. One that lies wholly outside gives an empty area.
  const struct {
    PixelSize size;
    ImagePosition position;
    PixelRect drawn;
  } cases[] = {
      {{20, 10}, {TopLeft, 3, 4}, {3, 4, 20, 10}},
      {{20, 10}, {TopCentre, 3, 4}, {90, 4, 20, 10}},
      {{20, 10}, {TopRight, 3, 4}, {177, 4, 20, 10}},
      {{20, 10}, {CentreRight, 3, 4}, {177, 45, 20, 10}},
      {{20, 10}, {BottomRight, 3, 4}, {177, 86, 20, 10}},
      {{20, 10}, {BottomLeft, 3, 4}, {3, 86, 20, 10}},
      {{20, 10}, {CentreLeft, 3, 4}, {3, 45, 20, 10}},
      {{82, 10}, {Centre}, {59, 45, 82, 10}},
      {{300, 10}, {TopRight, 0, -4}, {0, 0, 200, 6}},
      {{20, 10}, {Absolute, 190, 95}, {190, 95, 10, 5}},
      {{20, 10}, {Absolute, 201, 0}, {}},
      {{20, 10}, {Absolute, 0, -11}, {}},
  };
  for (const auto& [size, position, drawn] : cases) {
    // Without this, pixels of the case before would be counted in the area measured.
    ClearGraphicsScreen();
    // Begins a new record of the drawn area, so gLogoBounds holds this case alone, already clipped
    // to the screen.
    const ScopedLogoDrawing tracking;
    BltImageAtPlacement(ConvertBmpToGopBlt(fake::PlainBmp(size.width, size.height, kAmber))->View(),
                        position);
    EXPECT_EQ(AreaOf(kAmber), drawn) << static_cast<int>(position.placement);
    EXPECT_EQ(gLogoBounds, drawn);
  }

  // Neither of these has a pixel left once it is fitted.
  const ScopedLogoDrawing tracking;
  EXPECT_TRUE(DrawImageFile(fake::PlainBmp(0, 5, kAmber), {}, ModeChange::Allowed));
  // Shrunk until 900 rows fit on a screen of 100, a picture one pixel wide has no whole column
  // left. That still counts as drawn.
  EXPECT_TRUE(DrawImageFile(fake::PlainBmp(1, 900, kAmber), {}, ModeChange::Allowed));
  EXPECT_EQ(gLogoBounds, PixelRect{});
}

// The picture needs 110 by 80 and the current mode has 80 by 60. With fitting off and the change
// forbidden, nothing is drawn, yet the call succeeds. Allowed to change, it passes over 200 by 150
// for the closer 120 by 90, which is listed as 1 and 3, and the later one wins.
TEST_F(PostScreen, ALargePictureMaySwitchToTheLastOfTheNearestModes) {
  UseDisplayModes({{80, 60}, {120, 90}, {200, 150}, {120, 90}});
  gFitLogo = false;
  const Bytes file = fake::PlainBmp(110, 80, kAmber);
  EXPECT_TRUE(DrawImageFile(file, {}, ModeChange::Forbidden));
  EXPECT_EQ(AreaOf(kAmber), PixelRect{});
  EXPECT_TRUE(DrawImageFile(file, {}, ModeChange::Allowed));
  EXPECT_EQ(display.mode.Mode, 3u);
  EXPECT_EQ(gPostResolution, (PixelSize{120, 90}));
}

TEST_F(PostScreen, TheBootModeFollowsTheMonitor) {
  // Just the bytes for the preferred timing are filled in. The upper halves of bytes 58 and 61 are
  // the high digits of width and height: 0x500 is 1280, and 0x2 with the 0xD0 of byte 59 is 0x2D0,
  // or 720.
  uint8_t edid[128] = {};
  edid[24] = 2;
  edid[58] = 0x50;  // 1280 x 720
  edid[59] = 0xD0;
  edid[61] = 0x20;
  EFI_EDID_ACTIVE_PROTOCOL monitor{sizeof edid, edid};
  InstallProtocol(gST->ConsoleOutHandle, monitor);
  // The logo mode is read from the stored password record, so it is planted before the choice is
  // made. UseDisplayModes has set the first mode, so a result of 8 means that the mode was left
  // alone.
  const auto chosen = [&](LogoMode logo, std::vector<fake::DisplayDevice::Size> modes) {
    record.logoMode = logo;
    fake::Plant(kVariableOf<PASSWORD_RECORD>, BytesOf(record));
    UseDisplayModes(modes);
    SelectVideoModeForBoot();
    return display.Width();
  };
  EXPECT_EQ(chosen(LogoMode::FullScreen, {{8, 6}, {1280, 720}, {160, 90}, {1024, 768}}), 1280u);
  // Without the monitor's own size, its shape decides: 160 by 90 is 16:9 like 1280 by 720, and is
  // preferred to the larger 4:3 mode.
  EXPECT_EQ(chosen(LogoMode::FullScreen, {{8, 6}, {160, 90}, {1024, 768}}), 160u);
  EXPECT_EQ(chosen(LogoMode::OriginalSize, {{8, 6}, {160, 90}, {1024, 768}}), 8u);
  // Less than a whole block holds no timing to prefer; nothing at all means no monitor's word.
  monitor = {64, edid};
  EXPECT_EQ(chosen(LogoMode::FullScreen, {{8, 6}, {1280, 720}, {1024, 768}}), 1024u);
  monitor = {};
  EXPECT_EQ(chosen(LogoMode::FullScreen, {{8, 6}, {160, 90}, {1024, 768}}), 1024u);
}

TEST_F(PostScreen, ASmallConsoleShrinksTheTextScreen) {
  gPostServices.AddPostLine(u"one\ntwo");
  BringUpConsole(LogoMode::Off);
  EXPECT_EQ(TextScreenSize(), (TextSize{80, 25}));
  EXPECT_TRUE(console.Row(3).starts_with(u"two "));
  // Columns count from 0, so on a screen of 80 the last one is 79. The text screen is already up
  // at this point, which is why asking for it below is refused.
  EXPECT_EQ(gPostServices.SetCursor(80, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(gPostServices.ShowTextPostScreen(), EFI_UNSUPPORTED);
}

// One case: the size of the console's second mode, whether a logo comes first, and the text screen
// expected. That is the smaller of the console and 100 by 31 in each direction, so 128 by 25 gives
// 100 by 25.
struct CONSOLE_SHAPE {
  fake::TextDevice::Size console;
  LogoMode logo;
  TextSize fitting;
};

// A console short of the text screen in one dimension only keeps its own size there, also when
// its mode changes under the logo.
constexpr CONSOLE_SHAPE kConsoleShapes[] = {
    {{80, 50}, LogoMode::Off, {80, 31}},
    {{128, 25}, LogoMode::Off, {100, 25}},
    {{80, 50}, LogoMode::OriginalSize, {80, 31}},
};

class ConsoleShape : public PostScreen, public testing::WithParamInterface<CONSOLE_SHAPE> {};

TEST_P(ConsoleShape, TheTextScreenFitsInsideTheConsole) {
  const auto& [size, logo, fitting] = GetParam();
  console.modes = {{100, 31}, size};
  // Without a logo the console has the odd size from the start. Under a logo it begins at 100 by
  // 31 and changes later, so the text screen has to measure it again when it is shown.
  gST->ConOut->SetMode(gST->ConOut, logo == LogoMode::Off ? 1 : 0);
  gPostServices.AddPostLine(u"one\ntwo");
  BringUpConsole(logo);
  if (logo != LogoMode::Off) {
    // The platform's console follows the video mode that the logo chose.
    gST->ConOut->SetMode(gST->ConOut, 1);
    ASSERT_EQ(gPostServices.ShowTextPostScreen(), EFI_SUCCESS);
  }
  // The loops below take their limits from this size, so there is no sense in going on with
  // another.
  ASSERT_EQ(TextScreenSize(), fitting);
  EXPECT_TRUE(console.Row(3).starts_with(u"two "));

  // Each row reaches the console's row of that number, as far as the flush writes it.
  const auto [columns, rows] = fitting;
  for (size_t row = 0; row < rows; ++row) {
    std::u16string line = Format(u"[%d", row);
    // Each row is filled to one column short of its end, with the bracket in column columns - 2.
    // At 80 columns that is column 78. A row that wrapped or shifted would move the bracket.
    line.resize(columns - 2, u' ');
    DrawStringAt(0, row, line + u"]", EFI_LIGHTGRAY);
  }
  // The rows are marked as changed before the flush, so that it sends the whole screen to the
  // console.
  MarkRowsDirty(0, rows - 1);
  FlushScreen();
  for (size_t row = 0; row < rows; ++row) {
    const std::u16string shown = console.Row(row);
    // The space after the number keeps row 1 from being mistaken for row 10.
    EXPECT_TRUE(shown.starts_with(Format(u"[%d ", row))) << row;
    EXPECT_EQ(shown.find(u']'), columns - 2) << row;
  }
}

// Test names must differ, and two of the shapes are both 80 by 50, so the logo goes into the name:
// "80x50" and "80x50UnderTheLogo".
std::string ShapeName(const testing::TestParamInfo<CONSOLE_SHAPE>& info) {
  const auto& [size, logo, fitting] = info.param;
  return std::to_string(size.columns) + "x" + std::to_string(size.rows) +
         (logo == LogoMode::Off ? "" : "UnderTheLogo");
}

INSTANTIATE_TEST_SUITE_P(EachShape, ConsoleShape, testing::ValuesIn(kConsoleShapes), ShapeName);

TEST_F(PostScreen, ALargeConsoleIsSwitchedAndASharedHandleServesBothWays) {
  console.modes = {{128, 40}, {100, 31}};
  gST->ConOut->SetMode(gST->ConOut, 0);
  // The output's handle now offers input as well, and the bring-up is expected to make it the
  // input handle too.
  InstallProtocol(gST->ConsoleOutHandle, *gST->ConIn);
  BringUpConsole(LogoMode::Off);
  EXPECT_EQ(console.mode.Mode, 1);
  EXPECT_EQ(gST->ConsoleInHandle, gST->ConsoleOutHandle);

  // The checksum is calculated with its own field at zero, so the stored value is taken out first.
  // Changing the input handle changes the table, and the checksum must have followed.
  const uint32_t stored = std::exchange(gST->Hdr.CRC32, 0);
  uint32_t crc = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &crc);
  EXPECT_EQ(stored, crc);
}

TEST_F(PostScreen, TheProgressBarFillsByWholeSteps) {
  EXPECT_EQ(gPostServices.UpdateProgress(), EFI_UNSUPPORTED);
  // Ten steps over 101 pixels are 10 whole pixels each, so the full bar is 100 wide and the odd
  // pixel stays unused. The refused call with zero steps below must not disturb this bar, which is
  // drawn once there is a screen.
  EXPECT_EQ(gPostServices.BeginProgress(10, 20, 101, 9, 10), EFI_SUCCESS);
  EXPECT_EQ(gPostServices.BeginProgress(0, 0, 50, 9, 0), EFI_INVALID_PARAMETER);
  BringUpConsole(LogoMode::FullScreen);
  // One step is already filled when the bar appears, columns 10 to 19, and column 20 is still
  // black.
  EXPECT_EQ(display.Rgb(19, 24), kBarGrey);
  EXPECT_EQ(display.Rgb(20, 24), 0u);
  // More updates than steps remain. The extra ones succeed but must not push the bar past its end.
  for (int step = 0; step < 11; ++step) EXPECT_EQ(gPostServices.UpdateProgress(), EFI_SUCCESS);
  EXPECT_EQ(display.Rgb(105, 24), kBarGrey);
  EXPECT_EQ(AreaOf(kBarGrey), (PixelRect{10, 20, 100, 9}));
}

TEST_F(PostScreen, AnOverrideTakesTheDialogsOnceItHasTheEnginesData) {
  static const POST_STAGE* sharedStage;
  static POST_OVERRIDE_PROTOCOL dialogs{
      .PopupMenu = [](EFI_HII_HANDLE, uint16_t, uint16_t, POPUP_MENU_ITEM*, uint16_t, uint16_t*)
                       EFIAPI { return EFI_ABORTED; },
      .Initialize = [](EFI_HANDLE, EFI_SYSTEM_TABLE*) EFIAPI { return EFI_SUCCESS; },
      .Share =
          [](POST_SHARED_DATA what, size_t, void*, void* second) EFIAPI {
            if (what == POST_SHARED_DATA::PostStage) sharedStage = static_cast<POST_STAGE*>(second);
            return EFI_SUCCESS;
          }};
  InstallProtocol(dialogs);
  const auto showMenu = [] { return gPostServices.PopupMenu(nullptr, 0, 0, nullptr, 0, nullptr); };
  // The override's menu would answer EFI_ABORTED, so EFI_NOT_READY shows that the stage is checked
  // before the override is asked.
  EXPECT_EQ(showMenu(), EFI_NOT_READY);
  gPostStage = POST_STAGE::BootOptionsScanned;
  EXPECT_EQ(showMenu(), EFI_ABORTED);
  // The override gets the address of the engine's own stage and not a copy, so it sees later
  // changes.
  EXPECT_EQ(sharedStage, &gPostStage);

  gST->ConOut = nullptr;
  EXPECT_EQ(showMenu(), EFI_NOT_READY);
  EXPECT_EQ(gPostServices.AddPostLine(u"text"), EFI_NOT_READY);
  // The console is still missing, but the answer changes: whether messages are enabled is checked
  // first.
  gPostMessagesEnabled = false;
  EXPECT_EQ(gPostServices.AddPostLine(u"text"), EFI_UNSUPPORTED);
}

TEST_F(PostScreen, HotKeys) {
  BringUpConsole(LogoMode::Off);
  gBootHotKeys = {{SCAN_F9, 0, 0, 3}, {0, u'n', kEitherControl, 7}};
  gPlatformHotKeys = {[](const KEY_RECORD& key) -> BootFlowCallback {
    if (key.scanCode != SCAN_F10) return nullptr;
    return [](const BOOT_FLOW_ROW&) { return EFI_SUCCESS; };
  }};
  // A case that leaves out the last members expects no setup request and the normal flow. Shift or
  // Alt turns a setup key into an ordinary one, while the right Control key alone satisfies
  // kEitherControl.
  const struct {
    KEY_RECORD key;
    bool setup;
    BootFlow flow;
  } cases[] = {
      {{SCAN_DELETE}, true},
      {{SCAN_F2}, true},
      {{0, u'.'}, true},
      {{SCAN_DELETE, 0, EFI_LEFT_SHIFT_PRESSED}},
      {{0, u'.', EFI_LEFT_ALT_PRESSED}},
      {{SCAN_F8}, false, BootFlow::BootMenu},
      {{SCAN_F8}, false, BootFlow::BootMenu},
      {{0, u'n'}},
      {{0, u'n', EFI_RIGHT_CONTROL_PRESSED}, false, BootFlow::HotKeyOption},
      {{SCAN_F10}, false, BootFlow::PlatformHotKey},
  };
  for (const auto& [key, setup, flow] : cases) {
    gSetupRequested = false;
    gPendingBootFlow = BootFlow::Normal;
    keyboard.waiting = {{{key.scanCode, key.character}, {EFI_SHIFT_STATE_VALID | key.shiftState}}};
    // A second key waits behind the one tested. The poll must take it from the queue but not act
    // on it, or the cases without a setup request would get one.
    keyboard.Press(SCAN_DELETE);
    fake::AdvanceTime(kPollMicroseconds);
    EXPECT_EQ(gSetupRequested, setup) << key.scanCode;
    EXPECT_EQ(gPendingBootFlow, flow) << key.scanCode;
    EXPECT_TRUE(keyboard.waiting.empty());
  }
  EXPECT_EQ(gHotKeyBootOption, 7);
  EXPECT_TRUE(console.Row(2).starts_with(u"Entering Boot Menu..."));
  // F8 was pressed in two cases, but its message may appear only once, so the row below it stays
  // blank.
  EXPECT_TRUE(console.Row(3).starts_with(u" "));

  // The last case has left a flow pending. With the decision made, the poll leaves keys in the
  // queue for whoever reads next.
  keyboard.Press(SCAN_DELETE);
  fake::AdvanceTime(kPollMicroseconds);
  EXPECT_EQ(keyboard.waiting.size(), 1u);
}

// Either Shift key turns Tab into ShiftTab, but an additional Alt makes the key mean nothing. Case
// matters too: the small k has an action of its own, while the capital is just a letter.
TEST(KeyMap, ModifiersMustMatchExactly) {
  const std::pair<KEY_RECORD, KEY_ACTION> cases[] = {
      {{0, u'\t', EFI_SHIFT_STATE_VALID}, KEY_ACTION::Tab},
      {{0, u'\t', EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED}, KEY_ACTION::ShiftTab},
      {{0, u'\t', EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED}, KEY_ACTION::None},
      {{0, u'k'}, KEY_ACTION::LetterK},
      {{0, u'K'}, KEY_ACTION::Letter},
      {{0, u'5'}, KEY_ACTION::Digit},
      {{SCAN_F1}, KEY_ACTION::None},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(MapKeyToAction(key), action);
}

TEST(OsIndications, TheSetupRequestIsTakenAndOtherBitsStay) {
  const VariableId indications{u"OsIndications", EFI_GLOBAL_VARIABLE};
  ApplyOsIndications();
  // A missing variable is created with its eight bytes at zero, and the flow stays normal.
  EXPECT_EQ(fake::Stored(indications), Bytes(8));
  EXPECT_EQ(ReadBootFlow(), BootFlow::Normal);

  // 5 is bit 0, the request for setup, together with bit 2. Taking the request clears bit 0 alone
  // and leaves 4, so the next start does not go to setup again.
  fake::Plant(indications, BytesOf(uint64_t{5}));
  ApplyOsIndications();
  EXPECT_EQ(RecordFrom<uint64_t>(fake::Stored(indications)), 4u);
  EXPECT_EQ(ReadBootFlow(), BootFlow::MainPage);
}

}  // namespace
}  // namespace qx
