#include <gtest/gtest.h>

#include "runtime/byte_reader.h"
#include "runtime/calendar.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/file.h"
#include "runtime/firmware_file.h"
#include "runtime/hex_text.h"
#include "runtime/text.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"

namespace qx {
namespace {

constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

TEST(Format, PrintsEachDirective) {
  const std::pair<std::string, const char*> cases[] = {
      {FormatAscii("%5d|%05d|%*d", -42, -42, 3, 7), "  -42|-0042|  7"},
      {FormatAscii("%08X %x %lx", 0xBEEF, -1, -1L), "0000BEEF ffffffff ffffffffffffffff"},
      {FormatAscii("%s %a %c %% %q", u"wide", "narrow", u'c'), "wide narrow c % q"},
      {FormatAscii("%g", kGuid), "8a91b1e1-56c7-4adc-abeb-1c2ca1729eff"},
      {FormatAscii("%r %r", EFI_NOT_FOUND, EFI_WARN_DELETE_FAILURE),
       "EFI_NOT_FOUND EFI_WARN_DELETE_FAILURE"},
      {FormatAscii("%r", EFI_ERROR_BIT | 0x40), "Status Code(40)"},
      {FormatAscii("%s|%d|%s%", 1, u"mismatched"), "|0|"},
  };
  for (const auto& [printed, expected] : cases) EXPECT_EQ(printed, expected);
}

TEST(Text, NumbersAreClampedAndHexIsLittleEndian) {
  EXPECT_EQ(TextToInt(u" \t-99999999999x"), INT32_MIN);
  EXPECT_EQ(HexStringToBuffer(u"1A2b3&"), (Bytes{0xB3, 0xA2, 0x01}));
  EXPECT_EQ(HexStringPairsToBuffer(u"0041006207"), (Bytes{0x41, 0, 0x62, 0}));
  EXPECT_EQ(StringToConfigHex(Bytes{0x01, 0xAB}), u"AB01");
  EXPECT_EQ(StringToConfigHex(BytesOf(u"Jazz")), u"004A0061007A007A");
  EXPECT_EQ(TextFromBytes(Bytes{'a', 0, 'b'}), u"a");
}

TEST(ByteReader, StaysFailedAfterReadingPastTheEnd) {
  const Bytes bytes{1, 2, 'a', 0, 'b'};
  ByteReader in(bytes);
  EXPECT_EQ(in.BigU16(), 0x0102);
  in.Utf16String();
  in.Seek(0);
  EXPECT_EQ(in.U8(), 0);
  EXPECT_FALSE(in.Ok());
}

TEST(Calendar, KnowsWeekdaysAroundLeapYears) {
  EXPECT_EQ(GetDayOfWeek({2000, 1, 1}), 6);
  EXPECT_EQ(GetDayOfWeek({2000, 2, 29}), 2);
  EXPECT_EQ(GetDayOfWeek({2100, 3, 1}), 1);
}

TEST(DevicePath, RefusesMalformedNodes) {
  const Bytes malformed[] = {
      {}, {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}, {1, 1, 9, 0, 0x7F, 0xFF, 4, 0}, {1, 1, 4, 0}};
  for (const Bytes& bytes : malformed) EXPECT_FALSE(DevicePath::Parse(bytes));

  const DevicePath file = BuildFileDevicePath(fake::AddUsbDrive().handle, u"\\a");
  EXPECT_EQ(DevicePath::Parse(file.AsBytes()), file);
  EXPECT_EQ(DevicePathLength(file.Get()), file.AsBytes().size());
  EXPECT_EQ(LocateDevicePath(EFI_BLOCK_IO_PROTOCOL::kGuid, file)->remaining,
            BuildFileDevicePath(nullptr, u"\\a"));
}

TEST(Event, TimerFiresUntilItsOwnerIsGone) {
  bool fired = false;
  {
    const auto timer = CreateTimerEvent(TimerPeriodic, Milliseconds(10), SetBooleanFlag, &fired);
    gBS->Stall(10'000);
    EXPECT_TRUE(std::exchange(fired, false));
  }
  gBS->Stall(50'000);
  EXPECT_FALSE(fired);
}

TEST(Variable, ListsNamesOfAnyLengthUnderOneVendor) {
  const std::u16string name(200, u'n');
  fake::Plant({name.c_str(), kGuid}, Bytes{1, 2, 3});
  fake::Plant({u"Other", EFI_GLOBAL_VARIABLE}, Bytes{1});
  EXPECT_EQ(ListVariableNames(kGuid), std::vector{name});
  EXPECT_EQ(GetEfiVariable<uint16_t>({name.c_str(), kGuid}).Status(), EFI_BUFFER_TOO_SMALL);
}

TEST(File, ReplacingShortensAndAFullDriveFails) {
  fake::Drive& drive = fake::AddUsbDrive();
  drive.files[u"\\dir\\a.txt"] = Bytes(10, 'x');
  EXPECT_EQ(File::Open(drive.handle, u"DIR\\A.TXT", File::kCreate)->ReplaceContents(Bytes{1, 2}),
            EFI_SUCCESS);
  EXPECT_EQ(drive.files[u"\\dir\\a.txt"], (Bytes{1, 2}));
  EXPECT_EQ(File::Open(drive.handle, u"dir")->List().back().name, u"a.txt");

  drive.capacity = 4;
  EXPECT_EQ(File::Open(drive.handle, u"b", File::kCreate)->ReplaceContents(Bytes(5)),
            EFI_VOLUME_FULL);
  EXPECT_EQ(drive.openFiles, 0u);
}

TEST(FirmwareFile, FindsAFreeformSectionByItsSubtype) {
  fake::AddOwnFreeformSection(EFI_GLOBAL_VARIABLE, Bytes{1});
  EXPECT_EQ(ReadOwnFreeformSection(kGuid).Status(), EFI_NOT_FOUND);
  fake::AddOwnFreeformSection(kGuid, Bytes{2});
  EXPECT_EQ(CopyOf(*ReadOwnFreeformSection(kGuid)), Bytes{2});
}

constexpr uint8_t kSectionByte = 7;

// A volume that answers every read of a raw section with one status, and with one byte on success.
template <EFI_STATUS kAnswer>
EFI_STATUS EFIAPI ReadSectionAnswering(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID*,
                                       uint8_t type, size_t, void** buffer, size_t* size,
                                       uint32_t*) {
  if (type != EFI_SECTION_RAW || EFI_ERROR(kAnswer)) return kAnswer;
  *buffer = Buffer::Copy(Bytes{kSectionByte}).Release();
  *size = 1;
  return EFI_SUCCESS;
}

template <EFI_STATUS kAnswer>
EFI_FIRMWARE_VOLUME2_PROTOCOL& VolumeAnswering() {
  static EFI_FIRMWARE_VOLUME2_PROTOCOL volume{};
  volume.ReadSection = ReadSectionAnswering<kAnswer>;
  return volume;
}

TEST(FirmwareFile, TheFirstVolumeWithTheRawSectionGivesItAndTooSmallABufferEndsTheSearch) {
  EFI_HANDLE missing = fake::NewHandle(), tooSmall = fake::NewHandle(), having = fake::NewHandle();
  InstallProtocol(missing, VolumeAnswering<EFI_NOT_FOUND>());
  InstallProtocol(tooSmall, VolumeAnswering<EFI_BUFFER_TOO_SMALL>());
  InstallProtocol(having, VolumeAnswering<EFI_SUCCESS>());

  const struct {
    std::vector<EFI_HANDLE> volumes;
    EFI_STATUS status;
  } cases[] = {
      {{missing, having}, EFI_SUCCESS},
      {{missing, tooSmall, having}, EFI_BUFFER_TOO_SMALL},
      {{missing}, EFI_NOT_FOUND},
      {{}, EFI_NOT_FOUND},
  };
  for (const auto& c : cases) {
    const auto section = ReadRawSectionFromVolumes(kGuid, c.volumes);
    EXPECT_EQ(section.Status(), c.status) << c.volumes.size();
    if (section) {
      EXPECT_EQ(CopyOf(*section), Bytes{kSectionByte});
    }
  }
}

TEST(Debug, OverlongTextIsCutAndSaysSo) {
  DebugPrint("%a", std::string(5000, 'x'));
  EXPECT_EQ(fake::DebugText().size(), 2007u);
  EXPECT_TRUE(fake::DebugText().ends_with("x... DEBUG BUFFER OVERFLOW!!!\n"));
}

TEST(Firmware, AResetEndsTheDriversCall) {
  EXPECT_THROW(gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr), fake::Reset);
}

}  // namespace
}  // namespace qx
