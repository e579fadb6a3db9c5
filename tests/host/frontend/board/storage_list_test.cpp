/*
 * Runs the storage list and the memory readouts against planted hardware: processor
 * identification, memory-mapped registers, PCI bytes and firmware protocols. The storage tests
 * plant a chipset and its disks first, then build the list once, and then read each port's text
 * back. The readout tests install a register or voltage protocol whose callback supplies the
 * value, then format a question's text and compare it exactly. The callbacks get no context of
 * their own, so they take their answers from file-level variables, function statics or the object
 * around the protocol.
 */
#include "frontend/board/storage_list.h"

#include <array>
#include <map>
#include <string>

#include "frontend/board/board_texts.h"
#include "frontend/board/memory_readouts.h"
#include "runtime/pool.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/support/hardware.h"
#include "uefi/board/chipset_bridge_info.h"
#include "uefi/board/chipset_registers.h"
#include "uefi/board/hw_monitor_register.h"
#include "uefi/board/voltage_reader.h"
#include "uefi/disk_info.h"
#include "uefi/pci_root_bridge_io.h"

namespace qx {
namespace {

// A SATA disk of the chipset's controller, on one channel.
struct FakeDisk {
  // Must stay the first member: the callbacks receive only the protocol's address, and Of() turns
  // it back into the disk by a plain cast.
  EFI_DISK_INFO_PROTOCOL protocol{EFI_DISK_INFO_AHCI_INTERFACE, nullptr, Identify, nullptr,
                                  WhichIde};
  uint32_t channel = 0;
  // ATA identify data is 256 words, 512 bytes in all. Words that SetModel leaves alone stay zero.
  std::array<uint16_t, 256> identify{};

  static FakeDisk& Of(EFI_DISK_INFO_PROTOCOL* self) { return *reinterpret_cast<FakeDisk*>(self); }
  static EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
    if (*size < sizeof(identify)) return EFI_BUFFER_TOO_SMALL;
    memcpy(data, Of(self).identify.data(), sizeof(identify));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel,
                                    uint32_t* device) {
    *channel = Of(self).channel;
    *device = 0;
    return EFI_SUCCESS;
  }
};

// Fills the identify words as ATA lays them out. The model is 40 characters padded with spaces,
// two to a word with the first in the high byte, so "QE" becomes 0x5145 in word 27.
void SetModel(FakeDisk& disk, std::string model, uint64_t sectors) {
  model.resize(40, ' ');
  for (size_t i = 0; i < 20; ++i)
    disk.identify[27 + i] = uint16_t(model[2 * i] << 8 | model[2 * i + 1]);
  // Bit 10 of word 83 announces 48-bit addressing, which is what makes the sector count in words
  // 100 to 103 count.
  disk.identify[83] = 1u << 10;
  // Lowest word first: 976773168 is 0x3A386030, so word 100 gets 0x6030 and word 101 gets 0x3A38.
  for (size_t i = 0; i < 4; ++i) disk.identify[100 + i] = uint16_t(sectors >> (16 * i));
}

// Keyed by the whole PCI address. Looking up an address that was not planted adds it with the
// value zero, so such a register reads as 0.
std::map<uint64_t, uint8_t> gPciBytes;

EFI_STATUS EFIAPI PciRead(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH,
                          uint64_t address, size_t, void* buffer) {
  *static_cast<uint8_t*>(buffer) = gPciBytes[address];
  return EFI_SUCCESS;
}

// The text comes back as an address in a 64-bit number; the copy made here lets the tests compare
// it by content.
std::u16string Port(uint8_t port) {
  uint64_t text = 0;
  EXPECT_EQ(BoardGetStorageText(port, &text), EFI_SUCCESS);
  return reinterpret_cast<const char16_t*>(text);
}

const std::u16string kGrey(kGreyEscape);
const std::u16string kValue(kValueEscape);

// A processor whose chipset hangs behind bridge 0:1.3, which leads to bus 3, with an AHCI
// controller there.
void PlantChipset() {
  fake::Registers().cpuid[0x80000001] = {0x00800F11, 2u << 28, 0, 0};
  // Static, as are the other interfaces here, because the protocol database keeps the pointer
  // after this function has returned.
  static EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL pci{};
  pci.Pci.Read = PciRead;
  ASSERT_EQ(InstallProtocol(pci), EFI_SUCCESS);
  static const CHIPSET_BRIDGE_RECORD bridge{.BridgeIndex = 5};  // At 0x9000: device 1, function 1.
  static CHIPSET_BRIDGE_INFO_PROTOCOL bridgeInfo{{}, &bridge};
  ASSERT_EQ(InstallProtocol(bridgeInfo), EFI_SUCCESS);
  // In the PCI Express window each device takes 0x8000 bytes and each function 0x1000, hence
  // 0x9000. Offset 0x19 of a bridge's header is its secondary bus number, here bus 3.
  fake::Registers().memory[kPciExpressWindow + 0x9000 + 0x19] = 3;
  // Offset 0x0A is the subclass. The address, function 1 of device 0 on bus 3, agrees with the
  // second node of the path in AddChipsetDisk.
  gPciBytes[EFI_PCI_ADDRESS(3, 0, 1, 0x0A)] = 6;  // AHCI.
}

// The last path node is all zeros for every disk, so the disks differ to the list only by the
// channel that WhichIde reports.
void AddChipsetDisk(uint32_t channel, const char* model, uint64_t sectors) {
  auto& disk = fake::Permanent<FakeDisk>();
  disk.channel = channel;
  SetModel(disk, model, sectors);
  const DevicePath path = DevicePath()
                              .AppendNode(1, 1, Bytes{3, 1})  // Function 3 of device 1.
                              .AppendNode(1, 1, Bytes{1, 0})
                              .AppendNode(3, 0x12, Bytes(6));
  EFI_HANDLE handle = fake::NewHandle(path);
  ASSERT_EQ(InstallProtocol(handle, disk.protocol), EFI_SUCCESS);
}

TEST(StorageList, ChipsetDisksLandOnTheirPorts) {
  PlantChipset();
  // The rows are out of port order, so a port cannot be filled by order of discovery. Channel 4
  // lands on port index 2, and channel 9 has no port, so its disk appears nowhere.
  const struct {
    uint32_t channel;
    const char* model;
  } kDisks[] = {{4, "QEMU HARDDISK"}, {9, "OUTSIDE THE MAP"}, {0, "SECOND DISK"}};
  for (const auto& row : kDisks) AddChipsetDisk(row.channel, row.model, 976773168);
  BoardBuildStorageList();
  EXPECT_EQ(Port(0), kGrey + u"SATA6G_1: " + kValue + u"SECOND DISK (500.1GB)");
  EXPECT_EQ(Port(1), kGrey + u"SATA6G_2: " + kValue + u"N/A");
  EXPECT_EQ(Port(2), kGrey + u"SATA6G_3: " + kValue + u"QEMU HARDDISK (500.1GB)");
  EXPECT_EQ(Port(3), kGrey + u"SATA6G_4: " + kValue + u"N/A");
  EXPECT_EQ(Port(4), kGrey + u"M.2: " + kValue + u"N/A");
}

// Below a tenth of a gigabyte the size is given in megabytes, and below a tenth of those in
// kilobytes, so that a disk with bytes never reads as empty.
TEST(StorageList, ASmallDiskShowsItsSizeInASmallerUnit) {
  PlantChipset();
  // Sectors are 512 bytes and the digit is cut off, not rounded: 195312 sectors are 99999744
  // bytes, which gives 99.9MB, while one sector more is 100000256 bytes and gives 0.1GB.
  const struct {
    uint32_t channel;  // Channels 0, 1, 4 and 5 are ports 1 to 4.
    uint64_t sectors;
    std::u16string size;
  } kDisks[] = {
      {0, 1, u"0.5KB"}, {1, 195313, u"0.1GB"}, {4, 195312, u"99.9MB"}, {5, 131072, u"67.1MB"}};
  for (const auto& row : kDisks) AddChipsetDisk(row.channel, "QEMU HARDDISK", row.sectors);
  BoardBuildStorageList();
  for (uint8_t port = 0; port < std::size(kDisks); ++port) {
    EXPECT_EQ(Port(port), kGrey + u"SATA6G_" + std::u16string(1, u'1' + port) + u": " + kValue +
                              u"QEMU HARDDISK (" + kDisks[port].size + u")");
  }
}

TEST(StorageList, AnUnknownProcessorOrNoBridgeLeavesEveryPortEmpty) {
  // Differs from PlantChipset in the first register only, and no bridge is planted either. The
  // build must still give each port its label.
  fake::Registers().cpuid[0x80000001] = {0x00A00F11, 2u << 28, 0, 0};
  BoardBuildStorageList();
  for (uint8_t port = 0; port < 4; ++port) {
    EXPECT_EQ(Port(port),
              kGrey + u"SATA6G_" + std::u16string(1, u'1' + port) + u": " + kValue + u"N/A");
  }
  // Starts at 1 so that the zero below is known to be written by the call. A port past the last
  // one succeeds with no text.
  uint64_t text = 1;
  EXPECT_EQ(BoardGetStorageText(5, &text), EFI_SUCCESS);
  EXPECT_EQ(text, 0u);
}

EFI_STATUS EFIAPI KindOne(HW_MONITOR_REGISTER_PROTOCOL*, uint16_t, uint8_t* value) {
  *value = 1;
  return EFI_SUCCESS;
}

// FormatVoltageText hands over a pool allocation, so the text is copied before it is freed. A null
// result reads as "(null)", which keeps it apart from an empty readout.
std::u16string Readout(uint16_t question, uint8_t type) {
  char16_t* text = nullptr;
  FormatVoltageText(question, type, &text);
  std::u16string result = text ? text : u"(null)";
  PoolDeleter{}(text);
  return result;
}

TEST(MemoryReadouts, AControllerThatNeverAnswersGivesAnEmptyReadout) {
  static HW_MONITOR_REGISTER_PROTOCOL monitor{nullptr, KindOne};
  ASSERT_EQ(InstallProtocol(monitor), EFI_SUCCESS);
  fake::Registers().memory[0xF80C2040] = 1;  // Both controllers have memory.
  uint8_t readout = 0;
  EXPECT_EQ(BoardMatchItemList(2127, &readout), 1);
  EXPECT_EQ(readout, kTimingReadout);
  // Bit 31 of the indirect index never comes on.
  EXPECT_EQ(Readout(2127, kReadoutChannelA), u"");

  // These questions get their values without the indirect index. Channel A's 0x45 is 69, and
  // channel B's bytes 0x23 and 0x01 form 0x0123, which is 291. Numbers are right-aligned to five
  // places.
  fake::Registers().memory[0xF80C22A0] = 0x45;
  fake::Registers().memory[0xF80C22A2] = 0x23;
  fake::Registers().memory[0xF80C22A3] = 0x01;
  EXPECT_EQ(Readout(2065, kReadoutChannelA), u"   69");
  EXPECT_EQ(Readout(2065, kReadoutChannelB), u"  291");
  EXPECT_EQ(Readout(2121, kReadoutChannelA), u"    1");
  EXPECT_EQ(BoardMatchItemList(9999, &readout), 0);
}

// Read at each call, so one installed protocol can serve every row of the test below.
uint8_t gKind = 0;
EFI_STATUS EFIAPI SomeKind(HW_MONITOR_REGISTER_PROTOCOL*, uint16_t, uint8_t* value) {
  *value = gKind;
  return EFI_SUCCESS;
}

// The fake memory is kept by byte, so a register is put together from four of them, lowest first.
// SetMmio is the inverse: 0x00122610 is stored as 10, 26, 12, 00.
uint32_t Mmio(uint64_t address) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(fake::Registers().memory[address + i]) << (8 * i);
  return value;
}

void SetMmio(uint64_t address, uint32_t value) {
  for (int i = 0; i < 4; ++i) fake::Registers().memory[address + i] = uint8_t(value >> (8 * i));
}

TEST(MemoryReadouts, NetworkKindsReadEachChannelsOwnUnit) {
  static HW_MONITOR_REGISTER_PROTOCOL monitor{nullptr, SomeKind};
  // From 0x00122610 channel A's question takes the low byte, 0x10 or 16, and channel B's takes the
  // next, 0x26 or 38. The row without memory ends on an address in 200, so no timing address in
  // 204 was selected after it.
  ASSERT_EQ(InstallProtocol(monitor), EFI_SUCCESS);
  // The fake data register holds one value whatever the index: here both channels read it.
  const struct {
    uint8_t kind;
    uint32_t data;
    uint16_t question;
    uint8_t channel;
    std::u16string text;
    uint32_t address;  // The last address put into the network's index register.
  } kCases[] = {
      {3, 0x00122610, 2053, kReadoutChannelA, u"   16", 0x50204},
      {3, 0x00122610, 2059, kReadoutChannelB, u"   38", 0x150204},
      {2, 0x00122610, 2053, kReadoutChannelA, u"   16", 0x150204},
      // Low seven bits clear: the channel has no memory.
      {3, 0x00000080, 2053, kReadoutChannelA, u"  N/A", 0x150200},
  };
  for (const auto& row : kCases) {
    gKind = row.kind;
    SetMmio(kPciExpressWindow + 0xBC, row.data);
    uint8_t readout = 0;
    EXPECT_EQ(BoardMatchItemList(row.question, &readout), 1);
    EXPECT_EQ(readout, kTimingReadout);
    EXPECT_EQ(Readout(row.question, row.channel), row.text) << row.kind << " " << row.question;
    EXPECT_EQ(Mmio(kPciExpressWindow + 0xB8), row.address) << row.kind << " " << row.question;
  }
}

// The step outlives the call, so each call gives the next voltage. A readout that asked twice
// would skip one and fail the comparison.
EFI_STATUS EFIAPI MemoryVolts(uint64_t* millivolts) {
  static const uint64_t kSteps[] = {1200, 1050, 1005, 0};
  static size_t step = 0;
  *millivolts = kSteps[step++ % std::size(kSteps)];
  return EFI_SUCCESS;
}

TEST(MemoryReadouts, VoltagesKeepTheirFractionsDigits) {
  uint8_t readout = 0;
  EXPECT_EQ(BoardMatchItemList(1984, &readout), 1);
  EXPECT_EQ(readout, kVoltageReadout);
  EXPECT_EQ(Readout(1984, kReadoutVoltage), u"0.000V");  // No service.
  static DRAM_VOLTAGE_PROTOCOL dram{{MemoryVolts}};
  ASSERT_EQ(InstallProtocol(dram), EFI_SUCCESS);
  // The fraction is padded to three digits: 1050 millivolts is 1 and 50, which must read 1.050V
  // and not 1.50V.
  for (const char16_t* expected : {u"1.200V", u"1.050V", u"1.005V", u"0.000V"}) {
    EXPECT_EQ(Readout(1984, kReadoutVoltage), expected);
  }
}

}  // namespace
}  // namespace qx
