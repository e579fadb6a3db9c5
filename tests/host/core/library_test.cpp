/*
 * Checks small helpers of the core one at a time: hooks, device path text, controller names,
 * escape sequences, password encoding and keyed rows. Most tests pass literal input and compare
 * the exact output; the controller name test needs handles and an open protocol in the fake
 * firmware.
 */
#include <gtest/gtest.h>

#include "core/hooks/hook.h"
#include "core/library/component_name.h"
#include "core/library/device_path_text.h"
#include "core/library/keyed_rows.h"
#include "core/passwords/password_encoding.h"
#include "core/strings/escapes.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"
#include "uefi/component_name.h"

namespace qx {
namespace {

std::string gCalls;

int Doubles(int value) {
  gCalls += "doubles ";
  return 2 * value;
}

int TakesNothing() {
  gCalls += "nothing ";
  return 0;
}

TEST(Hook, RunsEveryMemberInOrderAndGivesTheLastResult) {
  // Both outer members get the original 4. Passing results along would give 16 or more, and
  // stopping at the second member would give 0.
  constexpr Hook<int(int)> kHook = Members<Doubles, TakesNothing, Doubles>();
  EXPECT_EQ(DispatchHookWithResult(kHook, 4), 8);
  EXPECT_EQ(gCalls, "doubles nothing doubles ");
  EXPECT_EQ(DispatchHookWithResult(Hook<int(int)>(Members<>()), 4), 0);
}

TEST(DevicePathText, ShowsAFileByItsNameAndSurvivesShortNodes) {
  EXPECT_EQ(DevicePathToDisplayText(BuildFileDevicePath(fake::AddUsbDrive().handle, u"a")),
            u"PCI(2|0)\\USB(0,0)\\a");
  // The node carries one byte, the start of the partition number. The fields behind it are absent
  // and must show as zero.
  EXPECT_EQ(DevicePathToDisplayText(
                DevicePath().AppendNode(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, Bytes{3})),
            u"HD(Part3,MBRType=00,SigType=00)");

  // The first node is 6 bytes long, with function 2 and device 0x1F. The node behind it claims
  // length 0, so a walk that adds the length would never move on.
  const uint8_t endless[] = {HARDWARE_DEVICE_PATH, HW_PCI_DP, 6, 0, 2, 0x1F, 1, 1, 0, 0};
  EXPECT_EQ(DevicePathToDisplayText(
                DevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(endless))),
            u"PCI(1F|2)\\");
}

EFI_STATUS EFIAPI NameInPlainEnglish(EFI_COMPONENT_NAME2_PROTOCOL*, EFI_HANDLE, EFI_HANDLE,
                                     const char* language, const char16_t** name) {
  *name = u"Disk";
  return std::string_view(language) == "en" ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

TEST(ComponentName, ComesFromTheDriverThatManagesTheController) {
  EFI_HANDLE disk = fake::AddSataDrive().handle;
  EFI_COMPONENT_NAME2_PROTOCOL names{.GetControllerName = NameInPlainEnglish};
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, names);
  EXPECT_FALSE(GetControllerComponentName(disk).found);

  // This open records the driver as the manager of the drive, which is the link the name lookup
  // needs.
  gBS->OpenProtocol(disk, &EFI_BLOCK_IO_PROTOCOL::kGuid, nullptr, driver, disk,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_EQ(GetControllerComponentName(disk).name, u"Disk");
  // The name function ignores its handles, so the refusal has to come from the lookup itself.
  EXPECT_FALSE(GetControllerComponentName(disk, fake::NewHandle()).found);
}

TEST(Escapes, AreStrippedAndExtracted) {
  // The second sequence is spelled out with a backslash and is stripped as well. The last one has
  // no end, so the rest of the text goes with it.
  EXPECT_EQ(StripAnsiEscapes(u"a\x1b[1;31mb\\x1b[0mc\x1b[unended"), u"abc");
  // The leading reset is passed over, and only the first three parameters of the colour sequence
  // are kept.
  EXPECT_EQ(ExtractColorEscape(u"\x1b[0mx\x1b[1;31;44;55;66my"), u"\x1b[1;31;44;m");
}

TEST(PasswordEncoding, IgnoresCaseAndHidesTheLength) {
  char16_t lower[4] = u"ab";
  char16_t upper[4] = u"AB";
  EncodePasswordDefault(lower);
  EncodePasswordDefault(upper);
  EXPECT_EQ(std::u16string_view(lower, 4), std::u16string_view(upper, 4));
  // The fourth character was zero before, so it now shows the bare mask, which is four times the
  // one applied to the first.
  EXPECT_EQ(lower[3], char16_t(4 * (upper[0] ^ u'A')));
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(KeyedRows, RemovedRowsCloseUpAndTheCountFollows) {
  const auto keysOf = [](std::span<const KEYED_ROW> rows) {
    std::vector<uint32_t> keys;
    for (const KEYED_ROW& row : rows) keys.push_back(row.key);
    return keys;
  };
  const struct {
    std::vector<uint32_t> rows;
    std::vector<uint32_t> removed;
    std::vector<uint32_t> left;
    size_t count;
  } kCases[] = {
      {{5, 7, 9, 0}, {7}, {5, 9, 0, 0}, 2},
      {{5, 7, 7, 9}, {7, 5}, {9, 0, 0, 0}, 1},
      {{5, 7, 9}, {1}, {5, 7, 9}, 3},
  };
  for (const auto& row : kCases) {
    std::vector<KEYED_ROW> rows(row.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i].key = row.rows[i];
    size_t count = rows.size();
    // The count goes in as the full table size. In the first case 4 comes back as 2, because the
    // free row is not counted either.
    ASSERT_EQ(RemoveRowsByKey(rows, count, row.removed), EFI_SUCCESS);
    EXPECT_EQ(keysOf(rows), row.left);
    EXPECT_EQ(count, row.count);
  }
  size_t none = 0;
  EXPECT_EQ(RemoveRowsByKey({}, none, {}), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace qx
