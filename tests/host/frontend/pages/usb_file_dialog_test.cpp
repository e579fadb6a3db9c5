// The USB file dialog that the board's profile module opens: what it lists, and its three
// actions (F2, Ctrl+F2 and Enter on a profile) driven by keys, with the files read back from the
// drive.
#include "frontend/pages/usb_file_dialog.h"

#include <algorithm>

#include "board/oc_profile/profile_launch.h"
#include "build_settings.h"
#include "core/platform/board_setup.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/drives/oc_profile.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/popups/edit_box_popup.h"
#include "frontend/theme.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/facts_volume.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/text/text_style.h"
#include "uefi/board/setup_variables.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_input_ex.h"

namespace qx {
namespace {

constexpr size_t kWakeHour = offsetof(SETUP_DATA, wakeHour);
constexpr uint64_t kTurnMicroseconds = 10000;
constexpr EFI_TIME kFileTime{.Year = 2026, .Month = 12, .Day = 29, .Hour = 3, .Minute = 4};
// The dialog's pictures, whose node ids are their rows' table ids plus 2048: the header's band,
// picture and accent bar, and the icons beside "Flash" and "Help".
constexpr UiNodeId kNodeOffset = 2048;
constexpr UiNodeId kHeaderBand = 700417 + kNodeOffset;
constexpr UiNodeId kHeaderPicture = 700419 + kNodeOffset;
constexpr UiNodeId kAccentBar = 700420 + kNodeOffset;
constexpr UiNodeId kFlashIcon = 700421 + kNodeOffset;
constexpr UiNodeId kHelpIcon = 700434 + kNodeOffset;

class UsbFileDialogTest : public FrontEndTest {
 protected:
  void SetUp() override {
    fake::StartDriverOnBoard();
    fake::OpenSettings();
    ASSERT_EQ(InstallBoardSetupProtocol(), EFI_SUCCESS);
    RegisterUsbFileDialog();
    RegisterEditBoxPopup();
    BuildEditBoxLayout();
    gCurrentPage = nullptr;
    fake::Keyboard().whenIdle = PassTime;
    gSetupUiRunning = true;  // The dialog opens only while setup runs.
  }
  void TearDown() override {
    fake::Keyboard().whenIdle = nullptr;
    gSetupUiRunning = false;
    gBoardItemControlFlags = 0;
  }

  static void PassTime() { fake::AdvanceTime(kTurnMicroseconds); }

  static ByteSpan Settings() {
    void* buffer = nullptr;
    size_t size = 0;
    LocateProtocol<BOARD_SETUP_PROTOCOL>()->FindCachedVariable(SETUP_DATA::kName,
                                                               &SETUP_DATA::kGuid, &buffer, &size);
    return {static_cast<uint8_t*>(buffer), size};
  }

  static void Key(uint16_t scanCode, char16_t character = 0, uint32_t shift = 0) {
    fake::Keyboard().waiting.push_back(
        {{scanCode, character}, {shift ? shift | EFI_SHIFT_STATE_VALID : 0, 0}});
  }
  static void Keys(std::initializer_list<KEY_ACTION> keys) {
    for (const KEY_ACTION key : keys) QueueKey(key);
  }
  static void Name(std::u16string_view name) {
    for (const char16_t character : name) Key(SCAN_NULL, character);
  }
  // Esc, and "Yes" to leave.
  static void Leave() { Keys({KEY_ACTION::Escape, KEY_ACTION::Enter}); }

  // Once the dialog waits with the queue used up, `look` runs, then the keys it queues follow.
  template <typename Look>
  static void WhenIdle(Look look) {
    fake::Keyboard().whenIdle = [look] {
      fake::Keyboard().whenIdle = PassTime;
      look();
    };
  }

  // The model, version and date rows of the dialog, as it shows them when it opens.
  struct DialogFacts {
    std::u16string model, version, date;
  };
  static DialogFacts FactsOfTheDialog() {
    static DialogFacts shown;
    WhenIdle([] {
      shown = {OwnText(StringId::DialogModel), OwnText(StringId::DialogVersion),
               OwnText(StringId::DialogDate)};
      Leave();
    });
    EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);
    return shown;
  }

  fake::Drive& drive = fake::AddUsbDrive();
};

TEST_F(UsbFileDialogTest, ListsFoldersAndProfilesAndStaysUntilTheExitIsConfirmed) {
  drive.files[u"\\OLD.CMO"] = Bytes(10, 1);
  drive.files[u"\\notes.txt"] = Bytes(3, 2);
  drive.files[u"\\PROFILES\\FAST.CMO"] = Bytes(20, 3);
  static std::vector<std::u16string> rows;
  static std::vector<std::u16string> inFolder;
  // Esc and "No" stay; Enter on the folder opens it, where Esc and "Yes" leave.
  Keys({KEY_ACTION::Escape, KEY_ACTION::Down, KEY_ACTION::Enter});
  WhenIdle([] {
    CCompositor::GetInstance().Flush();
    std::printf("The dialog: %s\n", fake::SaveScreen("frontend_usb_file_dialog").c_str());
    rows = UsbDialogFileRows();
    ASSERT_TRUE(UsbFileDialogRoot());
    EXPECT_EQ(UsbDialogPath(), u"fs0:\\");
    const auto folder = std::ranges::find_if(
        rows, [](const std::u16string& row) { return row.ends_with(u"PROFILES"); });
    ASSERT_NE(folder, rows.end());
    const auto folderRow = static_cast<size_t>(folder - rows.begin());
    // To the folder's row from the first, and into it.
    for (size_t row = 0; row < folderRow; ++row) QueueKey(KEY_ACTION::Down);
    QueueKey(KEY_ACTION::Enter);
    WhenIdle([] {
      inFolder = UsbDialogFileRows();
      EXPECT_EQ(UsbDialogPath(), u"fs0:\\PROFILES\\");
      Leave();
    });
  });
  EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);
  EXPECT_FALSE(UsbFileDialogRoot());

  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(std::ranges::count_if(rows, [](const auto& row) {
                return row.find(u"<DIR>") != std::u16string::npos && row.ends_with(u"PROFILES");
              }) == 1);
  EXPECT_TRUE(std::ranges::count_if(rows, [](const auto& row) {
                return row.find(u"\t10\tOLD.CMO") != std::u16string::npos;
              }) == 1);
  ASSERT_EQ(inFolder.size(), 2u);  // ".." and the profile.
  EXPECT_TRUE(inFolder[0].ends_with(u"..") || inFolder[1].ends_with(u".."));
}

// The facts beside the drives are those of the firmware that runs, as the board's settings give.
TEST_F(UsbFileDialogTest, ShowsTheRunningFirmwaresModelVersionAndDate) {
  const auto [model, version, date] = FactsOfTheDialog();
  EXPECT_TRUE(model.starts_with(OwnText(StringId::ModelLabel)));
  EXPECT_TRUE(model.ends_with(settings::kBoardModel)) << UnicodeToAscii(model);
  EXPECT_TRUE(version.ends_with(AsciiToUnicode(settings::kFirmwareVersion)))
      << UnicodeToAscii(version);
  EXPECT_EQ(date, OwnText(StringId::DateLabel) + AsciiToUnicode(settings::kFirmwareDate));
}

// After a capsule is flashed the ROM's facts file, not this build, tells what runs.
TEST_F(UsbFileDialogTest, ShowsTheVersionAndDateOfTheRomsFactsFile) {
  fake::InstallFactsVolume(
      fake::FactsTexts(UnicodeToAscii(settings::kBoardModel), "1305", "03/02/2027"));
  const auto [model, version, date] = FactsOfTheDialog();
  EXPECT_EQ(version, OwnText(StringId::VersionLabel) + u" 1305");
  EXPECT_EQ(date, OwnText(StringId::DateLabel) + u"03/02/2027");
}

// The board's switch that hides the header's picture, as setup read it at its start, takes it from
// the dialog as from the other pages; the band, the bar and the headings' icons stay.
TEST_F(UsbFileDialogTest, TheHeaderPictureIsShownUnlessTheBoardHidesIt) {
  static std::vector<UiNodeId> shown;
  for (const uint8_t hidden : {0, 1}) {
    gBoardItemControlFlags = hidden;
    shown.clear();
    WhenIdle([] {
      for (const UiNodeId id : {kHeaderBand, kHeaderPicture, kAccentBar, kFlashIcon, kHelpIcon}) {
        const UI_NODE* node = FindUiNodeById(*UsbFileDialogRoot(), id);
        if (node && node->element) shown.push_back(id);
      }
      Leave();
    });
    EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);
    if (hidden) {
      EXPECT_EQ(shown, (std::vector<UiNodeId>{kHeaderBand, kAccentBar, kFlashIcon, kHelpIcon}));
    } else {
      EXPECT_EQ(shown, (std::vector<UiNodeId>{kHeaderBand, kHeaderPicture, kAccentBar, kFlashIcon,
                                              kHelpIcon}));
    }
  }
}

TEST_F(UsbFileDialogTest, AFolderOfAThousandProfilesIsListedWholeAndAPulledDriveLoadsNothing) {
  constexpr size_t kProfiles = 1000;
  for (size_t i = 0; i < kProfiles; ++i) {
    drive.files[Format(u"\\P%04d.CMO", static_cast<unsigned>(i))] = Bytes(1, 0);
  }
  static size_t listed = 0;
  static fake::Drive* pulled = nullptr;
  pulled = &drive;
  // The last row, then the drive goes before Enter: no question, no load.
  Keys({KEY_ACTION::End});
  WhenIdle([] {
    listed = UsbDialogFileRows().size();
    fake::PullDrive(*pulled);
    QueueKey(KEY_ACTION::Enter);
    WhenIdle([] {
      EXPECT_EQ(gShownPage, UsbFileDialogRoot());
      Leave();
    });
  });
  const uint8_t before = Settings()[kWakeHour];
  EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);
  EXPECT_EQ(listed, kProfiles);
  EXPECT_EQ(Settings()[kWakeHour], before);
}

TEST_F(UsbFileDialogTest, TheRowsShowDateSizeAndName) {
  DIRECTORY_LISTING listing;
  listing.entries.push_back({u"SUB", true, 0, kFileTime});
  listing.entries.push_back({u"ABC.CMO", false, 1234, kFileTime});
  EXPECT_EQ(UsbFileListRows(listing),
            (std::vector<std::u16string>{u"12/29/2026 03:04\t<DIR>\tSUB",
                                         u"12/29/2026 03:04\t1234\tABC.CMO"}));

  // A long name keeps its start and its extension within the column, which ends at the list's.
  std::u16string name;
  for (int part = 0; part < 3; ++part) name += u"A profile whose name runs on past any column ";
  name += u".CMO";
  listing.entries.push_back({name, false, 1, kFileTime});
  const std::u16string row = UsbFileListRows(listing).back();
  const std::u16string shown = row.substr(row.rfind(u'\t') + 1);
  EXPECT_TRUE(shown.starts_with(u"A profile whose")) << UnicodeToAscii(shown);
  EXPECT_TRUE(shown.ends_with(u"column .CMO")) << UnicodeToAscii(shown);
  EXPECT_NE(shown.find(u"..."), std::u16string::npos);
  constexpr int kNameColumnWidth = 320;
  EXPECT_LE(TextMeasureWidth(shown, {.size = theme::kTextSize}), kNameColumnWidth);
}

TEST_F(UsbFileDialogTest, F2SavesAProfileCtrlF2TheTextAndEnterLoadsTheProfileBack) {
  Settings()[kWakeHour] = 7;
  drive.files[u"\\ABC.CMO"] = Bytes(5000, 0xEE);  // An older profile is replaced whole.
  // F2, "ABC", Enter, Ok; Ctrl+F2, "ABC", Enter, Ok.
  Key(SCAN_F2);
  Name(u"ABC");
  Keys({KEY_ACTION::Enter, KEY_ACTION::Enter});
  Key(SCAN_F2, 0, EFI_LEFT_CONTROL_PRESSED);
  Name(u"ABC");
  Keys({KEY_ACTION::Enter, KEY_ACTION::Enter});
  // F2 with an empty name saves nothing.
  Key(SCAN_F2);
  Keys({KEY_ACTION::Enter});
  WhenIdle([] {
    Settings()[kWakeHour] = 9;
    // Enter on the profile, "Yes", then Ok on "BIOS settings loaded successfully!".
    const auto& rows = UsbDialogFileRows();
    const auto profile = std::ranges::find_if(
        rows, [](const std::u16string& row) { return row.ends_with(u"ABC.CMO"); });
    ASSERT_NE(profile, rows.end());
    for (auto row = rows.begin(); row != profile; ++row) QueueKey(KEY_ACTION::Down);
    Keys({KEY_ACTION::Enter, KEY_ACTION::Enter});
    WhenIdle([] {
      CCompositor::GetInstance().Flush();
      std::printf("The notice: %s\n", fake::SaveScreen("frontend_usb_profile_loaded").c_str());
      QueueKey(KEY_ACTION::Enter);
      WhenIdle(Leave);
    });
  });
  EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);

  EXPECT_EQ(Settings()[kWakeHour], 7);
  ASSERT_TRUE(drive.files.contains(u"\\ABC.CMO"));
  EXPECT_EQ(drive.files.at(u"\\ABC.CMO").size(), 48 + Settings().size());
  ASSERT_TRUE(drive.files.contains(u"\\ABC_setting.txt"));
  const Bytes& text = drive.files.at(u"\\ABC_setting.txt");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text[0], 0xFF);
  EXPECT_EQ(text[1], 0xFE);
  EXPECT_EQ(drive.files.size(), 2u);
}

}  // namespace
}  // namespace qx
