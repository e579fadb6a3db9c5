#include "frontend/drives/drive_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/format.h"
#include "tests/host/support/storage.h"

namespace qx {
namespace {

constexpr size_t kMegabyte = 1 << 20;

fake::Drive& AddUsbCdRom() {
  return fake::AddDrive(DevicePath()
                            .AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, Bytes{0, 0x02})
                            .AppendNode(MESSAGING_DEVICE_PATH, MSG_USB_DP, Bytes{9, 0})
                            .AppendNode(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Bytes(20)));
}

TEST(DriveTable, NamesDrivesByIndexAndUsbDrivesByOrdinal) {
  DRIVE_TABLE table;
  EXPECT_EQ(RefreshDriveTable(table), EFI_UNSUPPORTED);
  EXPECT_EQ(table.Count(), 0u);

  fake::AddSataDrive().capacity = 32 * kMegabyte;
  fake::AddUsbDrive().capacity = 8 * kMegabyte;
  fake::Drive& longLabel = fake::AddUsbDrive();
  longLabel.label = u"A LABEL TOO LONG FOR THE ROOM";  // The information no longer fits 66 bytes.
  AddUsbCdRom();
  ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);

  EXPECT_EQ(table.names, (std::vector<std::u16string>{u"fs0:\\", u"fs1:\\", u"fs2:\\", u"fs3:\\"}));
  EXPECT_EQ(table.labels, (std::vector<std::u16string>{u"fs0:\\ [32 MB]", u"fs1:\\ [8 MB]",
                                                       u"fs2:\\", u"fs3:\\ [64 MB]"}));
  EXPECT_EQ(table.isUsb, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(table.usbIndex, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(table.usbNames, (std::vector<std::u16string>{u"fs1:\\", u"fs2:\\"}));
  EXPECT_EQ(table.usbLabels, (std::vector<std::u16string>{u"fs0:\\ [USB 8 MB]", u"fs2:\\"}));
}

TEST(DriveTable, ForgetsAPulledDriveOnRefresh) {
  fake::Drive& first = fake::AddUsbDrive();
  fake::Drive& second = fake::AddUsbDrive();
  second.files[u"\\KEEP.CMO"] = {1, 2, 3};
  DRIVE_TABLE table;
  ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);
  ASSERT_EQ(table.UsbCount(), 2u);

  fake::PullDrive(first);
  // The stale table fails on the pulled drive and still reaches the other.
  EXPECT_FALSE(OpenFileOnVolume(table, u"fs0:\\A.CMO", kOpenOrCreate));
  EXPECT_TRUE(OpenFileOnVolume(table, u"fs1:\\KEEP.CMO", kOpenForReading));

  ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);
  EXPECT_EQ(table.usbNames, (std::vector<std::u16string>{u"fs0:\\"}));
  auto file = OpenFileOnVolume(table, u"fs0:\\KEEP.CMO", kOpenForReading);
  ASSERT_TRUE(file);
  const Buffer contents = ReadWholeFile(*file);
  EXPECT_EQ(Bytes(contents.begin(), contents.end()), (Bytes{1, 2, 3}));

  fake::PullDrive(second);
  EXPECT_EQ(RefreshDriveTable(table), EFI_UNSUPPORTED);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.UsbCount(), 0u);
}

TEST(DriveTable, ReadsTheDriveNumberOfAPath) {
  const std::pair<std::u16string_view, uint64_t> cases[] = {
      {u"fs3:\\a.cap", 3},   {u"fs12:\\", 12}, {u"fs 7:", 7},
      {u"no drive", 0},      {u"fs:\\x", 0},   {u"fs18446744073709551616:\\", UINT64_MAX},
      {u"ffss42\\:\\x", 42},
  };
  for (const auto& [path, number] : cases) {
    EXPECT_EQ(ParseDriveNumber(path), number) << std::string(path.begin(), path.end());
  }
  std::u16string text = u"xxabcxx";
  TrimChar(text, u'x');
  EXPECT_EQ(text, u"abc");
  text = u"xxx";
  TrimChar(text, u'x');
  EXPECT_EQ(text, u"");
}

TEST(DriveTable, OpensOnlyDrivesOfTheTable) {
  fake::AddUsbDrive().files[u"\\A.CMO"] = {7};
  DRIVE_TABLE table;
  ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);
  for (const char16_t* path : {u"fs1:\\A.CMO", u"fs99999999999999999999:\\A.CMO", u"fs0:A.CMO"}) {
    EXPECT_FALSE(OpenFileOnVolume(table, path, kOpenForReading));
  }
  auto file = OpenFileOnVolume(table, u"fs0:\\A.CMO", kOpenForReading);
  ASSERT_TRUE(file);
  EXPECT_EQ(ReadWholeFile(*file).size(), 1u);
  EXPECT_EQ(WriteFileData(*file, Bytes{1, 2}), 0u);  // Opened for reading only.
  EXPECT_FALSE(OpenFileOnVolume(DRIVE_TABLE{}, u"fs0:\\A.CMO", kOpenForReading));
}

TEST(DriveTable, ListsFoldersAndMatchingFilesOfALargeFolder) {
  fake::Drive& drive = fake::AddUsbDrive();
  constexpr size_t kFiles = 1000;
  for (size_t i = 0; i < kFiles; ++i) drive.files[Format(u"\\MANY\\F%04d.cap", i)] = {1};
  const std::u16string longName = std::u16string(240, u'n') + u".CAP";
  drive.files[u"\\MANY\\" + longName] = Bytes(5);
  drive.files[u"\\MANY\\c.Cap"] = {1};
  drive.files[u"\\MANY\\SUB\\x.txt"] = {1};
  DRIVE_TABLE table;
  ASSERT_EQ(RefreshDriveTable(table), EFI_SUCCESS);

  const auto listing = ReadDirectoryEntries(table, u"fs0:\\MANY\\", u".cap", u".CAP");
  ASSERT_TRUE(listing);
  const auto& entries = listing->entries;
  ASSERT_EQ(entries.size(), kFiles + 3);  // "..", SUB and the long name besides; c.Cap is not.
  const auto find = [&](std::u16string_view name) {
    return std::ranges::find(entries, name, &DIRECTORY_LISTING::Entry::name);
  };
  EXPECT_EQ(find(u"."), entries.end());
  EXPECT_EQ(find(u"c.Cap"), entries.end());
  EXPECT_TRUE(find(u"..")->isDirectory);
  EXPECT_TRUE(find(u"SUB")->isDirectory);
  EXPECT_EQ(find(u"SUB")->size, 0u);
  EXPECT_EQ(find(longName)->size, 5u);
  EXPECT_EQ(find(u"F0999.cap")->size, 1u);

  EXPECT_FALSE(ReadDirectoryEntries(table, u"fs0:\\GONE\\", u".cap", u".CAP"));
  fake::PullDrive(drive);
  EXPECT_FALSE(ReadDirectoryEntries(table, u"fs0:\\MANY\\", u".cap", u".CAP"));
}

}  // namespace
}  // namespace qx
