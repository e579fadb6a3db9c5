// The updater's page on the in-memory firmware: its lists of drives, folders and firmware files,
// the roads from a chosen file to the flash with every box that the user sees on the way, the
// flash-update boot mode, and leaving. The flash drivers are fakes that the loader starts out of
// the image's driver section.
#include "update/pages/flash_page.h"

#include <deque>
#include <functional>

#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "runtime/format.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/storage.h"
#include "tests/host/update/image_builder.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/controls/value_bar.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/image_flash.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/console_control.h"
#include "uefi/firmware_volume.h"
#include "uefi/hob.h"
#include "update/internet/internet_flow.h"
#include "update/internet/network_pages.h"
#include "update/internet/update_variables.h"
#include "update/pages/flash_file_list.h"
#include "update/pages/flash_roads.h"

namespace qx {
namespace {

using namespace test;
using namespace flash_page;

constexpr uint64_t kTurnMicroseconds = 10000;
constexpr uint32_t kBlocksToWrite = 4;

// What the flash driver out of an image does; its section body names it.
// One that Vanishes takes its protocol away again once it has accepted the image.
enum class DRIVER : uint8_t { Accepts = 1, Refuses, FailsToWrite, FailsToStart, Vanishes };

struct FAKE_DRIVER {
  static inline uint32_t gBlocks = kBlocksToWrite;  // For the drivers loaded from now on.

  uint32_t options = 0;
  uint32_t remaining = gBlocks;
  char error[IMAGE_FLASH_ERROR_TEXT_SIZE] = "";
  IMAGE_FLASH_INFO info{.VersionMajor = "12",
                        .VersionMinor = "01",
                        .Date = "12/26/2026",
                        .Options = &options,
                        .RemainingBlocks = &remaining,
                        .Model = "NERIX B810Q-K R1.0",
                        .ErrorText = error};
  IMAGE_FLASH_PROTOCOL protocol{0, &info, Flash, Verify};
  DRIVER kind = DRIVER::Accepts;
  EFI_HANDLE handle = nullptr;
  // As the board's driver does, a Verify that accepts an image may describe it from then on.
  const char* acceptedMinor = nullptr;

  static inline FAKE_DRIVER* gLoaded = nullptr;
  static inline std::vector<uint32_t> gProgress;  // The bar's value at each progress call.
  static inline bool gWritten = false;
  static inline bool gScreens = false;  // Saves the screens of a flash, to look at.
  static inline std::function<void()> gAfterProgress;

  static void Save(const char* name) {
    CCompositor::GetInstance().Flush();
    std::printf("The screen: %s\n", fake::SaveScreen(name).c_str());
  }

  static uint32_t EFIAPI Verify(const void*, IMAGE_FLASH_PROGRESS, uint32_t,
                                IMAGE_FLASH_PROTOCOL* self) {
    FAKE_DRIVER* driver = gLoaded && &gLoaded->protocol == self ? gLoaded : nullptr;
    if (!driver || driver->kind == DRIVER::Refuses) return IMAGE_FLASH_REFUSED;
    if (driver->kind == DRIVER::Vanishes) UninstallProtocol(driver->handle, *self);
    if (driver->acceptedMinor) driver->info.VersionMinor = driver->acceptedMinor;
    return IMAGE_FLASH_OK;
  }
  static uint32_t EFIAPI Flash(const void*, IMAGE_FLASH_PROGRESS progress, uint32_t) {
    FAKE_DRIVER& driver = *gLoaded;
    while (driver.remaining > 0) {
      --driver.remaining;
      progress();
      UI_NODE* bar = FlashPageNode(kProgressBar);
      gProgress.push_back(static_cast<uint32_t>(bar->widget->GetValueData().Number()));
      if (gScreens && gProgress.size() == 2) Save("update_flash_progress");
      if (gAfterProgress) gAfterProgress();
    }
    if (driver.kind == DRIVER::FailsToWrite) {
      std::strcpy(driver.error, "Erase failed at block 3");
      return IMAGE_FLASH_WRITE_FAILED;
    }
    gWritten = true;
    return IMAGE_FLASH_OK;
  }
};

Bytes DriverImage(DRIVER kind) {
  const Bytes body{'M', 'Z', static_cast<uint8_t>(kind)};
  const Bytes file = test::File(IMAGE_FLASH_DRIVER_FILE, EFI_FV_FILETYPE_FREEFORM,
                                Sections({Section(EFI_SECTION_PE32, body)}));
  Bytes capsule(SIGNED_CAPSULE_IMAGE_OFFSET);
  Put(capsule, 0, SIGNED_CAPSULE_GUID);
  Append(capsule, Volume({file}));
  Put<uint32_t>(capsule, 24, static_cast<uint32_t>(capsule.size()));
  Put<uint16_t>(capsule, 28, static_cast<uint16_t>(SIGNED_CAPSULE_IMAGE_OFFSET));
  return capsule;
}

// Thrown at a box that is shown while the desktop holds input, which would wait for ever.
struct DeafBox {};

struct BOX {
  std::u16string title;
  std::u16string text;
  friend bool operator==(const BOX&, const BOX&) = default;
};

class FlashPageTest : public FrontEndTest {
 protected:
  FlashPageTest() {
    gOwnHiiHandle = fake::AddDriverStrings();
    RegisterPopupRoles();
    BuildMessageBoxLayout();
    backdrop_ = BuildBackdropPage();
    gCurrentPage = &backdrop_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    EXPECT_EQ(InstallProtocol(running_.protocol), EFI_SUCCESS);
    fake::Keyboard().whenIdle = AnswerBoxes;
    fake::gImageLoader = [this](const DevicePath&, ByteView source) -> Result<fake::ImageEntry> {
      const auto kind = static_cast<DRIVER>(source.back());
      return fake::ImageEntry([this, kind](EFI_HANDLE image) {
        if (kind == DRIVER::FailsToStart) return EFI_DEVICE_ERROR;
        loaded_.emplace_back().kind = kind;
        loaded_.back().handle = image;
        FAKE_DRIVER::gLoaded = &loaded_.back();
        return InstallProtocol(image, loaded_.back().protocol);
      });
    };
  }
  ~FlashPageTest() override {
    fake::Keyboard().whenIdle = nullptr;
    gCurrentPage = nullptr;
  }

  // Every box that waits for a key is noted and answered with the next reply, or Enter (Yes, Ok).
  static void AnswerBoxes() {
    fake::AdvanceTime(kTurnMicroseconds);
    UI_NODE* box = MessageBoxRoot();
    if (!box || gShownPage != box || !fake::Keyboard().waiting.empty()) return;
    if (CDesktop::GetInstance().IsInputHeld()) {
      ADD_FAILURE() << "a box is shown while input is held, and no key can ever answer it";
      throw DeafBox{};
    }
    const BOX seen{TextOf(*box, kBoxTitle), TextOf(*box, kBoxText)};
    // The box stays for a moment after its answer, while the button shows its press.
    if (!gBoxes.empty() && gBoxes.back() == seen) return;
    gBoxes.push_back(seen);
    if (FAKE_DRIVER::gScreens)
      FAKE_DRIVER::Save(FormatAscii("update_flash_box_%u", gBoxes.size()).c_str());
    std::vector<KEY_ACTION> keys{KEY_ACTION::Enter};
    if (!gReplies.empty()) {
      keys = gReplies.front();
      gReplies.pop_front();
    }
    for (const KEY_ACTION key : keys) QueueKey(key);
  }

  static std::u16string TextOf(const UI_NODE& box, UiNodeId id) {
    const UI_NODE* node = FindUiNodeById(box, id);
    return node && node->Binding() && node->Binding()->item
               ? HiiText(gOwnHiiHandle, node->Binding()->item->text)
               : u"";
  }

  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> titles;
    for (const BOX& box : gBoxes) titles.push_back(box.text);
    return titles;
  }

  static std::u16string Shown(UiNodeId id) { return TextOf(*FlashPageRoot(), id); }

  static void Enter() {
    gBoxes.clear();
    ASSERT_EQ(EnterFlashUpdater(), EFI_SUCCESS);
    ASSERT_TRUE(FlashPageRoot());
  }

  // The index of a name in the file list as it is shown.
  static int32_t RowOf(std::u16string_view name) {
    const auto& rows = gFlashUpdater.fileRows;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].ends_with(name)) return static_cast<int32_t>(i);
    }
    ADD_FAILURE() << "no row ends with the name";
    return -3;
  }

  static constexpr UiNodeId kBoxTitle = 4099;
  static constexpr UiNodeId kBoxText = 4100;
  static inline std::vector<BOX> gBoxes;
  static inline std::deque<std::vector<KEY_ACTION>> gReplies;
  static inline const std::vector<KEY_ACTION> kNo{KEY_ACTION::Tab, KEY_ACTION::Enter};

  UiNodeBlock backdrop_;
  FAKE_DRIVER running_;
  std::deque<FAKE_DRIVER> loaded_;
};

TEST_F(FlashPageTest, ListsFoldersAndFirmwareFilesAndWalksTheFolders) {
  fake::Drive& drive = fake::AddUsbDrive();
  drive.files[u"\\B810Q.CAP"] = DriverImage(DRIVER::Accepts);
  drive.files[u"\\older.cap"] = {1, 2, 3};
  drive.files[u"\\NOTES.TXT"] = {1};
  drive.files[u"\\RELEASES\\1202\\B810Q.CAP"] = {4, 5};
  Enter();
  EXPECT_EQ(Shown(kPathLine), u"File Path: fs0:\\");
  EXPECT_EQ(Shown(kRunningModel), u"Model: NERIX B810Q-K R1.0");
  EXPECT_EQ(Shown(kRunningVersion), u"Version: 1201");
  EXPECT_EQ(Shown(kRunningDate), u"Date: 12/26/2026");
  EXPECT_EQ(gFlashUpdater.driveRows, gFlashUpdater.drives.labels);

  // ".cap" and ".CAP" files and the folders, each with its date, its mark or size, and its name,
  // in columns that tabs line up.
  const std::u16string size = Format(u"%d", static_cast<uint32_t>(DriverImage({}).size()));
  EXPECT_EQ(gFlashUpdater.fileRows, (std::vector<std::u16string>{
                                        u"06/15/2024 12:00\t" + size + u"\tB810Q.CAP",
                                        u"06/15/2024 12:00\t<DIR>\tRELEASES",
                                        u"06/15/2024 12:00\t3\tolder.cap",
                                    }));

  const struct {
    const char* step;
    std::u16string_view row;
    std::u16string path;
  } steps[] = {
      {"into a folder", u"RELEASES", u"fs0:\\RELEASES\\"},
      {"deeper", u"1202", u"fs0:\\RELEASES\\1202\\"},
      {"up", u"..", u"fs0:\\RELEASES\\"},
      {"up to the root", u"..", u"fs0:\\"},
  };
  // By keys, as a user goes: Enter on the drive, then down to each row and Enter.
  Press(KEY_ACTION::Enter);
  for (const auto& step : steps) {
    for (int32_t row = RowOf(step.row); row > 0; --row) Press(KEY_ACTION::Down);
    Press(KEY_ACTION::Enter);
    EXPECT_EQ(gFlashUpdater.path, step.path) << step.step;
    EXPECT_EQ(Shown(kPathLine), u"File Path: " + step.path) << step.step;
    const auto* list = static_cast<CListBox*>(FlashPageNode(kFileList)->widget);
    EXPECT_EQ(list->GetRowCount(), static_cast<int>(gFlashUpdater.fileRows.size())) << step.step;
  }
  EXPECT_TRUE(gBoxes.empty());
  CCompositor::GetInstance().Flush();
  std::printf("The page: %s\n", fake::SaveScreen("update_flash_page").c_str());
}

TEST_F(FlashPageTest, RowsBeyondTheListingAndPathsTooLongDoNothing) {
  fake::Drive& drive = fake::AddUsbDrive();
  // A folder whose name would carry the path past its buffer.
  const std::u16string longName(kFlashPathCapacity - 6, u'D');
  drive.files[u"\\" + longName + u"\\X.CAP"] = {1};
  for (int i = 0; i < 300; ++i) drive.files[Format(u"\\F%03d.CAP", i)] = {1};
  Enter();
  ASSERT_EQ(gFlashUpdater.fileRows.size(), 301u);
  for (const int32_t row : {RowOf(longName), 301, 100000}) {
    EXPECT_EQ(FlashFileSelectedCallback(row), EFI_SUCCESS);
    EXPECT_EQ(gFlashUpdater.path, u"fs0:\\");
  }
  // Row 256 is that row, not row 0, and asks about its own file.
  gReplies = {kNo};
  EXPECT_EQ(FlashFileSelectedCallback(256), EFI_SUCCESS);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Do you want to read this file?"});
  EXPECT_TRUE(gFlashUpdater.fileRows[256].ends_with(u"F255.CAP"));
  EXPECT_TRUE(loaded_.empty());
}

TEST_F(FlashPageTest, EveryRefusalIsToldAndLeavesTheRunningDriverOrWritesNothing) {
  fake::Drive& drive = fake::AddUsbDrive();
  drive.files[u"\\JUNK.CAP"] = Bytes(64, 0x5A);
  drive.files[u"\\REFUSED.CAP"] = DriverImage(DRIVER::Refuses);
  drive.files[u"\\NOSTART.CAP"] = DriverImage(DRIVER::FailsToStart);
  drive.files[u"\\FAILS.CAP"] = DriverImage(DRIVER::FailsToWrite);
  drive.files[u"\\GONE.CAP"] = DriverImage(DRIVER::Vanishes);
  drive.files[u"\\EMPTY.CAP"] = {};
  drive.files[u"\\GOOD.CAP"] = DriverImage(DRIVER::Accepts);
  Enter();
  const std::u16string read = u"Do you want to read this file?";
  const std::u16string really = u"Do you really want to update BIOS?";
  const struct {
    std::u16string_view file;
    std::vector<std::vector<KEY_ACTION>> replies;
    std::vector<std::u16string> texts;
    EFI_STATUS status = EFI_SUCCESS;
    bool runningStays = true;
  } cases[] = {
      {u"GOOD.CAP", {kNo}, {read}},
      {u"JUNK.CAP", {}, {read, u"Selected file is not a UEFI BIOS!"}},
      {u"NOSTART.CAP", {}, {read, u"Selected file is not a UEFI BIOS!"}},
      {u"EMPTY.CAP", {}, {read, u"Reading failed!"}, EFI_LOAD_ERROR},
      {u"REFUSED.CAP", {}, {read, u"Selected file is not a proper BIOS!"}, EFI_SUCCESS, false},
      {u"GOOD.CAP",
       {{KEY_ACTION::Enter}, kNo},
       {read, u"BIOS information:\n  Model: NERIX B810Q-K R1.0\n  Ver. 1201\n  Date: 12/26/2026"},
       EFI_SUCCESS,
       false},
      {u"GONE.CAP",
       {},
       {read, u"BIOS information:\n  Model: NERIX B810Q-K R1.0\n  Ver. 1201\n  Date: 12/26/2026",
        u"Updating failed!"},
       EFI_SUCCESS,
       false},
      {u"FAILS.CAP",
       {},
       {read, u"BIOS information:\n  Model: NERIX B810Q-K R1.0\n  Ver. 1201\n  Date: 12/26/2026",
        u"Erase failed at block 3"},
       EFI_SUCCESS,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file.begin(), c.file.end()));
    gBoxes.clear();
    gReplies.assign(c.replies.begin(), c.replies.end());
    FAKE_DRIVER::gProgress.clear();
    EXPECT_EQ(FlashFileSelectedCallback(RowOf(c.file)), c.status);
    EXPECT_EQ(Texts(), c.texts);
    if (c.runningStays) {
      EXPECT_EQ(LocateProtocol<IMAGE_FLASH_PROTOCOL>(), &running_.protocol);
    }
    EXPECT_FALSE(FAKE_DRIVER::gWritten);
    EXPECT_EQ(gShownPage, FlashPageRoot());
  }
  // The failed write showed its progress, and its box had the driver's title.
  EXPECT_EQ(FAKE_DRIVER::gProgress, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(gBoxes.back().title, u"BIOS update failed!");
  EXPECT_EQ(gBoxes[1].title, really);
  EXPECT_EQ(Shown(kImageVersion), u"Version: 1201");
  // The help is back, and the keys move in the lists again.
  EXPECT_TRUE(FlashPageNode(kHelpKeys)->widget);
  EXPECT_FALSE(FlashPageNode(kProgressBar)->element->IsVisible());
}

// The engine's copy of "Setup", in which a security chip was found.
SETUP_DATA gCachedSetup{};

EFI_STATUS EFIAPI FindCachedSetup(const char16_t*, const EFI_GUID*, void** buffer, size_t* size) {
  *buffer = &gCachedSetup;
  *size = sizeof gCachedSetup;
  return EFI_SUCCESS;
}

TEST_F(FlashPageTest, ADriveEncryptionNoticeComesFirstWhenASecurityChipIsThere) {
  BOARD_SETUP_PROTOCOL setup{.FindCachedVariable = FindCachedSetup};
  ASSERT_EQ(InstallProtocol(setup), EFI_SUCCESS);
  SETUP_DATA stored{};
  stored.securityDevice.supported = 1;
  fake::Plant({SETUP_DATA::kName, SETUP_DATA::kGuid}, BytesOf(stored));
  fake::AddUsbDrive().files[u"\\GOOD.CAP"] = DriverImage(DRIVER::Accepts);
  Enter();
  const std::u16string notice =
      u"Please back up your Bitlocker recovery key and suspend Bitlocker encryption in the "
      u"operating system before updating your BIOS.";
  const struct {
    const char* what;
    uint8_t notFound;
    std::vector<std::vector<KEY_ACTION>> replies;
    std::vector<std::u16string> texts;
  } cases[] = {
      {"declined", 0, {kNo}, {notice}},
      {"accepted", 0, {{KEY_ACTION::Enter}, kNo}, {notice, u"Do you want to read this file?"}},
      {"no chip", 1, {kNo}, {u"Do you want to read this file?"}},
  };
  for (const auto& c : cases) {
    gCachedSetup.securityDevice.notFound = c.notFound;
    gBoxes.clear();
    gReplies.assign(c.replies.begin(), c.replies.end());
    EXPECT_EQ(FlashFileSelectedCallback(RowOf(u"GOOD.CAP")), EFI_SUCCESS) << c.what;
    EXPECT_EQ(Texts(), c.texts) << c.what;
    EXPECT_EQ(gBoxes.front().title, c.notFound ? u"QxFlash" : u"Important Notice!!!") << c.what;
  }
  EXPECT_TRUE(loaded_.empty());
}

TEST_F(FlashPageTest, LeavingInTheRecoveryBootModeResets) {
  EFI_HOB_HANDOFF_INFO_TABLE handoff{};
  handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof handoff};
  handoff.BootMode = BOOT_IN_RECOVERY_MODE;
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &handoff);
  Enter();
  EXPECT_TRUE(gBoxes.empty());
  try {
    LeaveFlashUpdater();
    ADD_FAILURE() << "no reset";
  } catch (const fake::Reset& reset) {
    EXPECT_EQ(reset.type, EfiResetCold);
  }
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Do you want to leave QX Flash 3?"});
}

TEST_F(FlashPageTest, TheBoardChoosesTheHeaderPictureAndTheInternetRoad) {
  static int popups = 0;
  gPageServices.openUpdateMethodPopup = [] { ++popups; };
  EFI_HOB_HANDOFF_INFO_TABLE handoff{};
  handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof handoff};
  const struct {
    const char* what;
    uint8_t hideHeader, internet;
    EFI_BOOT_MODE mode;
    bool header, button;
    int popups;
  } cases[] = {
      {"nothing offered", 0, 0, BOOT_WITH_FULL_CONFIGURATION, true, false, 0},
      {"the internet", 0, 1, BOOT_WITH_FULL_CONFIGURATION, true, true, 1},
      {"the internet in recovery", 1, 1, BOOT_IN_RECOVERY_MODE, false, true, 0},
  };
  for (const auto& c : cases) {
    BOARD_ITEM_CONTROL items{};
    items.hideHeaderLogo = c.hideHeader;
    items.internetUpdate = c.internet;
    fake::Plant({BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid}, BytesOf(items));
    handoff.BootMode = c.mode;
    gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &handoff);
    popups = 0;
    Enter();
    EXPECT_EQ(FlashPageNode(kHeaderImage) != nullptr, c.header) << c.what;
    EXPECT_EQ(FlashPageNode(kInternetButton) != nullptr, c.button) << c.what;
    if (c.button) {
      EXPECT_EQ(Shown(kInternetButton), u"Internet (Offline)") << c.what;
    }
    EXPECT_EQ(popups, c.popups) << c.what;
    if (c.popups) FAKE_DRIVER::Save("update_flash_page_internet");
  }
  gPageServices.openUpdateMethodPopup = nullptr;
}

// A link left up by an earlier visit takes the button straight to the version check; the button
// says so when the page is entered again.
TEST_F(FlashPageTest, TheInternetButtonIsOnlineWhileALinkIsUpFromAnEarlierVisit) {
  BOARD_ITEM_CONTROL items{};
  items.internetUpdate = 1;
  fake::Plant({BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid}, BytesOf(items));
  gPageServices.openUpdateMethodPopup = [] {};
  for (const bool linkUp : {true, false}) {
    gInternetFlow.networkConnected = linkUp;
    Enter();
    EXPECT_EQ(Shown(kInternetButton), linkUp ? u"Internet (Online)" : u"Internet (Offline)");
  }
  gInternetFlow.networkConnected = false;
  gPageServices.openUpdateMethodPopup = nullptr;
}

TEST_F(FlashPageTest, ADownloadedImageNeedsTheRunningFirmwaresVerdictFirst) {
  Enter();
  const Bytes image = DriverImage(DRIVER::Accepts);
  // The running driver refuses: the image's own driver is never started.
  OfferAndFlashImage(image, IMAGE_SOURCE::Download);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Selected file is not a proper BIOS!"});
  EXPECT_TRUE(loaded_.empty());

  FAKE_DRIVER::gLoaded = &running_;
  gBoxes.clear();
  gReplies = {kNo};
  OfferAndFlashImage(image, IMAGE_SOURCE::Download);
  ASSERT_EQ(loaded_.size(), 1u);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Download successfully!\nBIOS information:\n  "
                                                 u"Model: NERIX B810Q-K R1.0\n  Ver. 1201\n  "
                                                 u"Date: 12/26/2026"});
  EXPECT_FALSE(FAKE_DRIVER::gWritten);
}

TEST_F(FlashPageTest, TheRunningFirmwareIsShownAsItWasBeforeAnyDownloadWasJudged) {
  running_.acceptedMinor = "02";
  const struct {
    const char* what;
    DRIVER image;
    std::vector<std::vector<KEY_ACTION>> replies;
  } cases[] = {
      {"refused with No", DRIVER::Accepts, {kNo}},
      {"a failed write", DRIVER::FailsToWrite, {}},
  };
  for (const auto& c : cases) {
    Enter();
    running_.info.VersionMinor = "01";
    FAKE_DRIVER::gLoaded = &running_;
    gReplies.assign(c.replies.begin(), c.replies.end());
    OfferAndFlashImage(DriverImage(c.image), IMAGE_SOURCE::Download);
    ASSERT_STREQ(running_.info.VersionMinor, "02") << c.what;
    EXPECT_FALSE(FAKE_DRIVER::gWritten) << c.what;
    // Entered again in the same boot, the page still names the ROM's own version.
    Enter();
    EXPECT_EQ(Shown(kRunningVersion), u"Version: 1201") << c.what;
  }
}

class GoodFlash : public FlashPageTest {
 protected:
  // Yes twice; then the success box is answered, or left alone until the timer resets.
  void FlashAndWaitForTheReset(bool answered) {
    fake::Drive& drive = fake::AddUsbDrive();
    drive.files[u"\\GOOD.CAP"] = DriverImage(DRIVER::Accepts);
    Enter();
    if (!answered) {
      fake::Keyboard().whenIdle = [] {
        AnswerBoxes();
        if (gBoxes.size() == 3) fake::Keyboard().waiting.clear();
      };
    }
    const uint64_t start = fake::MicrosecondsSincePowerOn();
    try {
      FlashFileSelectedCallback(RowOf(u"GOOD.CAP"));
      ADD_FAILURE() << "no reset";
    } catch (const fake::Reset& reset) {
      EXPECT_EQ(reset.type, EfiResetCold);
    }
    took_ = fake::MicrosecondsSincePowerOn() - start;
    EXPECT_TRUE(FAKE_DRIVER::gWritten);
    EXPECT_EQ(FAKE_DRIVER::gProgress, (std::vector<uint32_t>{1, 2, 3, 4}));
    ASSERT_EQ(gBoxes.size(), 3u);
    EXPECT_EQ(gBoxes[2].text, u"Update successfully! System will be reset!");
    EXPECT_EQ(Shown(kPathLine), u"File Path: fs0:\\NERIX B810Q-K R1.0-TELV-1201.CAP");
  }

  uint64_t took_ = 0;
};

TEST_F(GoodFlash, ResetsWhenTheBoxIsClosed) {
  FAKE_DRIVER::gScreens = true;
  FlashAndWaitForTheReset(true);
  EXPECT_LT(took_, 5'000'000u);
}

TEST_F(GoodFlash, ResetsFiveSecondsLaterWhenTheBoxIsLeftAlone) {
  FlashAndWaitForTheReset(false);
  EXPECT_GE(took_, 5'000'000u);
}

// What a user does to the page while a flash writes, from the third of its twelve progress calls
// on, or from the moment that the flash is confirmed: a click, or a key. None of it may reach the
// page: no box opens, no second file is read, nothing resets, and the write runs to its end.
struct MEDDLING {
  const char* name;
  UiNodeId clicked = 0;  // The file list stands for its row of GOOD.CAP, clicked twice.
  KEY_ACTION key = KEY_ACTION::None;
  EFI_BOOT_MODE mode = BOOT_WITH_FULL_CONFIGURATION;
  bool internet = false;      // The board offers the internet road, with the network stack off.
  bool behindTheYes = false;  // The key is typed right behind the Enter that confirms the flash.
};

constexpr MEDDLING kMeddlings[] = {
    {.name = "ExitAsksNothing", .clicked = kExit},
    {.name = "ExitInRecoveryDoesNotReset", .clicked = kExit, .mode = BOOT_IN_RECOVERY_MODE},
    {.name = "InternetWithTheStackOffDoesNotReset", .clicked = kInternetButton, .internet = true},
    {.name = "ADoubleClickOnAFileReadsNothing", .clicked = kFileList},
    {.name = "EscapeAsksNothing", .key = KEY_ACTION::Escape},
    {.name = "EscapeBehindTheYesDoesNotReset",
     .key = KEY_ACTION::Escape,
     .mode = BOOT_IN_RECOVERY_MODE,
     .behindTheYes = true},
};

class MeddlingDuringAFlash : public FlashPageTest, public testing::WithParamInterface<MEDDLING> {
 protected:
  static constexpr uint32_t kSteps = 12;
  static constexpr size_t kFirstMeddledStep = 3;

  MeddlingDuringAFlash() { FAKE_DRIVER::gBlocks = kSteps; }

  void SetUpBoard(const MEDDLING& meddling) {
    handoff_.Header = {EFI_HOB_TYPE_HANDOFF, sizeof handoff_};
    handoff_.BootMode = meddling.mode;
    gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &handoff_);
    if (!meddling.internet) return;
    BOARD_ITEM_CONTROL items{};
    items.internetUpdate = 1;
    fake::Plant({BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid}, BytesOf(items));
    fake::Plant(kNetworkStackVariable, BytesOf(NETWORK_STACK_SETTINGS{}));
    fake::Plant(kSetupVariable, BytesOf(SETUP_DATA{}));
    RegisterInternetPages();
    gPageServices.runInternetUpdate = RunInternetUpdate;
  }

  void Meddle(const MEDDLING& meddling) {
    if (meddling.key != KEY_ACTION::None) QueueKey(meddling.key);
    if (!meddling.clicked) return;
    UI_NODE* node = FlashPageNode(meddling.clicked);
    ASSERT_TRUE(node && node->element);
    const CViewElement* target = node->element;
    int clicks = 1;
    if (meddling.clicked == kFileList) {
      target = static_cast<CListBox*>(node->widget)->GetRow(RowOf(u"GOOD.CAP"))->GetElement();
      clicks = 2;
    }
    for (; clicks > 0; --clicks) {
      QueuePointer(CentreOf(target));
      QueuePointer(CentreOf(target), PointerState::Left);
      QueuePointer(CentreOf(target));
    }
  }

  EFI_HOB_HANDOFF_INFO_TABLE handoff_{};
};

TEST_P(MeddlingDuringAFlash, ReachesNothingAndTheWriteRunsToItsEnd) {
  const MEDDLING& meddling = GetParam();
  SetUpBoard(meddling);
  fake::AddUsbDrive().files[u"\\GOOD.CAP"] = DriverImage(DRIVER::Accepts);
  Enter();
  if (meddling.behindTheYes) {
    gReplies = {{KEY_ACTION::Enter}, {KEY_ACTION::Enter, meddling.key}};
  } else {
    FAKE_DRIVER::gAfterProgress = [&] {
      if (FAKE_DRIVER::gProgress.size() == kFirstMeddledStep) Meddle(meddling);
    };
  }
  bool reset = false;
  try {
    FlashFileSelectedCallback(RowOf(u"GOOD.CAP"));
  } catch (const fake::Reset&) {
    reset = true;
  }
  FAKE_DRIVER::gAfterProgress = nullptr;
  EXPECT_TRUE(reset);
  EXPECT_EQ(FAKE_DRIVER::gProgress.size(), kSteps);
  EXPECT_TRUE(FAKE_DRIVER::gWritten);
  EXPECT_EQ(loaded_.size(), 1u);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{
                         u"Do you want to read this file?",
                         u"BIOS information:\n  Model: NERIX B810Q-K R1.0\n  Ver. 1201\n  Date: "
                         u"12/26/2026",
                         u"Update successfully! System will be reset!"}));
}

INSTANTIATE_TEST_SUITE_P(Probes, MeddlingDuringAFlash, testing::ValuesIn(kMeddlings),
                         [](const auto& info) { return std::string(info.param.name); });

struct BOOT_MODE_HOBS {
  EFI_HOB_HANDOFF_INFO_TABLE handoff;
  EFI_HOB_UEFI_CAPSULE capsule;
  EFI_HOB_GENERIC_HEADER end;
};

TEST_F(FlashPageTest, TheFlashUpdateBootModeFlashesThePendingCapsuleUnasked) {
  const Bytes image = DriverImage(DRIVER::Accepts);
  BOOT_MODE_HOBS hobs{};
  hobs.handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof hobs.handoff};
  hobs.handoff.BootMode = BOOT_ON_FLASH_UPDATE;
  hobs.capsule = {{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof hobs.capsule},
                  reinterpret_cast<uintptr_t>(image.data()),
                  image.size()};
  hobs.end = {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof hobs.end};
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &hobs);
  // Without a capsule, and without a drive, the page tells so and stays.
  hobs.capsule.Header.HobType = EFI_HOB_TYPE_GUID_EXTENSION;
  Enter();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Update failed!"});
  EXPECT_EQ(gShownPage, FlashPageRoot());
  EXPECT_FALSE(FAKE_DRIVER::gWritten);

  // A capsule whose write fails: the page takes its progress away again and gives the help back.
  hobs.capsule.Header.HobType = EFI_HOB_TYPE_UEFI_CAPSULE;
  const Bytes failing = DriverImage(DRIVER::FailsToWrite);
  hobs.capsule.BaseAddress = reinterpret_cast<uintptr_t>(failing.data());
  hobs.capsule.Length = failing.size();
  Enter();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Update failed!"});
  EXPECT_FALSE(FlashPageNode(kProgressBar)->element->IsVisible());
  EXPECT_EQ(Shown(kStatus), u" ");
  EXPECT_TRUE(FlashPageNode(kHelpKeys)->widget);
  EXPECT_FALSE(FAKE_DRIVER::gWritten);

  hobs.capsule.BaseAddress = reinterpret_cast<uintptr_t>(image.data());
  hobs.capsule.Length = image.size();
  try {
    Enter();
    ADD_FAILURE() << "no reset";
  } catch (const fake::Reset&) {
  }
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Update successfully! System will be reset!"});
  EXPECT_TRUE(FAKE_DRIVER::gWritten);
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, nullptr);
}

TEST_F(FlashPageTest, LeavingAsksAndGivesTheScreenBackAndEntryClearsTheRequest) {
  fake::Plant(kEnterQxUpdateVariable, BytesOf(uint8_t{1}));
  fake::AddUsbDrive();
  UI_NODE* before = gCurrentPage;
  Enter();
  EXPECT_EQ(fake::Stored(kEnterQxUpdateVariable), Bytes{0});
  // Entered again over itself, it still gives the screen back to the page before it.
  Enter();
  gReplies = {kNo};
  LeaveFlashUpdater();
  EXPECT_EQ(gShownPage, FlashPageRoot());
  // Esc on the focused drive list asks too.
  gReplies = {{KEY_ACTION::Enter}};
  gBoxes.clear();
  Press(KEY_ACTION::Escape);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Do you want to leave QX Flash 3?"});
  EXPECT_EQ(gShownPage, before);
  EXPECT_EQ(gCurrentPage, before);
}

}  // namespace
}  // namespace qx
