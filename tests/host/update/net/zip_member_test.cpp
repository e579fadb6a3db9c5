#include "update/net/zip_member.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "runtime/byte_writer.h"
#include "tests/host/support/firmware.h"

namespace qx::net {
namespace {

Bytes RawDeflate(ByteView data) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&stream, data.size()));
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A local header as an archiver writes it, with fields that a case may replace.
struct Archive {
  Bytes content;
  std::string name = "B810Q.CAP";
  Bytes extra = {0x55, 0x54, 1, 0, 0};
  std::optional<uint32_t> crc, compressedSize, uncompressedSize;
  std::optional<uint16_t> nameLength;

  Bytes Build() const {
    const Bytes packed = RawDeflate(content);
    ByteWriter out;
    out.U32(0x04034B50).U16(20).U16(0).U16(8).U16(0).U16(0);
    out.U32(crc.value_or(
        static_cast<uint32_t>(::crc32(0, content.data(), static_cast<uInt>(content.size())))));
    out.U32(compressedSize.value_or(static_cast<uint32_t>(packed.size())));
    out.U32(uncompressedSize.value_or(static_cast<uint32_t>(content.size())));
    out.U16(nameLength.value_or(static_cast<uint16_t>(name.size())))
        .U16(static_cast<uint16_t>(extra.size()));
    out.Append(BytesOfElements(name)).Append(extra).Append(packed);
    return out.U32(0x02014B50).Take();  // The central directory would follow.
  }
};

Bytes Pattern(size_t size) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
  return bytes;
}

TEST(Unzip, GivesTheFirstMemberByteForByte) {
  const Bytes content = Pattern(300'000);
  const auto member = UnzipFirstMember(Archive{.content = content}.Build());
  ASSERT_TRUE(member) << member.Status();
  EXPECT_EQ(member->name, u"B810Q.CAP");
  EXPECT_EQ(CopyOf(member->data), content);
}

TEST(Unzip, ReadsAnArchiveMadeByZip) {
  const auto member =
      UnzipFirstMember(fake::ReadHostFile(QX_SOURCE_DIR "/tests/fuzz/corpus/zip/zip_made"));
  ASSERT_TRUE(member) << member.Status();
  EXPECT_EQ(member->name, u"B810Q.CAP");
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "firmware image ";
  EXPECT_EQ(std::string(member->data.begin(), member->data.end()), expected);
}

TEST(Unzip, ChecksEveryFieldAgainstTheArchive) {
  const Bytes content = Pattern(1000);
  const size_t packed = RawDeflate(content).size();
  const struct {
    const char* what;
    Archive archive;
    EFI_STATUS status;
  } cases[] = {
      {"wrong CRC", {.content = content, .crc = 1}, EFI_CRC_ERROR},
      {"data beyond the archive",
       {.content = content, .compressedSize = uint32_t(packed + 10)},
       EFI_VOLUME_CORRUPTED},
      {"name beyond the archive", {.content = content, .nameLength = 0xFFFF}, EFI_VOLUME_CORRUPTED},
      {"empty name", {.content = content, .name = ""}, EFI_VOLUME_CORRUPTED},
      {"name of 128", {.content = content, .name = std::string(128, 'n')}, EFI_VOLUME_CORRUPTED},
      {"name with a zero",
       {.content = content, .name = std::string("a\0b", 3)},
       EFI_VOLUME_CORRUPTED},
      {"empty member", {.content = {}}, EFI_VOLUME_CORRUPTED},
      {"data cut short",
       {.content = content, .compressedSize = uint32_t(packed / 2)},
       EFI_CRC_ERROR},
      {"size too small", {.content = content, .uncompressedSize = 999}, EFI_CRC_ERROR},
      {"output too large",
       {.content = content, .uncompressedSize = 0xFFFFFFFF},
       EFI_OUT_OF_RESOURCES},
  };
  for (const auto& c : cases) {
    const auto member = UnzipFirstMember(c.archive.Build());
    EXPECT_FALSE(member) << c.what;
    EXPECT_EQ(member.Status(), c.status) << c.what;
  }
  EXPECT_TRUE(UnzipFirstMember(Archive{.content = content, .name = std::string(127, 'n')}.Build()));

  const Bytes whole = Archive{.content = content}.Build();
  for (size_t size : {0, 10, 29, 30, 40})
    EXPECT_FALSE(UnzipFirstMember(ByteView(whole).first(size))) << size;
}

TEST(Unzip, SavesOnlyUnderTheLastComponent) {
  const struct {
    std::u16string_view name;
    std::optional<std::u16string> file;
  } cases[] = {
      {u"B810Q.CAP", u"B810Q.CAP"},
      {u"EFI/BOOT/BOOTX64.EFI", u"BOOTX64.EFI"},
      {u"..\\..\\x.bin", u"x.bin"},
      {u"dir/", {}},
      {u"a/.", {}},
      {u"a\\..", {}},
      {u"..", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(MemberFileName(c.name), c.file);
}

}  // namespace
}  // namespace qx::net
