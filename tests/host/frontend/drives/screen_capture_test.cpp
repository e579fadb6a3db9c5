/*
 * Saves pictures of the screen to fake USB drives and checks the files, the notices and what stays
 * untouched on a failure. The first tests call the save directly, with a frame copied from a
 * bitmap and a fixed time. The last one goes through the hot key on a drawn desktop, with hooks in
 * place of the notice and the drive popup. In both, the pixels have to be copied before anything
 * else is drawn, since the file must show the screen as it was at the key press.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "frontend/drives/capture_key.h"
#include "tests/host/desktop/desktop_fixture.h"
#include "tests/host/frontend/drives/notice_printing.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/storage.h"
#include "toolkit/imaging/image_decoder.h"

namespace qx {
namespace {

// Each field takes two digits in the file name and the year keeps its last two, which gives
// 210304050607.
constexpr EFI_TIME kTime{.Year = 2021, .Month = 3, .Day = 4, .Hour = 5, .Minute = 6, .Second = 7};

// Every pixel different, so that a row out of place or a turned picture shows.
Ref<CBitmap> MakeScreen(int width, int height) {
  Ref<CBitmap> screen = CBitmap::Create({width, height});
  for (int y = 0; y < height; ++y) {
    // Row and column sit in separate bits as long as x stays below 4096: the pixel at x 3, y 2 is
    // 0xFF002003.
    for (int x = 0; x < width; ++x) screen->Row(y)[x] = 0xFF000000 | (y << 12) | x;
  }
  return screen;
}

// The USB drive is added by its initializer, before the constructor body adds the SATA drive. The
// frame is copied in the constructor too, so later changes to the bitmap do not reach it.
struct CaptureDrive {
  fake::Drive& drive = fake::AddUsbDrive();
  DRIVE_TABLE table;
  SCREEN_FRAME frame;

  explicit CaptureDrive(const CBitmap& screen) {
    if (!gOwnHiiHandle) gOwnHiiHandle = fake::AddDriverStrings();
    fake::AddSataDrive();  // Drive fs1 is not on USB, so the USB ordinal and drive index differ.
    EXPECT_TRUE(CopyScreenFrame(screen, frame));
  }
  // Kept apart from the constructor because ASSERT_EQ returns from the function, which GoogleTest
  // allows only where that function returns void.
  void Refresh() { ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS); }
  // Its drive is the last USB drive so far.
  NOTICE Save() { return SaveScreenCapture(table, table.UsbCount() - 1, frame, kTime); }
};

TEST(ScreenCapture, WritesAPictureOfTheScreenNamedAfterTheClock) {
  const Ref<CBitmap> screen = MakeScreen(37, 23);
  CaptureDrive usb(*screen);
  usb.Refresh();
  EXPECT_EQ(CaptureFileName(u"fs2:\\", kTime), u"fs2:\\210304050607.BMP");

  EXPECT_EQ(usb.Save(), (NOTICE{StringId::CaptureSaved, u"Image saved in fs0:\\210304050607.BMP"}));
  const Bytes& file = usb.drive.files.at(u"\\210304050607.BMP");
  // 54 bytes of headers and 4 for each of the 851 pixels make 3458. Rows of 32-bit pixels need no
  // padding, even at an odd width.
  EXPECT_EQ(file.size(), 54u + 4 * 37 * 23);
  // A BMP file holds its own size in the four bytes from offset 2.
  EXPECT_EQ(RecordFrom<uint32_t>(ByteView(file).subspan(2)), file.size());
  const Ref<CBitmap> decoded = DecodeImage(file);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->GetSize(), screen->GetSize());
  EXPECT_TRUE(std::ranges::equal(decoded->Pixels(), screen->Pixels()));
  EXPECT_EQ(usb.drive.files.size(), 1u);  // No temporary file stays behind.
  EXPECT_EQ(usb.drive.openFiles, 0u);

  // The screen changes (a popup); the copy taken at the key press is what a second save writes,
  // over the first file of the same second.
  screen->Row(0)[0] = 0xFFFFFFFF;
  // Shrinking the frame to one pixel makes the second file 54 + 4 = 58 bytes, so leftovers of the
  // first would show. Its pixel is still the copied 0xFF000000, not the white now on the screen.
  usb.frame.width = 1;
  usb.frame.height = 1;
  EXPECT_EQ(usb.Save().title, StringId::CaptureSaved);
  EXPECT_EQ(usb.drive.files.at(u"\\210304050607.BMP").size(), 58u);
  EXPECT_EQ(RecordFrom<uint32_t>(ByteView(usb.drive.files.at(u"\\210304050607.BMP")).subspan(54)),
            0xFF000000);
}

TEST(ScreenCapture, TellsWhyNothingWasSaved) {
  const Ref<CBitmap> screen = MakeScreen(64, 48);
  gOwnHiiHandle = fake::AddDriverStrings();
  const std::u16string notSupported = OwnText(StringId::DriveNotSupported);
  const std::u16string outOfResources = OwnText(StringId::DriveOutOfResources);
  struct Case {
    const char* what;
    void (*damage)(fake::Drive& drive);
    std::u16string text;
  };
  // The picture takes 54 + 4 * 64 * 48 = 12342 bytes, more than the capacity of 5000 and more than
  // the 4096 allowed for one allocation.
  const Case cases[] = {
      {"read-only", [](fake::Drive& drive) { drive.media.ReadOnly = true; }, notSupported},
      {"pulled", [](fake::Drive& drive) { fake::PullDrive(drive); }, notSupported},
      {"full", [](fake::Drive& drive) { drive.capacity = 5000; }, outOfResources},
      {"no memory", [](fake::Drive&) { fake::gLargestPoolAllocation = 4096; }, outOfResources},
  };
  for (const Case& test : cases) {
    CaptureDrive usb(*screen);
    usb.Refresh();
    usb.drive.files[u"\\KEEP.BMP"] = {1, 2, 3};
    // Comes after the frame was copied and the table filled, so that only the save itself can
    // fail.
    test.damage(usb.drive);
    EXPECT_EQ(usb.Save(), (NOTICE{StringId::CaptureFailed, test.text})) << test.what;
    // The limit is global, so it is lifted before anything else has to allocate.
    fake::gLargestPoolAllocation = SIZE_MAX;
    EXPECT_EQ(usb.drive.files, (std::map<std::u16string, Bytes>{{u"\\KEEP.BMP", {1, 2, 3}}}))
        << test.what;
  }
}

class ScreenCaptureKey : public DesktopTest {
 protected:
  static constexpr Color kPage = 0xFF2040A0;
  static constexpr Color kPopup = 0xFFF2B700;
  static constexpr Rect kPopupArea{100, 100, 300, 200};

  // Static, because the hooks are plain functions without captures. The values outlast a test, so
  // a further test on this fixture would have to clear them first.
  static inline DesktopTest* test;
  static inline std::vector<NOTICE> notices;
  static inline int choices = 0;

  ScreenCaptureKey() {
    test = this;
    gOwnHiiHandle = fake::AddDriverStrings();
    AddBox(Content(), {0, 0, 1024, 768}, kPage);
    Settle();
    gCaptureUi.showNotice = [](const NOTICE& notice) { notices.push_back(notice); };
    // The popup is drawn before the user chooses; a second press while it is up does nothing.
    gCaptureUi.chooseDrive = [](std::span<const std::u16string> labels) -> std::optional<size_t> {
      ++choices;
      EXPECT_EQ(labels.size(), 1u);
      AddBox(Content(), kPopupArea, kPopup);
      static_cast<ScreenCaptureKey*>(test)->Settle();
      // Were this press not ignored, it would ask for a drive again from within the popup and
      // choices would go past 1.
      HotKeyScreenCapture();
      return 0;
    };
  }
};

TEST_F(ScreenCaptureKey, SavesTheScreenAsItWasBeforeThePopupAndKeepsThePagesTable) {
  fake::Drive& drive = fake::AddUsbDrive();
  DRIVE_TABLE pageTable;  // As a page that lists drives holds it.
  ASSERT_EQ(RefreshDriveTable(pageTable), EFI_SUCCESS);

  HotKeyScreenCapture();
  EXPECT_EQ(choices, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, StringId::CaptureSaved);
  ASSERT_EQ(drive.files.size(), 1u);
  const Ref<CBitmap> picture = DecodeImage(drive.files.begin()->second);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetSize(), (Size{1024, 768}));
  // Every one of the 786432 pixels has the page's colour, although the popup is on the screen by
  // the time the file is written.
  EXPECT_EQ(std::ranges::count(picture->Pixels(), kPage), 1024 * 768);
  EXPECT_EQ(ScreenAt({200, 150}), kPopup);
  EXPECT_EQ(pageTable.UsbCount(), 1u);
  // The capture must leave the page's own table usable, so its drive still opens without a
  // refresh.
  EXPECT_TRUE(OpenFileOnVolume(pageTable, u"fs0:\\", kOpenForReading));

  fake::PullDrive(drive);
  HotKeyScreenCapture();
  // Still 1: with no USB drive left, the key goes straight to the notice and offers no choice.
  EXPECT_EQ(choices, 1);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1], (NOTICE{StringId::CaptureFailed, OwnText(StringId::CaptureNeedsDrive)}));
}

}  // namespace
}  // namespace qx
