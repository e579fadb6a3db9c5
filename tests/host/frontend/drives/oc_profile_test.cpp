// Profiles and the settings text on a USB drive, with the reference board's profile module on
// the other side of the board-services protocol.

#include "frontend/drives/oc_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board/oc_profile/profile_file.h"
#include "board/oc_profile/profile_identity.h"
#include "board/oc_profile/profile_launch.h"
#include "core/platform/board_setup.h"
#include "core/post/front_end.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "frontend/drives/settings_text.h"
#include "tests/host/frontend/drives/notice_printing.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

// Month and day have two digits while hour, minute and second have one, so the expected
// "2026/12/29 03:04:05" shows that short fields are padded with a zero.
constexpr EFI_TIME kTime{.Year = 2026, .Month = 12, .Day = 29, .Hour = 3, .Minute = 4, .Second = 5};
// Byte offset of the one setting that the tests change. In a profile file the same byte lies at 48
// + kWakeHour, because the settings follow a 48-byte header unchanged.
constexpr size_t kWakeHour = offsetof(SETUP_DATA, wakeHour);

// The member initializers plug in the USB drive while the fixture is constructed, so it is already
// there when SetUp fills the drive table. GoogleTest makes a new fixture for each test, and with
// it a new table.
class OcProfiles : public fake::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    fake::OpenSettings();
    ASSERT_EQ(InstallBoardSetupProtocol(), EFI_SUCCESS);  // As when setup opens.
    ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);
  }

  // The cache's own bytes of the board's settings.
  static ByteSpan Settings() {
    // The returned span points into the cache and is no copy: a write through it changes the
    // setting that the next save reads, and a load shows up in it.
    void* buffer = nullptr;
    size_t size = 0;
    LocateProtocol<BOARD_SETUP_PROTOCOL>()->FindCachedVariable(SETUP_DATA::kName,
                                                               &SETUP_DATA::kGuid, &buffer, &size);
    return {static_cast<uint8_t*>(buffer), size};
  }

  static NOTICE Told(StringId text) { return {StringId::OcProfileTitle, OwnText(text)}; }
  static NOTICE Saved(const char16_t* path) {
    return {StringId::ProfileSaved, OwnText(StringId::ProfileSavedAs, path)};
  }
  // The notice for a file that could not be created at all. It has a title of its own, unlike the
  // failures that Told describes.
  static NOTICE CannotCreate() {
    return {StringId::OcProfileShortTitle, OwnText(StringId::DriveNotSupported)};
  }

  // The name comes without a folder or extension; saving adds ".CMO", so "ABC" in "fs0:\" becomes
  // "fs0:\ABC.CMO", the path that Load reads.
  NOTICE Save(const char16_t* name = u"ABC") {
    return SaveOcProfile(table, u"fs0:\\", name, OcProfileCallback);
  }
  NOTICE Load() { return LoadOcProfile(table, u"fs0:\\ABC.CMO", OcProfileCallback); }

  fake::Drive& drive = fake::AddUsbDrive();
  DRIVE_TABLE table;
};

TEST_F(OcProfiles, ASavedProfileBringsChangedSettingsBack) {
  Settings()[kWakeHour] = 7;
  drive.files[u"\\ABC.CMO"] = Bytes(5000, 0xEE);  // An older, longer profile is replaced whole.
  EXPECT_EQ(Save(), Saved(u"fs0:\\ABC.CMO"));
  const Bytes saved = drive.files.at(u"\\ABC.CMO");
  // Had the new bytes only been written over the start of the old file, its size would still be
  // 5000.
  EXPECT_EQ(saved.size(), 48 + Settings().size());
  EXPECT_EQ(drive.files.size(), 1u);

  // A value other than the saved 7, so that the 7 found after loading can only have come from the
  // file.
  Settings()[kWakeHour] = 9;
  EXPECT_EQ(Load(), Told(StringId::ProfileLoaded));
  EXPECT_EQ(Settings()[kWakeHour], 7);
}

TEST_F(OcProfiles, EachFaultOfAProfileHasItsMessageAndKeepsTheSettings) {
  Settings()[kWakeHour] = 7;
  ASSERT_EQ(Save(), Saved(u"fs0:\\ABC.CMO"));
  const Bytes good = drive.files.at(u"\\ABC.CMO");
  // A view into good, past its header. The cases below wrap these same settings in headers of
  // their own.
  const ByteView settings(ByteView(good).subspan(48));
  const OC_PROFILE_IDENTITY identity = CurrentProfileIdentity();
  const EFI_GUID otherBoard = "0F4D2B6A-93C1-4E7D-8A25-61B3C9D0E478"_guid;
  // Flips a single bit in a copy and leaves good as it was. The wake hour 7, for example, becomes
  // 0x47, with the checksums in the header still those of the 7.
  const auto damaged = [&](size_t offset) {
    Bytes file = good;
    file[offset] ^= 0x40;
    return file;
  };
  // Files with flipped bits or a wrong length count as damaged, even one cut to 20 bytes, less
  // than a header. The files from BuildOcProfile are well formed around a wrong board, processor
  // family or settings size, so they get past the damage checks to messages of their own. An empty
  // file is told like a missing one.
  const struct {
    const char* what;
    std::optional<Bytes> file;  // None: no file at all.
    NOTICE notice;
  } cases[] = {
      {"a changed setting", damaged(48 + kWakeHour), Told(StringId::ProfileDamaged)},
      {"a changed header", damaged(12), Told(StringId::ProfileDamaged)},
      {"a changed signature", damaged(0), Told(StringId::ProfileDamaged)},
      {"cut off", Bytes(good.begin(), good.end() - 1), Told(StringId::ProfileDamaged)},
      {"too long",
       [&] {
         Bytes file = good;
         file.push_back(0);
         return file;
       }(),
       Told(StringId::ProfileDamaged)},
      {"a header alone", Bytes(good.begin(), good.begin() + 20), Told(StringId::ProfileDamaged)},
      {"a reserved field that is not zero, under a matching header checksum",
       [&] {
         constexpr size_t kReserved = 44;
         constexpr size_t kHeaderCrc = 40;
         Bytes file = good;
         file[kReserved] = 1;
         // The header checksum is taken with its own field set to zero, and after the reserved
         // byte was changed. The result then matches, which leaves the reserved field as the only
         // reason to refuse the file.
         std::fill_n(file.begin() + kHeaderCrc, sizeof(uint32_t), 0);
         const uint32_t crc = Crc32(ByteView(file).first(48));
         std::memcpy(file.data() + kHeaderCrc, &crc, sizeof crc);
         return file;
       }(),
       Told(StringId::ProfileDamaged)},
      {"another board", BuildOcProfile({otherBoard, identity.cpuFamily}, settings),
       Told(StringId::ProfileOtherPlatform)},
      {"another processor family",
       BuildOcProfile({identity.board, identity.cpuFamily + 0x100}, settings),
       Told(StringId::ProfileOtherCpuFamily)},
      {"other settings", BuildOcProfile(identity, settings.first(10)),
       Told(StringId::ProfileLoadFailed)},
      {"empty", Bytes{}, Told(StringId::ProfileReadFailed)},
      {"missing", std::nullopt, Told(StringId::ProfileReadFailed)},
  };
  for (const auto& test : cases) {
    // The files hold 7 or a variation of it, so a load that copied the setting before it refused
    // the file would disturb this 9.
    Settings()[kWakeHour] = 9;
    // The file of the previous case has to go, or the "missing" case would find it.
    drive.files.erase(u"\\ABC.CMO");
    if (test.file) drive.files[u"\\ABC.CMO"] = *test.file;
    EXPECT_EQ(Load(), test.notice) << test.what;
    EXPECT_EQ(Settings()[kWakeHour], 9) << test.what;
  }
}

TEST_F(OcProfiles, AFailedSaveKeepsTheOlderFile) {
  const Bytes older(100, 0xEE);
  // What the module answers when it is asked for the bytes.
  enum class Module : uint8_t { Gives, Fails, GivesNoData, GivesNoBytes };
  // Static, because a lambda that becomes a plain function pointer cannot capture a local
  // variable. Its value lasts from case to case, so the loop sets it back each time.
  static Module module;
  const BOARD_FILE_CALLBACK sometimesEmpty = [](void* request) EFIAPI {
    auto& file = *static_cast<BOARD_FILE_REQUEST*>(request);
    // Gives leaves the switch and lets the real callback answer; the other values return early
    // with a faulty answer.
    switch (module) {
      case Module::Gives: break;
      case Module::Fails: return EFI_OUT_OF_RESOURCES;
      // Claims 100 bytes but leaves Data as the caller set it, so success and a size alone must
      // not be taken for data.
      case Module::GivesNoData: file.Size = 100; return EFI_SUCCESS;
      case Module::GivesNoBytes:
        // The opposite fault: a real buffer with a size of 0. Release gives up ownership, so the
        // buffer passes to the side that made the request.
        file.Data = Buffer::Allocate(1).Release();
        file.Size = 0;
        return EFI_SUCCESS;
    }
    return OcProfileCallback(request);
  };
  // The notice depends on how far the save gets. A read-only or pulled drive stops it at creating
  // the file, while missing bytes or too little room give the general failure.
  const struct {
    const char* what;
    void (*damage)(fake::Drive& drive);
    const char16_t* name;
    NOTICE notice;
  } cases[] = {
      {"no bytes", [](fake::Drive&) { module = Module::Fails; }, u"ABC",
       Told(StringId::ProfileSaveFailed)},
      {"success without data", [](fake::Drive&) { module = Module::GivesNoData; }, u"ABC",
       Told(StringId::ProfileSaveFailed)},
      {"success with a size of 0", [](fake::Drive&) { module = Module::GivesNoBytes; }, u"ABC",
       Told(StringId::ProfileSaveFailed)},
      {"a full drive", [](fake::Drive& drive) { drive.capacity = 200; }, u"ABC",
       Told(StringId::ProfileSaveFailed)},
      {"a read-only drive", [](fake::Drive& drive) { drive.media.ReadOnly = true; }, u"ABC",
       CannotCreate()},
      {"a pulled drive", [](fake::Drive& drive) { fake::PullDrive(drive); }, u"ABC",
       CannotCreate()},
  };
  for (const auto& test : cases) {
    // Each case gets a new drive and the earlier ones stay plugged in, so the newest is the last
    // name in the table.
    fake::Drive& usb = fake::AddUsbDrive();
    ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);
    const std::u16string directory = table.usbNames.back();
    usb.files[u"\\ABC.CMO"] = older;
    // The damage comes after the table was refreshed, so the save meets a drive that was good when
    // it was listed.
    module = Module::Gives;
    test.damage(usb);
    EXPECT_EQ(SaveOcProfile(table, directory, test.name, sometimesEmpty), test.notice) << test.what;
    usb.media.MediaPresent = true;
    // Comparing the whole map also catches a temporary file left behind, not just a change to the
    // older profile.
    EXPECT_EQ(usb.files, (std::map<std::u16string, Bytes>{{u"\\ABC.CMO", older}})) << test.what;
    EXPECT_EQ(usb.openFiles, 0u) << test.what;
  }
}

TEST_F(OcProfiles, ThePathNeverOutgrowsTheDialogs) {
  // "fs0:\" and both folders fill 347 of the 349 characters; no name of the inner folder fits.
  const std::u16string outer(200, u'o');
  // The count is 5 for "fs0:\", 200 + 1 for the outer folder and 140 + 1 for the inner one, 347 in
  // all. Even "x.CMO" would make it 352.
  const std::u16string inner(140, u'i');
  drive.files[u"\\" + outer + u"\\" + inner + u"\\x.CMO"] = {1};
  drive.files[u"\\SUB\\A.CMO"] = {1};
  drive.files[u"\\SUB\\note.txt"] = {1};

  const auto root = ListProfileDirectory(table, u"fs0:\\");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->entries.size(), 2u);
  // The test does not rely on the order of the two folders in the root, which has no ".." row.
  const size_t outerRow = root->entries[0].name == outer ? 0 : 1;
  const DIALOG_STEP first = ChooseListedEntry(table, u"fs0:\\", outerRow);
  ASSERT_EQ(first.kind, DIALOG_STEP::Kind::Folder);
  // Below the root, row 0 is ".." and the first real entry is row 1.
  const DIALOG_STEP second = ChooseListedEntry(table, first.path, 1);
  ASSERT_EQ(second.kind, DIALOG_STEP::Kind::Folder);
  EXPECT_EQ(second.path, u"fs0:\\" + outer + u"\\" + inner + u"\\");
  EXPECT_EQ(ChooseListedEntry(table, second.path, 1).kind, DIALOG_STEP::Kind::Stay);
  EXPECT_EQ(SaveOcProfile(table, second.path, u"ABC", OcProfileCallback), CannotCreate());
  // The way up still works from a folder too deep for any file name.
  EXPECT_EQ(ChooseListedEntry(table, second.path, 0).path, first.path);

  const DIALOG_STEP sub = ChooseListedEntry(table, u"fs0:\\", 1 - outerRow);
  ASSERT_EQ(sub.path, u"fs0:\\SUB\\");
  const auto listing = ListProfileDirectory(table, sub.path);
  ASSERT_EQ(listing->entries.size(), 2u);  // ".." and A.CMO.
  const DIALOG_STEP up = ChooseListedEntry(table, sub.path, 0);
  EXPECT_EQ(up.kind, DIALOG_STEP::Kind::Folder);
  EXPECT_EQ(up.path, u"fs0:\\");
  const DIALOG_STEP file = ChooseListedEntry(table, sub.path, 1);
  EXPECT_EQ(file.kind, DIALOG_STEP::Kind::File);
  EXPECT_EQ(file.path, u"fs0:\\SUB\\A.CMO");

  // A row beyond a fresh listing, as after the drive was pulled, leads nowhere.
  EXPECT_EQ(ChooseListedEntry(table, sub.path, 2).kind, DIALOG_STEP::Kind::Stay);
  // The table is not refreshed. Row 1 was a file a moment ago, but the choice reads the folder
  // again and finds nothing there.
  fake::PullDrive(drive);
  EXPECT_EQ(ChooseListedEntry(table, sub.path, 1).kind, DIALOG_STEP::Kind::Stay);
}

TEST_F(OcProfiles, TheSettingsTextListsTheBoardsSettings) {
  drive.files[u"\\ABC_setting.txt"] = Bytes(100000, 'x');
  const auto notice = SaveSettingsText(table, u"fs0:\\", u"ABC", kTime);
  EXPECT_EQ(notice, Saved(u"fs0:\\ABC_setting.txt"));
  const std::u16string text = TextFromBytes(drive.files.at(u"\\ABC_setting.txt"));
  const SETTINGS_TEXT expected = BuildSettingsText(kTime);
  ASSERT_FALSE(expected.lines.empty());
  const std::u16string head = u"\uFEFF[2026/12/29 03:04:05]\r\n" + expected.lines[0] + u"\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // An equal size shows that nothing of the older 100000 bytes is left after the new text.
  EXPECT_EQ(drive.files.at(u"\\ABC_setting.txt").size(), expected.file.size());
  // Looks for the text up to a line end, so a longer line that merely begins with it does not
  // count.
  const auto has = [&](std::u16string_view line) {
    return text.find(std::u16string(line) + u"\r\n") != std::u16string::npos;
  };
  // From the board's main formset, and from another; nothing of a left-out form.
  EXPECT_TRUE(has(u"Asset Tag []")) << UnicodeToAscii(text);
  EXPECT_FALSE(has(u"Administrator Password []"));
  for (const std::u16string& line : expected.lines) EXPECT_LE(line.size(), kSettingsLineLength);

  // A text that does not fit tells nothing and leaves the older one.
  const Bytes older = drive.files.at(u"\\ABC_setting.txt");
  // Room for only 100 bytes beside the older file, so a new text of the same length cannot be
  // written next to it.
  drive.capacity = older.size() + 100;
  EXPECT_EQ(SaveSettingsText(table, u"fs0:\\", u"ABC", kTime), std::nullopt);
  EXPECT_EQ(drive.files, (std::map<std::u16string, Bytes>{{u"\\ABC_setting.txt", older}}));
  EXPECT_EQ(drive.openFiles, 0u);
}

TEST_F(OcProfiles, TheBoardsToolOpensTheDialogOnlyWithAUsbDriveWhileSetupRuns) {
  gFrontEnd.launchOcProfileFromUsb = LaunchOcProfileFromUsb;
  // After setup has ended there is no screen to show it on.
  EXPECT_EQ(LaunchOcProfile(), EFI_NOT_READY);
  gSetupUiRunning = true;
  // Static for the same reason as above: the two hooks are plain function pointers and cannot
  // capture.
  static std::vector<NOTICE> notices;
  gUsbFileDialog.showNotice = [](const NOTICE& notice) { notices.push_back(notice); };
  // Takes the place of the dialog and saves at once with the callback it is handed, so the file
  // proves that the callback arrived.
  gUsbFileDialog.run = [](DRIVE_TABLE& drives, BOARD_FILE_CALLBACK callback) {
    notices.push_back(SaveOcProfile(drives, drives.usbNames[0], u"TOOL", callback));
  };
  EXPECT_EQ(LaunchOcProfile(), EFI_SUCCESS);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], Saved(u"fs0:\\TOOL.CMO"));
  EXPECT_TRUE(drive.files.contains(u"\\TOOL.CMO"));

  fake::PullDrive(drive);
  // Without a USB drive the dialog does not run; the launch itself shows the one further notice.
  EXPECT_EQ(LaunchOcProfile(), EFI_LOAD_ERROR);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].title, StringId::ProfileLaunchFailed);
  // This flag is global and would otherwise stay set for the tests that follow.
  gSetupUiRunning = false;
}

}  // namespace
}  // namespace qx
