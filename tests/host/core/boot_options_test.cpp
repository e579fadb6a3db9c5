/*
 * Plants boot option and device order variables in a fake firmware, runs the enumeration and
 * checks what it leaves in the variables, in gBootOptions and in the menus. EnumerateBootOptions
 * has to come before the menu, popup and priority checks, since they work on the options that it
 * loads. Legacy options add a level: each stands for a group of devices, which LegacyMachine
 * supplies through a fake BIOS protocol. The later tests turn to names: of legacy devices, of the
 * disk behind a partition and of the connector that a drive is plugged into.
 */
#include "core/boot/boot_menu.h"
#include "core/boot/boot_option.h"
#include "core/boot/boot_popup.h"
#include "core/boot/drive_details.h"
#include "core/boot/enumeration.h"
#include "core/boot/launch.h"
#include "core/boot/legacy/bbs_priorities.h"
#include "core/boot/legacy/bbs_table.h"
#include "core/boot/legacy/device_group.h"
#include "core/boot/legacy/device_names.h"
#include "core/boot/legacy/device_order.h"
#include "core/post/post_state.h"
#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "runtime/load_option.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hardware.h"
#include "tests/host/support/started_driver.h"
#include "tests/host/support/storage.h"
#include "uefi/component_name.h"
#include "uefi/disk_info.h"
#include "uefi/legacy_bios.h"
#include "uefi/pci_io.h"

namespace qx {
namespace {

using BootOptions = fake::BoardTest;

constexpr EFI_GUID kOtherVendor = "5B1E37C2-0F4A-4C6D-9E21-7A8B3C4D5E6F"_guid;

// The name stays where it is for as long as the firmware lives.
VariableId OptionId(uint16_t number, const EFI_GUID& vendor = EFI_GLOBAL_VARIABLE) {
  const auto& name = fake::Permanent<std::u16string>(OptionVariableName(kBootOptionPrefix, number));
  return {name.c_str(), vendor};
}

// Without LOAD_OPTION_ACTIVE, as with attributes of 0, the option counts as disabled.
Bytes FileOption(std::u16string description, uint32_t attributes = LOAD_OPTION_ACTIVE) {
  return SerializeLoadOption(
      {attributes, std::move(description), BuildFileDevicePath(nullptr, u"\\loader.efi")});
}

// A legacy option names a type of device, which its group in "LegacyDevOrder" lists.
Bytes LegacyOption(uint16_t deviceType, std::u16string description) {
  // The node data are the device type and the status flags, two bytes each with the low byte
  // first, and then a one-letter name with its terminator. Just the low byte of the type is
  // stored, which is enough for the types used here.
  const Bytes node{static_cast<uint8_t>(deviceType), 0, 0, 0, 'L', 0};
  return SerializeLoadOption({LOAD_OPTION_ACTIVE, std::move(description),
                              DevicePath().AppendNode(BBS_DEVICE_PATH, BBS_BBS_DP, node)});
}

std::vector<uint16_t> Numbers(const std::vector<BOOT_OPTION>& options) {
  std::vector<uint16_t> numbers;
  for (const BOOT_OPTION& option : options) numbers.push_back(option.number);
  return numbers;
}

TEST(HiddenOptionsLast, EachHiddenOptionSwapsWithTheNextShownOne) {
  constexpr uint32_t kShown = LOAD_OPTION_ACTIVE;
  // Hidden options are active as well, so the hidden bit is the one difference between the two
  // kinds.
  constexpr uint32_t kHidden = LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN;
  const struct {
    std::vector<uint32_t> attributes;
    std::vector<uint16_t> numbers;
  } kCases[] = {
      {{}, {}},
      {{kHidden, kHidden}, {0, 1}},
      {{kShown, kShown}, {0, 1}},
      {{kHidden, kShown, kShown}, {1, 2, 0}},
      {{kHidden, kHidden, kShown, kShown}, {2, 3, 0, 1}},
      {{kShown, kHidden, kShown, kHidden}, {0, 2, 1, 3}},
  };
  for (const auto& [attributes, numbers] : kCases) {
    std::vector<BOOT_OPTION> options;
    for (const uint32_t attribute : attributes) {
      BOOT_OPTION option;
      option.attributes = attribute;
      // The number is the option's starting place, so the numbers afterwards show where each one
      // went. For two hidden and two shown options, 0 swaps with 2 to give 2, 1, 0, 3, and then 1
      // swaps with 3 to give 2, 3, 0, 1.
      option.number = static_cast<uint16_t>(options.size());
      options.push_back(option);
    }
    MoveHiddenOptionsLast(options);
    EXPECT_EQ(Numbers(options), numbers);
  }
}

TEST_F(BootOptions, TheOrderNamesEachOptionOnceAndTheRecordsFollowIt) {
  fake::Plant(OptionId(1), FileOption(u"One"));
  fake::Plant(OptionId(2), FileOption(u"Two", 0));
  fake::Plant(OptionId(4), FileOption(u"Four"));
  // Has the name of a real option but belongs to another vendor, so it must not replace or double
  // Boot0001.
  fake::Plant(OptionId(1, kOtherVendor), FileOption(u"Another vendor's"));
  // Lower case is accepted: this one becomes option 10 in the results.
  fake::Plant({u"boot000a", EFI_GLOBAL_VARIABLE}, FileOption(u"Lower case"));
  fake::Plant({u"Boot12345", EFI_GLOBAL_VARIABLE}, FileOption(u"Too long a name"));

  // Other software may write anything; none of these may be read beyond its end.
  const Bytes good = FileOption(u"Damaged");
  // A load option starts with four bytes of attributes and two of path length. The sizeof includes
  // the terminator, so the path starts at 6 + 16 = 22.
  const size_t pathStart = 6 + sizeof(u"Damaged");
  Bytes noTerminator(good.begin(), good.begin() + pathStart - 2);
  Bytes longPath = good;
  // Byte 4 is the low byte of the path length, which now claims one byte more than the value has.
  longPath[4] += 1;
  const Bytes damaged[] = {Bytes(good.begin(), good.begin() + 5), noTerminator, longPath,
                           Bytes(good.begin(), good.begin() + pathStart + 3)};
  // The damaged values become options 5 to 8: one shorter than the fixed fields, one without the
  // end of its description, one with too long a path and one cut inside the first path node's
  // header.
  for (uint16_t number = 5; const Bytes& value : damaged) fake::Plant(OptionId(number++), value);
  fake::Plant(OptionId(0xFFFF), FileOption(u"Highest"));
  fake::Plant(OptionId(0xFFFE), FileOption(u"Next highest", 0));
  // 4 is listed twice, and 9 has no variable.
  WriteOptionOrder(kBootOrderVariable, {4, 9, 1, 4, 10, 0xFFFE});

  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // The repeated 4 and the missing 9 are gone. The enabled options keep their order, and 0xFFFF,
  // which was not listed, joins behind them; the disabled 2 and 0xFFFE come last, although 0xFFFE
  // was listed and 2 was not.
  EXPECT_EQ(ReadOptionOrder(kBootOrderVariable), (OptionOrder{4, 1, 10, 0xFFFF, 2, 0xFFFE}));
  EXPECT_EQ(Numbers(gBootOptions), (std::vector<uint16_t>{4, 1, 10, 0xFFFF, 2, 0xFFFE}));
  EXPECT_EQ(FindBootOption(1)->description, u"One");
  // 0xFFFF and 0xFFFE are taken, so the highest free number is 0xFFFD.
  EXPECT_EQ(gUnusedBootNumber, 0xFFFD);
  EXPECT_EQ(fake::Stored(kBootOptionCountVariable), CopyOf(BytesOf(uint16_t{6})));

  // What the boot menu boots by default is the first of the order.
  EXPECT_EQ(GetBootMenuItemName(0, MenuOrder::Options), u"Four");
  // Item 4 is option 2, the first of the disabled ones.
  EXPECT_TRUE(IsBootMenuItemDisabled(4, MenuOrder::Options, DisabledBy::Attributes));
}

TEST_F(BootOptions, ThePopupBootsTheChoiceAndThenEveryOtherEnabledItem) {
  for (const uint16_t number : {1, 2, 3, 4}) {
    fake::Plant(OptionId(number), FileOption(u"System", number == 3 ? 0 : LOAD_OPTION_ACTIVE));
  }
  WriteOptionOrder(kBootOrderVariable, {1, 2, 3, 4});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(LoadBootPopupItems(), EFI_SUCCESS);
  ASSERT_EQ(gBootPopupItems.size(), 4u);

  // Static, so that the lambda below can reach it without a capture.
  static std::vector<uint16_t> booted;
  fake::gImageLoader = [](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
    return fake::ImageEntry([](EFI_HANDLE) {
      // Reading BootCurrent while the image runs shows that it was written before the start.
      booted.push_back(ReadOptionOrder(kBootCurrentVariable).at(0));
      // A failing image makes the launch go on to the next item, which brings the whole sequence
      // to light.
      return EFI_LOAD_ERROR;
    });
  };
  // Item 1 is option 2, so 2 boots first; then the rest follow from the top, without the disabled
  // 3.
  gBootPopupSelection = 1;
  LaunchBootPopupChoice();
  EXPECT_EQ(booted, (std::vector<uint16_t>{2, 1, 4}));
  // BootCurrent is removed again once the attempts have failed.
  EXPECT_TRUE(fake::Stored(kBootCurrentVariable).empty());

  booted.clear();
  // A request for setup keeps the popup's choice from booting at all.
  gSetupRequested = true;
  LaunchBootPopupChoice();
  EXPECT_TRUE(booted.empty());
  // The size of the list is the first index past its end.
  EXPECT_EQ(BootByMenuIndex(gBootPopupItems.size()), EFI_OUT_OF_RESOURCES);
}

// Devices 1-4 are the disks of two controllers, 5 a CD drive and 6 the network card.
struct LegacyMachine {
  LegacyMachine() {
    // The protocol function has no context argument, so it finds the machine through this static
    // pointer; the machine built last is the one that answers.
    gMachine = this;
    bios.GetBbsInfo = GiveBbsInfo;
    InstallProtocol(bios);
    // Device 0 keeps its zeroed record. For the disks, an index above 2 means the secondary
    // channel and an even index the slave, so device 3 is the secondary master.
    for (uint16_t index = 1; index <= 4; ++index) {
      devices[index].DeviceType = BBS_HARDDISK;
      devices[index].DeviceHandle =
          fake::NewHandle(DevicePath()
                              .AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{0, 0x1F})
                              .AppendNode(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP,
                                          Bytes{static_cast<uint8_t>(index > 2),
                                                static_cast<uint8_t>(index % 2 == 0), 0}));
    }
    devices[5].DeviceType = BBS_CDROM;
    devices[6].DeviceType = BBS_EMBED_NETWORK;
  }

  // Hands out pointers into the machine itself, so priorities that the boot code writes can be
  // read back from devices.
  static EFI_STATUS EFIAPI GiveBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount,
                                       HDD_INFO** hddInfo, uint16_t* count, BBS_TABLE** table) {
    *hddCount = std::size(gMachine->controllers);
    *hddInfo = gMachine->controllers;
    *count = std::size(gMachine->devices);
    *table = gMachine->devices;
    return EFI_SUCCESS;
  }

  static inline LegacyMachine* gMachine = nullptr;
  EFI_LEGACY_BIOS_PROTOCOL bios{};
  HDD_INFO controllers[2]{};
  BBS_TABLE devices[7]{};
};

Bytes Groups(std::initializer_list<LEGACY_DEVICE_GROUP> groups) {
  Bytes order;
  for (const LEGACY_DEVICE_GROUP& group : groups) AppendLegacyGroup(order, group);
  return order;
}

// The flag shares the 16-bit entry with the device index, so a disabled entry still says which
// device it means.
constexpr uint16_t Disabled(uint16_t index) {
  return index | kDisabledLegacyEntry;
}

TEST_F(BootOptions, LegacyOptionsTakeTheirGroupsInTurn) {
  LegacyMachine machine;
  // DisabledDevs names device 3 by its device path and not by its index.
  fake::Plant({u"DisabledDevs", "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid},
              DevicePath::OfHandle(machine.devices[3].DeviceHandle).AsBytes(), kStoredBootVariable);
  fake::Plant(OptionId(1), LegacyOption(BBS_HARDDISK, u"First disks"));
  fake::Plant(OptionId(2), FileOption(u"Loader"));
  fake::Plant(OptionId(3), LegacyOption(BBS_HARDDISK, u"Second disks"));
  fake::Plant(OptionId(4), LegacyOption(BBS_CDROM, u"No group"));
  fake::Plant(OptionId(5), LegacyOption(BBS_EMBED_NETWORK, u"Network"));
  // The first disk group goes to the first disk option and the second to the next one. Devices 1
  // and 6 are flagged as disabled here but are not in DisabledDevs, so they come back enabled.
  fake::Plant(kLegacyDevOrderVariable, Groups({{BBS_HARDDISK, {Disabled(1), 2}},
                                               {BBS_EMBED_NETWORK, {Disabled(6)}},
                                               {BBS_HARDDISK, {Disabled(3), 4, Disabled(1), 2}}}));
  WriteOptionOrder(kBootOrderVariable, {1, 2, 3, 4, 5});

  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // A listed device stays disabled and moves behind the enabled ones.
  EXPECT_EQ(fake::Stored(kLegacyDevOrderVariable), Groups({{BBS_HARDDISK, {1, 2}},
                                                           {BBS_HARDDISK, {4, 1, 2, Disabled(3)}},
                                                           {BBS_EMBED_NETWORK, {6}}}));
  EXPECT_EQ(ReadOptionOrder(kBootOrderVariable), (OptionOrder{1, 2, 3, 5}));
  // Option 4 is still loaded but stands last, because no group lists a CD drive.
  EXPECT_EQ(Numbers(gBootOptions), (std::vector<uint16_t>{1, 2, 3, 5, 4}));
  EXPECT_EQ(FindBootOption(3)->GroupCount(), 4);
  // A legacy option gives one item for each device of its group and a file option gives one; the
  // sum follows the options 1, 2, 3, 5 and 4.
  EXPECT_EQ(CountBootMenuItems(), 2 + 1 + 4 + 1 + 0);
  // Item 1 is the second device of option 1, which is device 2.
  EXPECT_EQ(GetBootMenuItemName(1, MenuOrder::Options), u"Primary Slave HDD");

  // The option without a group has left the order, which now holds fewer entries.
  EXPECT_TRUE(IsBootOptionDisabled(*FindBootOption(4), DisabledBy::CachedOrder));
  EXPECT_FALSE(IsBootOptionDisabled(*FindBootOption(5), DisabledBy::CachedOrder));

  // A legacy boot tries the groups in the order of BootOrder and never a disabled device.
  const auto priorities = [&] {
    std::vector<uint16_t> list;
    for (const BBS_TABLE& device : machine.devices) list.push_back(uint16_t{device.BootPriority});
    return list;
  };
  constexpr uint16_t kNone = BBS_UNPRIORITIZED_ENTRY, kBarred = BBS_DO_NOT_BOOT_FROM;
  // The options to try after the first one. Option 3 is in the list again but does not get a
  // second set of priorities.
  const uint16_t rest[] = {3, 5};
  SetBbsPrioritiesFromBootOrder(*FindBootOption(3), rest);
  // Option 3's group gives 0 to device 4, 1 to device 1 and 2 to device 2, and bars device 3; the
  // network card of option 5 continues with 3. Devices 0 and 5 are in no group and stay without a
  // priority.
  EXPECT_EQ(priorities(), (std::vector<uint16_t>{kNone, 1, 2, kBarred, 0, kNone, 3}));
  ASSERT_EQ(PrioritizeLegacyDevice(*FindBootOption(1), 1), EFI_SUCCESS);
  // Entry 1 of option 1 is device 2. It trades its 2 for the 0 of device 4, and the others keep
  // their places.
  EXPECT_EQ(priorities(), (std::vector<uint16_t>{kNone, 1, 0, kBarred, 2, kNone, 3}));
}

TEST_F(BootOptions, ADamagedGroupLeavesTheLegacyOrderAsItWas) {
  LegacyMachine machine;
  fake::Plant(OptionId(1), LegacyOption(BBS_HARDDISK, u"Disks"));
  fake::Plant(OptionId(2), LegacyOption(BBS_CDROM, u"CD"));
  // The disks' group claims more entries than lie between it and the end, yet fewer bytes than
  // the whole variable holds.
  Bytes stored = Groups({{BBS_CDROM, {5}}, {BBS_HARDDISK, {1, 2}}});
  // The CD group takes 8 bytes: four of type, two of length and one 2-byte entry. So 8 + 4 is the
  // disk group's length field, and adding 4 claims two more entries.
  stored[8 + 4] += 4;
  fake::Plant(kLegacyDevOrderVariable, stored);
  WriteOptionOrder(kBootOrderVariable, {1, 2});

  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // Intact groups would have been put in the order of the options, disks first; a damaged variable
  // is left alone to the byte, and BootOrder loses neither option.
  EXPECT_EQ(fake::Stored(kLegacyDevOrderVariable), stored);
  EXPECT_EQ(ReadOptionOrder(kBootOrderVariable), (OptionOrder{1, 2}));
}

TEST_F(BootOptions, TheDefaultLegacyOrderGoesToTheOptionsWhoseDevicesItHolds) {
  LegacyMachine machine;
  fake::Plant(OptionId(1), LegacyOption(BBS_HARDDISK, u"First disks"));
  fake::Plant(OptionId(2), LegacyOption(BBS_HARDDISK, u"Second disks"));
  fake::Plant(kLegacyDevOrderVariable, Groups({{BBS_HARDDISK, {1, 2}}, {BBS_HARDDISK, {3, 4}}}));
  WriteOptionOrder(kBootOrderVariable, {1, 2});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // Kept for comparison, since a damaged default must not change the cached value even in part.
  const Bytes stored = GetCachedSetupVariable(variable_index::kLegacyDevOrder);

  Bytes damaged = Groups({{BBS_HARDDISK, {4, 3}}, {BBS_HARDDISK, {2, 1}}});
  // The first group has two entries and takes 10 bytes, so this lengthens the second group past
  // the end.
  damaged[10 + 4] += 2;
  ApplyDefaultLegacyDevOrder(damaged);
  EXPECT_EQ(GetCachedSetupVariable(variable_index::kLegacyDevOrder), stored);

  ApplyDefaultLegacyDevOrder(Groups({{BBS_HARDDISK, {4, 3}}, {BBS_HARDDISK, {2, 1}}}));
  // The default lists the group of 4 and 3 first, but option 1 owns devices 1 and 2 and so
  // receives the group of 2 and 1. Matching goes by the devices held, not by position.
  EXPECT_EQ(GetCachedSetupVariable(variable_index::kLegacyDevOrder),
            Groups({{BBS_HARDDISK, {2, 1}}, {BBS_HARDDISK, {4, 3}}}));
  // The default went to the cached setup value; the loaded options still start with device 1.
  EXPECT_EQ(GetBootMenuItemName(0, MenuOrder::Options), u"Primary Master HDD");
}

TEST_F(BootOptions, LegacyDevicesAreNamedByTheirLastBus) {
  LegacyMachine machine;
  const BbsInfo bbs = *GetBbsInfo();
  // The drive records follow the disks from device 1 on, two to a controller. Identify word 76
  // holds the SATA capabilities, so a usable value turns the channel name into a SATA name, while
  // 0xFFFF counts as not reported.
  machine.controllers[0].IdentifyDrive[1][76] = 0x0004;      // Device 2: a SATA drive.
  machine.controllers[1].IdentifyDrive[0][76] = UINT16_MAX;  // Device 3: no such word.
  // Device 0 borrows a disk's path but has no drive record, so its name has to come from the path
  // alone.
  machine.devices[0].DeviceHandle = machine.devices[1].DeviceHandle;
  // The node holds 32 address bytes and one byte for the interface type. The 0xFF after the sixth
  // byte must not turn up in the name.
  const uint8_t mac[33] = {0x52, 0x54, 0x00, 0x12, 0x34, 0xAB, 0xFF};
  machine.devices[6].DeviceHandle = fake::NewHandle(DevicePath().AppendNode(
      MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP, Bytes(mac, mac + sizeof mac)));

  const std::pair<uint16_t, std::optional<std::u16string>> cases[] = {
      {0, u"Primary Master"},  // Before the first drive record.
      {1, u"Primary Master"},  {2, u"SATA 1"},    {3, u"Secondary Master"},
      {4, u"Secondary Slave"}, {5, std::nullopt}, {6, u"Mac: 5254001234AB"},
  };
  for (const auto& [index, name] : cases)
    EXPECT_EQ(GetBbsDevicePathName(bbs, index), name) << index;

  // Beyond the drive records.
  machine.devices[5].DeviceHandle = machine.devices[4].DeviceHandle;
  EXPECT_EQ(GetBbsDevicePathName(bbs, 5), u"Secondary Slave");

  // The device's own description, which lies in real-mode memory, wins; its size follows.
  BBS_TABLE& disk = machine.devices[1];
  // A drive behind the same path gives the device a size to show.
  disk.DeviceHandle = fake::AddDrive(DevicePath::OfHandle(disk.DeviceHandle)).handle;
  constexpr uint16_t kSegment = 0xF000, kOffset = 0x100;
  disk.DescStringSegment = kSegment;
  disk.DescStringOffset = kOffset;
  const auto describe = [&](const std::string& description) {
    // Runs up to and including size(), so the terminator is written as well. The text lands at
    // segment * 16 + offset, here 0xF0100.
    for (size_t i = 0; i <= description.size(); ++i) {
      fake::Registers().memory[kSegment * 16 + kOffset + i] = description.c_str()[i];
    }
    return GetLegacyDeviceName(bbs, 1);
  };
  // The description's trailing space is dropped before the size is added with two spaces on either
  // side.
  EXPECT_EQ(describe("Disk "), u"Disk  (64MB)  ");
  // 45 letters and five characters of the size make 50, where the name is cut off.
  EXPECT_EQ(describe(std::string(45, 'M')), std::u16string(45, u'M') + u"  (64");
  // Device 3 has no description, so the name from its path is used, with the kind of device behind
  // it.
  EXPECT_EQ(GetLegacyDeviceName(bbs, 3), u"Secondary Master HDD");
  // An index outside the table is not looked up; it gives a translated word.
  EXPECT_EQ(GetLegacyDeviceName(bbs, UINT16_MAX), u"Unknown");
  gCurrentLanguageCode = "ja-JP";
  EXPECT_EQ(GetLegacyDeviceName(bbs, UINT16_MAX), u"不明");
  // The language is a global, so it is set back after the check.
  gCurrentLanguageCode = kEnglish;
}

EFI_STATUS EFIAPI NameTheDisk(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, const char*,
                              const char16_t** name) {
  *name = u"Fast Disk  ";
  return EFI_SUCCESS;
}

TEST_F(BootOptions, APartitionIsNamedAfterItsDiskOrNotedAsMissing) {
  // The data of a hard drive node: partition number 1 in four bytes, then the start block 0x22,
  // low byte first.
  const uint8_t hd[38] = {1, 0, 0, 0, 0x22};
  const DevicePath partitionNode =
      DevicePath().AppendNode(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, Bytes(hd, hd + sizeof hd));
  // Builds the text afresh on each call, so the same partition can be checked as the language, the
  // drive and the driver change.
  const auto description = [&] { return BuildDriveDetailDescription(partitionNode, u"Disk"); };
  EXPECT_EQ(description(), u"Disk (Drive not present)");
  gCurrentLanguageCode = "de-DE";
  EXPECT_EQ(description(), u"Disk (Laufwerk nicht vorhanden)");
  gCurrentLanguageCode = kEnglish;

  fake::Drive& disk = fake::AddSataDrive();
  // The option names the partition alone, whereas the drive's path is the disk's with that node
  // behind it; finding the drive means matching the end of a longer path.
  DevicePath partitionPath = DevicePath::OfHandle(disk.handle);
  partitionPath.AppendNode(partitionNode.Nodes().front());
  fake::Drive& partition = fake::AddDrive(partitionPath);
  partition.media.LogicalPartition = true;
  // The drive is there now, so the note goes, but no driver can name the disk yet.
  EXPECT_EQ(description(), u"Disk");

  static EFI_COMPONENT_NAME2_PROTOCOL names{.GetControllerName = NameTheDisk};
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, names);
  // Opening the disk's protocol as a driver records which driver manages the disk, and that link
  // leads to the name. The spaces at the end of the name are trimmed in the result.
  gBS->OpenProtocol(disk.handle, &EFI_BLOCK_IO_PROTOCOL::kGuid, nullptr, driver, disk.handle,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(description(), u"Disk (Fast Disk)");
}

// One row of the test: the controller's place on the PCI bus and its identity, the kind of bus
// node, the channel and device that the disk reports, and the expected port, which is empty where
// no connector is known.
struct SataWiring {
  uint8_t pciDevice;
  uint8_t pciFunction;
  uint32_t identity;
  uint8_t bus;
  uint32_t channel;
  uint32_t device;
  std::optional<uint32_t> port;
};
// The fake protocol functions cannot capture, so they read the current row from here.
SataWiring gWiring;

TEST_F(BootOptions, TheConnectorFollowsTheBoardsWiring) {
  static EFI_PCI_IO_PROTOCOL controller{};
  // Ignores the register and the width and writes four bytes of identity, which suits a single
  // 32-bit read of the first configuration register.
  controller.Pci.Read = [](EFI_PCI_IO_PROTOCOL*, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t, size_t,
                           void* value) EFIAPI {
    *static_cast<uint32_t*>(value) = gWiring.identity;
    return EFI_SUCCESS;
  };
  static EFI_DISK_INFO_PROTOCOL diskInfo{};
  diskInfo.WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device) EFIAPI {
    *channel = gWiring.channel;
    *device = gWiring.device;
    return EFI_SUCCESS;
  };

  // The low half is the PCI vendor and the high half the device, so the three differ in the device
  // alone.
  constexpr uint32_t kChipset = 0x43B81022, kProcessor = 0x79041022, kOther = 0x12341022;
  // The same channel can mean different connectors: channel 2 is kM2Port on the chipset's
  // controller at 0.1 but port 2 on the processor's at 0.0. With another identity at 0.1, channel
  // 2 has no known connector.
  const SataWiring cases[] = {
      {0, 1, kChipset, MSG_SATA_DP, 4, 0, 2},
      {0, 1, kChipset, MSG_SATA_DP, 2, 0, kM2Port},
      {0, 1, kOther, MSG_SATA_DP, 2, 0, std::nullopt},
      {17, 0, kOther, MSG_SATA_DP, 1, 0, kM2Port},
      {17, 0, kOther, MSG_SATA_DP, 3, 0, 3},
      {0, 2, kProcessor, MSG_SATA_DP, 3, 0, kM2Port},
      {0, 0, kProcessor, MSG_SATA_DP, 5, 0, kM2Port},
      {0, 0, kProcessor, MSG_SATA_DP, 2, 0, 2},
      {0, 5, kOther, MSG_ATAPI_DP, 1, 1, 7},
      {0, 1, kChipset, MSG_NVME_NAMESPACE_DP, 0, 0, std::nullopt},
      {3, 0, kChipset, MSG_SATA_DP, 0, 0, std::nullopt},
  };
  for (const SataWiring& wiring : cases) {
    gWiring = wiring;
    // A PCI node stores the function before the device, the reverse of the order in the row.
    DevicePath path = DevicePath().AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP,
                                              Bytes{wiring.pciFunction, wiring.pciDevice});
    EFI_HANDLE pci = fake::NewHandle(path);
    InstallProtocol(pci, controller);
    // AppendNode changes path itself, so the controller's handle has to be made before this line.
    // The node's data can stay zero because channel and device come from the disk info protocol.
    EFI_HANDLE disk = fake::NewHandle(path.AppendNode(MESSAGING_DEVICE_PATH, wiring.bus, Bytes(6)));
    InstallProtocol(disk, diskInfo);
    EXPECT_EQ(GetSataPortNumber(disk), wiring.port)
        << int{wiring.pciDevice} << "." << int{wiring.pciFunction} << " " << wiring.channel;
  }
}

}  // namespace
}  // namespace qx
