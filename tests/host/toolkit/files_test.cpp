/*
 * Opens files by path on volumes, in memory, in firmware and on a load file device, and checks
 * what is read and which status a failure gives. The tests set up fake drives, sections or
 * protocols first, then go through file records or through the streams. A failed read or seek must
 * leave the position alone, and several checks depend on that by carrying on from where the last
 * success ended.
 */
#include <gtest/gtest.h>

#include "runtime/format.h"
#include "runtime/text.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/storage.h"
#include "toolkit/files/file_stream.h"
#include "uefi/load_file.h"

namespace qx {
namespace {

Bytes BytesOfText(std::string_view text) {
  return CopyOf(BytesOfElements(text));
}

// Reads from the current position to the end, so after a seek it shows just what is left.
std::string Contents(const OpenFile& file) {
  return file ? AsciiFromBytes(ReadRestOfFileRecord(*file)) : "(none)";
}

std::string Contents(const OwnedStream& stream) {
  return stream ? AsciiFromBytes(ReadRestOfStream(*stream)) : "(none)";
}

TEST(Files, FindsFilesByNameOnAnyVolume) {
  // Twelve drives answer to fs0 to fs11, so the file on the last one needs a number of two digits.
  // Where two volumes carry `a`, the search without a volume takes the lower one.
  std::vector<fake::Drive*> drives;
  for (int i = 0; i < 12; ++i) drives.push_back(&fake::AddUsbDrive());
  drives[1]->files[u"\\a"] = BytesOfText("one");
  drives[2]->files[u"\\a"] = BytesOfText("two");
  drives[2]->label = u"MY DISK";
  drives[11]->files[u"\\b"] = BytesOfText("eleven");

  EXPECT_EQ(Contents(OpenStreamForRead("file://a")), "one");
  EXPECT_EQ(Contents(OpenStreamForRead("FILE://FS2:\\a")), "two");
  EXPECT_EQ(Contents(OpenStreamForRead("file://b")), "eleven");
  // The label MY DISK answers to its first four characters with the space written as an
  // underscore.
  EXPECT_EQ(Contents(OpenFileRecord("MY_D:\\a")), "two");
  // In turn: empty, no path, no number, a number past the last drive, a drive without that file,
  // and an unknown device.
  for (const char* path : {"", "fs1", "fs:\\a", "fs12:\\a", "fs3:\\a", "x1:\\a"}) {
    EXPECT_FALSE(OpenFileRecord(path)) << path;
  }
  EXPECT_TRUE(OpenStreamForRead("DroidSans.ttf"));
  EXPECT_FALSE(OpenStreamForRead("droidsans.ttf"));
  EXPECT_FALSE(OpenStreamByName("DroidSans.ttf", kStreamRead + 1));
  for (const fake::Drive* drive : drives) EXPECT_EQ(drive->openFiles, 0u);
}

TEST(Files, ReadsAllOrNothingAndSeeksInsideTheSize) {
  const char memory[] = "0123456789";
  // The path carries the address and the size in hex. The size a is 10, which leaves the string's
  // terminator out.
  const OpenFile file = OpenFileRecord(FormatAscii("a:%lx:a", reinterpret_cast<uintptr_t>(memory)));
  Bytes buffer(6);
  EXPECT_EQ(SeekFileRecord(*file, 5, SeekOrigin::Start), EFI_SUCCESS);
  // Six bytes from position 5 would end at 11. Nothing is consumed, so the seeks below start from
  // 5: they would land on -1 and 11, and the -2 lands on 3.
  EXPECT_EQ(ReadFileRecord(*file, buffer), EFI_END_OF_FILE);
  for (int offset : {-6, 6}) {
    EXPECT_EQ(SeekFileRecord(*file, offset, SeekOrigin::Current), EFI_NOT_FOUND);
  }
  EXPECT_EQ(SeekFileRecord(*file, 1, SeekOrigin::End), EFI_UNSUPPORTED);
  EXPECT_EQ(SeekFileRecord(*file, -2, SeekOrigin::Current), EFI_SUCCESS);
  EXPECT_EQ(Contents(file), "3456789");
}

TEST(Files, AStreamReadsAllOrNothingAndSeeksInsideTheSize) {
  fake::AddUsbDrive().files[u"\\f"] = BytesOfText("0123456789");
  for (const char* name : {"DroidSans.ttf", "file://f"}) {
    SCOPED_TRACE(name);
    const OwnedStream stream = OpenStreamForRead(name);
    const uint64_t size = GetStreamSize(*stream);
    const bool memory = stream->GetKind() == FILE_STREAM::Kind::Memory;
    Bytes buffer(10);
    ASSERT_EQ(SeekStream(*stream, size - 5, SeekOrigin::Start), EFI_SUCCESS);
    EXPECT_EQ(ReadStream(*stream, buffer), 0u);
    EXPECT_EQ(SeekStream(*stream, 6, SeekOrigin::Current),
              memory ? EFI_INVALID_PARAMETER : EFI_NOT_FOUND);
    // Still at size - 5 after the two failures, so this lands on size - 10, from where a read of
    // 10 bytes ends exactly at the end.
    EXPECT_EQ(SeekStream(*stream, -5, SeekOrigin::Current), EFI_SUCCESS);
    EXPECT_EQ(ReadStream(*stream, buffer), buffer.size());
    EXPECT_EQ(SeekStream(*stream, 0, SeekOrigin::End), EFI_SUCCESS);
    EXPECT_EQ(ReadRestOfStream(*stream).size(), 0u);
  }
}

TEST(Files, FindsAFirmwareFileByItsGuidOrItsName) {
  constexpr EFI_GUID kFile = "0D3C6A52-7B19-4E84-A6F0-52C8B1D97E43"_guid;
  fake::AddFirmwareSection(kFile, EFI_SECTION_RAW, BytesOfText("raw"));
  fake::AddFirmwareSection(kFile, EFI_SECTION_USER_INTERFACE, BytesOf(u"Logo"));
  // The GUID is written without its dashes, and the name is matched whatever its case. The 19 is
  // the section type in hex, EFI_SECTION_RAW.
  EXPECT_EQ(Contents(OpenFileRecord("fv0:\\0d3c6a527b194e84a6f052c8b1d97e43:19")), "raw");
  EXPECT_EQ(Contents(OpenFileRecord("FV0:LOGO:19")), "raw");
  EXPECT_FALSE(OpenFileRecord("fv0:other:19"));
}

TEST(Files, ALoadFileDeviceNeverWritesPastTheCallersBuffer) {
  // This device ignores the size passed in and copies five bytes into whatever buffer it gets. The
  // reader therefore has to learn the size with a null buffer first and must not pass on a smaller
  // one.
  static EFI_LOAD_FILE_PROTOCOL device{[](EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL*,
                                          BOOLEAN, size_t* size, void* buffer) EFIAPI {
    *size = 5;
    if (buffer) std::memcpy(buffer, "whole", *size);
    return buffer ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
  }};
  InstallProtocol(device);
  const OpenFile file = OpenFileRecord("l0:");
  Bytes small(2);
  EXPECT_EQ(ReadFileRecord(*file, small), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(SeekFileRecord(*file, 0, SeekOrigin::Start), EFI_UNSUPPORTED);
  EXPECT_EQ(Contents(file), "whole");
}

}  // namespace
}  // namespace qx
