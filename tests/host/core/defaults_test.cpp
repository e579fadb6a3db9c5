#include "core/variables/defaults.h"

#include "core/boot/legacy/device_group.h"
#include "forms/model/setup_data.h"
#include "runtime/byte_writer.h"
#include "runtime/load_option.h"
#include "runtime/record_variable.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/setup_variables.h"
#include "uefi/legacy_bios.h"

namespace qx {
namespace {

using namespace variable_index;
using Defaults = fake::BoardTest;

constexpr VariableId kStdDefaults{kStdDefaultsName, kDefaultsVariableGuid};
constexpr uint32_t kNetworkStack = 48;

TEST_F(Defaults, ImagesLieOverControlsWhichLieOverStoredValues) {
  SETUP_DATA setup = *ReadRecordVariable<SETUP_DATA>();
  setup.bootNumLock = false;
  setup.reserved459 = 7;
  fake::Plant(kVariableOf<SETUP_DATA>, BytesOf(setup), kStoredBootVariable);

  // "Timeout" is 5, and in a newer record 6.
  ByteWriter image;
  image.U32(0x5241564E).U16(21).U32(0x82000015).U8(0).AsciiString("Timeout").U16(5);
  image.U32(0x5241564E).U16(12).U32(0x88FFFFFF).U16(6).Record(EFI_GLOBAL_VARIABLE);
  fake::Plant(kStdDefaults, image.Written(), kVolatileBootVariable);
  fake::OpenSettings();

  const auto defaults = RecordFrom<SETUP_DATA>(gStdDefaults[kSetup]);
  EXPECT_TRUE(defaults.bootNumLock);
  EXPECT_EQ(defaults.reserved459, 7);
  EXPECT_EQ(gStdDefaults[kBootTimeout], (Bytes{6, 0}));
  EXPECT_EQ(gMfgDefaults[kBootTimeout], (Bytes{3, 0}));
  EXPECT_EQ(gStdDefaults[kNetworkStack][0], 0);
  EXPECT_EQ(gMfgDefaults[kNetworkStack][0], 1);
}

TEST_F(Defaults, AControlWithoutStorageAddsNothing) {
  ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
  for (SETUP_CONTROL* control :
       FindPageByFormSetAndForm(kBoardFormSetGuid, kExitFormId)->controls) {
    if (control->type == CONTROL_TYPE::Submenu) control->standardDefault = {1};
  }
  LoadVariableDefaults();
  EXPECT_EQ(gStdDefaults[kSetup].size(), sizeof(SETUP_DATA));
}

TEST_F(Defaults, KeepThePasswordsAndTakeTheOrdersFromTheirOwnVariables) {
  const PASSWORD_RECORD record{u"one", u"two", LogoMode::Off};
  fake::Plant(kVariableOf<PASSWORD_RECORD>, BytesOf(record), kStoredBootVariable);
  fake::Plant(kBootOrderVariable, Bytes{1, 0, 2, 0});
  fake::Plant(kDriverOrderVariable, Bytes{1, 0});
  fake::Plant(kDefaultBootOrderVariable, Bytes{2, 0, 1, 0});
  fake::OpenSettings();

  EXPECT_EQ(gStdDefaults[kPasswordRecord],
            CopyOf(BytesOf(PASSWORD_RECORD{u"one", u"two", LogoMode::FullScreen})));
  EXPECT_EQ(gStdDefaults[kBootOrder], (Bytes{2, 0, 1, 0}));
  EXPECT_EQ(gMfgDefaults[kBootOrder], Bytes());
  EXPECT_EQ(gStdDefaults[kDriverOrder], Bytes());
  EXPECT_EQ(gStoredLanguage, fake::Stored(kPlatformLangVariable));
}

TEST_F(Defaults, ThePasswordRecordIsRebuiltAndAFailedWriteIsReported) {
  constexpr VariableId kRecord = kVariableOf<PASSWORD_RECORD>;
  DeleteVariable(kRecord);
  EXPECT_EQ(RebuildPasswordRecord(), EFI_SUCCESS);
  EXPECT_EQ(ReadRecordVariable<PASSWORD_RECORD>()->logoMode, LogoMode::FullScreen);

  Bytes cutShort(40, 'x');
  fake::Plant(kRecord, cutShort, kStoredBootVariable);
  fake::gOnSetVariable = [](std::u16string_view name) {
    return name == PASSWORD_RECORD::kName ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  };
  EXPECT_EQ(RebuildPasswordRecord(), EFI_DEVICE_ERROR);

  fake::gOnSetVariable = nullptr;
  EXPECT_EQ(RebuildPasswordRecord(), EFI_SUCCESS);
  cutShort.resize(sizeof(PASSWORD_RECORD));
  EXPECT_EQ(fake::Stored(kRecord), cutShort);
}

// Devices 0 and 1 are fixed disks and device 2 is on USB.
BBS_TABLE gDevices[3];

EFI_STATUS EFIAPI GiveBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, HDD_INFO** hddInfo,
                              uint16_t* count, BBS_TABLE** table) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *count = std::size(gDevices);
  *table = gDevices;
  return EFI_SUCCESS;
}

Bytes Order(std::initializer_list<LEGACY_DEVICE_GROUP> groups) {
  Bytes order;
  for (const LEGACY_DEVICE_GROUP& group : groups) AppendLegacyGroup(order, group);
  return order;
}

Bytes WithOverlongGroupAt(Bytes order, size_t offset) {
  order[offset + sizeof(uint32_t)] += 4;
  return order;
}

TEST(DefaultLegacyOrder, FollowsTheStoredSequenceOfGroups) {
  static EFI_LEGACY_BIOS_PROTOCOL legacyBios{.GetBbsInfo = GiveBbsInfo};
  InstallProtocol(legacyBios);
  gDevices[2].DeviceHandle = fake::AddUsbDrive().handle;

  const LEGACY_DEVICE_GROUP disks{BBS_HARDDISK, {0, 1}}, swapped{BBS_HARDDISK, {1, 0}};
  const LEGACY_DEVICE_GROUP usb{BBS_HARDDISK, {2}}, unknown{BBS_HARDDISK, {200}},
      cd{BBS_CDROM, {1}};
  const struct {
    const char* what;
    Bytes stored, defaults, result;
  } cases[] = {
      {"USB apart", Order({swapped, usb}), Order({usb, disks}), Order({disks, usb})},
      {"other size", Order({disks}), Order({disks, usb})},
      {"no partner", Order({swapped, cd}), Order({disks, usb}), Order({swapped, cd})},
      {"one partner for two", Order({swapped, unknown}), Order({disks, usb}),
       Order({swapped, unknown})},
      {"damaged default", Order({swapped, usb}), WithOverlongGroupAt(Order({disks, usb}), 10)},
      {"damaged stored", WithOverlongGroupAt(Order({swapped, usb}), 10), Order({disks, usb}),
       WithOverlongGroupAt(Order({swapped, usb}), 10)},
  };
  for (const auto& [what, stored, defaults, result] : cases) {
    fake::Plant(kLegacyDevOrderVariable, stored);
    EXPECT_EQ(ReorderLegacyDevOrderGroups(defaults), result) << what;
  }
}

}  // namespace
}  // namespace qx
