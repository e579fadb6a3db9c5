#include "core/passwords/drive_passwords.h"

#include <algorithm>
#include <ranges>

#include "core/console/text_mode.h"
#include "core/passwords/drive_prompt.h"
#include "core/passwords/drive_security_boot.h"
#include "core/passwords/password_prompt.h"
#include "core/platform/post_key.h"
#include "core/post/post_services.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "tests/host/core/power_on_fixture.h"
#include "tests/host/core/typist.h"
#include "uefi/disk_info.h"

namespace qx {
namespace {

constexpr uint32_t kDriveStaysLockedCode = 0x03051004;
constexpr uint16_t kUserPasswordOffset = 18;

// A drive with the ATA security feature, as the firmware's drive security driver presents it.
struct FakeDrive {
  DRIVE_SECURITY_PROTOCOL protocol{ReturnStatus,  SetPassword, Unlock,     Disable,
                                   SecureForBoot, nullptr,     ReturnFlags};
  EFI_DISK_INFO_PROTOCOL diskInfo{.WhichIde = WhichIde};
  std::string user = "USER1";
  std::string master = "BOSS";
  bool locked = true;
  bool expired = false;
  bool masterMayUnlock = true;
  bool refuses = false;
  uint32_t port = 2;
  std::vector<std::pair<DRIVE_PASSWORD_CONTROL, std::string>> unlockTries;
  std::vector<std::string> passwordsSet;
  std::vector<std::string> passwordsCleared;
  size_t bootSteps = 0;
  std::array<uint8_t, 512> identify{};
  EFI_HANDLE handle = nullptr;

  explicit FakeDrive(std::string_view model, DRIVE_BUS_KIND bus = DRIVE_BUS_KIND::Ata) {
    protocol.BusKind = bus;
    const size_t offset = bus == DRIVE_BUS_KIND::Nvme ? 24 : 54;
    std::string text(model);
    text.resize(40, ' ');
    for (size_t i = 0; i < text.size(); ++i) {
      identify[offset + (bus == DRIVE_BUS_KIND::Nvme ? i : i ^ 1)] = text[i];
    }
    protocol.IdentifyData = identify.data();
    protocol.IdentifySize = identify.size();
  }

  // On a handle of its own, below a PCI node, with Disk Info unless told otherwise.
  FakeDrive& Plug(bool onPci = true, bool withDiskInfo = true) {
    DevicePath path;
    const PCI_DEVICE_PATH pci{};
    if (onPci) path.AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, BytesOf(pci).subspan(4));
    handle = fake::NewHandle(path);
    InstallProtocol(handle, protocol);
    if (withDiskInfo) InstallProtocol(handle, diskInfo);
    return *this;
  }

  static FakeDrive& Of(DRIVE_SECURITY_PROTOCOL* self) {
    return *reinterpret_cast<FakeDrive*>(self);
  }
  static std::string Text(const uint8_t* password) {
    return reinterpret_cast<const char*>(password);
  }

  static EFI_STATUS EFIAPI ReturnStatus(DRIVE_SECURITY_PROTOCOL* self, uint16_t* status) {
    const FakeDrive& drive = Of(self);
    *status = kDriveSecuritySupported | kDriveSecurityEnabled;
    if (drive.locked) *status |= kDriveSecurityLocked;
    if (drive.expired) *status |= kDriveAttemptsExpired;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ReturnFlags(DRIVE_SECURITY_PROTOCOL* self, uint32_t* flags) {
    *flags = kDriveUserPasswordSet | (Of(self).masterMayUnlock ? kDriveMasterPasswordSet : 0);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Unlock(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL control,
                                  const uint8_t* password) {
    FakeDrive& drive = Of(self);
    drive.unlockTries.emplace_back(control, Text(password));
    const std::string& right = control == DRIVE_PASSWORD_CONTROL::User ? drive.user : drive.master;
    if (Text(password) != right) return EFI_ACCESS_DENIED;
    drive.locked = false;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetPassword(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL,
                                       const uint8_t* password, uint16_t) {
    FakeDrive& drive = Of(self);
    drive.passwordsSet.push_back(Text(password));
    return drive.refuses ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Disable(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL,
                                   const uint8_t* password) {
    FakeDrive& drive = Of(self);
    drive.passwordsCleared.push_back(Text(password));
    return drive.refuses ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SecureForBoot(DRIVE_SECURITY_PROTOCOL* self) {
    ++Of(self).bootSteps;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t*) {
    *channel = reinterpret_cast<FakeDrive*>(reinterpret_cast<uint8_t*>(self) -
                                            offsetof(FakeDrive, diskInfo))
                   ->port;
    return EFI_SUCCESS;
  }
};
static_assert(offsetof(FakeDrive, protocol) == 0);

class DrivePasswords : public PowerOnFixture {
 protected:
  DrivePasswords() {
    InitializeVariableCache();
    SetTextScreenSize({kMaxTextColumns, kMaxTextRows});
  }

  static std::u16string Label(const HDD_SECURITY_ENTRY& entry) {
    return HiiText(gOwnHiiHandle, entry.help);
  }

  static SETUP_CONTROL Control(uint32_t variable, uint16_t offset) {
    SETUP_CONTROL control;
    control.variableIndex = variable;
    control.scratchOffset = offset;
    return control;
  }
};

TEST_F(DrivePasswords, TheListTakesDrivesBelowPciAndNamesThem) {
  FakeDrive& ata = fake::Permanent<FakeDrive>("MODEL A").Plug();
  fake::Permanent<FakeDrive>("LOOSE").Plug(false);
  fake::Permanent<FakeDrive>("NO INFO").Plug(true, false);
  FakeDrive& nvme = fake::Permanent<FakeDrive>("FAST ONE", DRIVE_BUS_KIND::Nvme).Plug(true, false);

  ASSERT_EQ(BuildHddSecurityEntries(), 2);
  EXPECT_EQ(GetHddSecurityEntry(0)->handle, ata.handle);
  EXPECT_EQ(Label(*GetHddSecurityEntry(0)), u"P2:MODEL A");
  EXPECT_EQ(HiiText(gOwnHiiHandle, GetHddSecurityEntry(0)->prompt), u"MODEL A");
  EXPECT_EQ(Label(*GetHddSecurityEntry(1)), u"FAST ONE");
  EXPECT_TRUE(GetHddSecurityEntry(1)->locked);
  EXPECT_EQ(GetHddSecurityEntry(2), nullptr);
  EXPECT_EQ(*ata.protocol.EngineDriveCount, 2);

  // A drive that leaves takes its entry along.
  UninstallProtocol(ata.handle, ata.protocol);
  ASSERT_EQ(BuildHddSecurityEntries(), 1);
  EXPECT_EQ(GetHddSecurityEntry(0)->handle, nvme.handle);

  // Only an ATA drive is asked for its port; a drive of another kind is labelled by its number.
  fake::Permanent<FakeDrive>("OTHER KIND", DRIVE_BUS_KIND{3}).Plug();
  ASSERT_EQ(BuildHddSecurityEntries(), 2);
  EXPECT_EQ(Label(*GetHddSecurityEntry(1)), u"HDD1:OTHER KIND");
}

TEST_F(DrivePasswords, TheBootPromptGivesThreeUserAndFiveTriesInAll) {
  using enum DRIVE_PASSWORD_CONTROL;
  const std::u16string kLocked = u"Invalid Password. HDD is Locked";
  const std::u16string kPowerOff = u"Power-off the system and then power it on to unlock the drive";
  const struct {
    const char* name;
    bool expired;
    bool masterMayUnlock;
    Script typed;
    std::vector<std::pair<DRIVE_PASSWORD_CONTROL, std::string>> tries;
    bool unlocked;
    bool toldLocked;
  } kCases[] = {
      {"user", false, true, {{u"user1\r"}}, {{User, "USER1"}}, true, false},
      {"master after three",
       false,
       true,
       {{u"a\r"}, {u"\r"}, {u"b\r"}, {u"\r"}, {u"c\r"}, {u"\r"}, {u"Boss\r"}},
       {{User, "A"}, {User, "B"}, {User, "C"}, {Master, "BOSS"}},
       true,
       false},
      {"all wrong",
       false,
       true,
       {{u"a\r"},
        {u"\r"},
        {u"b\r"},
        {u"\r"},
        {u"c\r"},
        {u"\r"},
        {u"d\r"},
        {u"\r"},
        {u"e\r"},
        {u"\r"}},
       {{User, "A"}, {User, "B"}, {User, "C"}, {Master, "D"}, {Master, "E"}},
       false,
       true},
      {"escape",
       false,
       true,
       {Key(SCAN_ESC),
        {u"1\r"},
        {u"\r"},
        {u"2\r"},
        {u"\r"},
        {u"3\r"},
        {u"\r"},
        {u"4\r"},
        {u"\r"},
        {u"5\r"},
        {u"\r"}},
       {{Master, "1"}, {Master, "2"}, {Master, "3"}, {Master, "4"}, {Master, "5"}},
       false,
       true},
      {"no master",
       false,
       false,
       {{u"a\r"}, {u"\r"}, {u"b\r"}, {u"\r"}, {u"c\r"}, {u"\r"}},
       {{User, "A"}, {User, "B"}, {User, "C"}},
       false,
       false},
      {"expired", true, true, {{u"\r"}}, {}, false, false},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(row.name);
    FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A");
    drive.expired = row.expired;
    drive.masterMayUnlock = row.masterMayUnlock;
    drive.Plug();
    HDD_SECURITY_ENTRY entry{.interface = &drive.protocol, .locked = true, .handle = drive.handle};
    const size_t codesBefore = fake::StatusCodes().size();

    Typist typist(row.typed, {kLocked, kPowerOff, u"Enter User password:"});
    PromptHddPasswordAtBoot(kNoTitle, entry);
    EXPECT_TRUE(typist.Done());
    EXPECT_EQ(drive.unlockTries, row.tries);
    EXPECT_EQ(entry.locked, !row.unlocked);
    EXPECT_EQ(entry.unlockedWithMaster, row.unlocked && row.tries.back().first == Master);
    EXPECT_EQ(typist.Saw(kLocked), row.toldLocked);
    EXPECT_EQ(typist.Saw(kPowerOff), row.expired);
    EXPECT_EQ(typist.Saw(u"Enter User password:"), !row.expired);
    const bool reported =
        std::ranges::count(fake::StatusCodes() | std::views::drop(codesBefore),
                           kDriveStaysLockedCode, &std::pair<uint32_t, uint32_t>::second) == 1;
    EXPECT_EQ(reported, row.toldLocked);
  }
}

// The field takes a whole password, and the box holds it in every language, however short the
// line under the field is.
TEST_F(DrivePasswords, TheBoxHoldsTheWholeFieldInEveryLanguage) {
  constexpr uint8_t kBoxAttribute = EFI_TEXT_ATTR(EFI_WHITE, EFI_BLUE);
  constexpr uint8_t kFieldAttribute = EFI_TEXT_ATTR(EFI_BLUE, EFI_LIGHTGRAY);
  // The attributes on either side of the field, once it is on the console.
  const auto besideField = []() -> std::optional<std::pair<uint8_t, uint8_t>> {
    const auto isField = [](const fake::TextDevice::Cell& cell) {
      return cell.attribute == kFieldAttribute;
    };
    for (const auto& row : fake::TextConsole().cells) {
      const auto first = std::ranges::find_if(row, isField);
      if (first == row.end()) continue;
      const auto end = std::find_if_not(first, row.end(), isField);
      if (first == row.begin() || end == row.end()) return std::pair<uint8_t, uint8_t>{};
      return std::pair{std::prev(first)->attribute, end->attribute};
    }
    return std::nullopt;
  };

  FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A").Plug();
  for (const char* language :
       {"en-US", "de-DE", "es-ES", "fr-FR", "ja-JP", "ko-KR", "ru-RU", "zh-Hans", "zh-Hant"}) {
    SCOPED_TRACE(language);
    gCurrentLanguageCode = language;
    drive.locked = true;
    HDD_SECURITY_ENTRY entry{.interface = &drive.protocol, .locked = true, .handle = drive.handle};
    std::optional<std::pair<uint8_t, uint8_t>> beside;
    Typist typist({{u"user1\r"}});
    const auto typing = std::move(fake::Keyboard().whenIdle);
    fake::Keyboard().whenIdle = [&] {
      if (!beside) beside = besideField();
      typing();
    };
    PromptHddPasswordAtBoot(kNoTitle, entry);
    EXPECT_TRUE(typist.Done());
    EXPECT_EQ(beside, std::pair(kBoxAttribute, kBoxAttribute));
  }
  gCurrentLanguageCode = kEnglish;
}

TEST_F(DrivePasswords, LockedDrivesAreAskedForOnArrivalOnce) {
  FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A").Plug();
  gBS->InstallProtocolInterface(&drive.handle, &kDriveArrivalProtocolGuid, EFI_NATIVE_INTERFACE,
                                nullptr);
  Typist typist({{u"user1\r"}});
  WatchHddPasswordProtocol();
  EXPECT_TRUE(typist.Done());
  EXPECT_FALSE(drive.locked);
  EXPECT_EQ(RecordFrom<DRIVE_SECURITY_RECORD>(fake::Stored(kVariableOf<DRIVE_SECURITY_RECORD>))
                .driveCount,
            1);
  EXPECT_TRUE(HasProtocol(drive.handle, kDriveListedGuid));

  // The step before a boot is taken once some drive has taken it.
  CallHddSecurityBootHandlers();
  CallHddSecurityBootHandlers();
  EXPECT_EQ(drive.bootSteps, 1u);
}

TEST_F(DrivePasswords, PasswordsAreSetAndClearedUpperCased) {
  FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A").Plug();
  HDD_SECURITY_ENTRY& entry = *GetHddSecurityEntry(0);
  std::u16string text = u"user1";
  ASSERT_EQ(CheckDrivePassword(text, entry, DRIVE_PASSWORD_CONTROL::User), EFI_SUCCESS);
  EXPECT_EQ(text, u"USER1");

  std::u16string replacement = u"new one";
  EXPECT_TRUE(SetHddPassword(0, replacement, DRIVE_PASSWORD_CONTROL::User));
  std::u16string empty;
  EXPECT_TRUE(SetHddPassword(0, empty, DRIVE_PASSWORD_CONTROL::User));
  EXPECT_EQ(drive.passwordsSet, std::vector<std::string>{"NEW ONE"});
  // Clearing sends the password that unlocked the drive.
  EXPECT_EQ(drive.passwordsCleared, std::vector<std::string>{"USER1"});

  drive.locked = true;
  EXPECT_FALSE(SetHddPassword(0, replacement, DRIVE_PASSWORD_CONTROL::User));
  EXPECT_EQ(drive.passwordsSet.size(), 1u);
}

// Through the table, so that the graphical setup's own box answers while it runs.
TEST_F(DrivePasswords, AnUnknownDriveIsToldInTheMessageBoxOfTheMoment) {
  static std::vector<std::u16string> shown;
  const auto engines =
      std::exchange(gPostServices.MessageBox,
                    [](const char16_t*, const char16_t* text, MESSAGE_BOX_TYPE, uint8_t*) EFIAPI {
                      shown.emplace_back(text);
                      return EFI_SUCCESS;
                    });
  const Typist typist({{u"\r"}});
  std::u16string text = u"user1";
  EXPECT_FALSE(SetHddPassword(0, text, DRIVE_PASSWORD_CONTROL::User));
  gPostServices.MessageBox = engines;
  EXPECT_EQ(shown, std::vector{OwnText(StringId::DrivePasswordUnsupported)});
  EXPECT_FALSE(typist.Done()) << "the engine's own box waited for a key";
}

TEST_F(DrivePasswords, AControlReportsWhatTheDriveRefused) {
  FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A").Plug();
  drive.locked = false;
  std::u16string text = u"secret";
  const struct {
    uint32_t variable;
    bool refuses;
    EFI_STATUS status;
  } kCases[] = {
      {variable_index::kDriveSecurity, false, EFI_SUCCESS},
      {variable_index::kDriveSecurity, true, EFI_DEVICE_ERROR},
      {variable_index::kSetup, false, EFI_UNSUPPORTED},
  };
  for (const auto& row : kCases) {
    drive.refuses = row.refuses;
    EXPECT_EQ(SetHddPasswordFromControl(Control(row.variable, kUserPasswordOffset), text),
              row.status);
  }
  EXPECT_EQ(drive.passwordsSet.size(), 2u);
}

TEST_F(DrivePasswords, TheRecordShowsTheCurrentDrive) {
  FakeDrive& drive = fake::Permanent<FakeDrive>("MODEL A").Plug();
  fake::Plant(kVariableOf<BOARD_ITEM_CONTROL>,
              BytesOf(BOARD_ITEM_CONTROL{.showMasterPasswordState = 1}));
  DRIVE_SECURITY_RECORD record{};
  GetHddSecurityStatus(record, 0);
  EXPECT_EQ((std::array{record.supported, record.enabled, record.locked, record.frozen,
                        record.userPasswordSet, record.masterPasswordSet, record.readOnly,
                        record.showMasterPassword}),
            (std::array<uint16_t, 8>{1, 1, 1, 0, 1, 1, 1, 1}));

  drive.locked = false;
  drive.masterMayUnlock = false;
  GetHddSecurityStatus(record, 0);
  EXPECT_EQ(record.locked, 0);
  EXPECT_EQ(record.readOnly, 0);
  EXPECT_EQ(record.showMasterPassword, 0);
}

}  // namespace
}  // namespace qx
