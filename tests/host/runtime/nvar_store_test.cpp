#include "runtime/nvar_store.h"

#include <gtest/gtest.h>

#include <numeric>

#include "runtime/byte_writer.h"

namespace qx {
namespace {

constexpr EFI_GUID kGuid = "11111111-2222-3333-4444-555555555555"_guid;
constexpr EFI_GUID kOtherGuid = "99999999-2222-3333-4444-555555555555"_guid;

constexpr uint8_t kAscii = 0x02, kOwnGuid = 0x04, kDataOnly = 0x08, kExtended = 0x10, kInUse = 0x80;
constexpr size_t kSizeField = 4, kNextField = 6, kFlagsField = 9, kGuidIndexField = 10;

Bytes Record(uint8_t flags, const Bytes& body, bool linked = false) {
  const auto size = static_cast<uint16_t>(10 + body.size());
  const uint32_t next = linked ? size : 0xFFFFFF;
  ByteWriter out;
  out.Append(BytesOfElements(std::string_view("NVAR"))).U16(size).U32(next | flags << 24);
  return out.Append(body).Take();
}

Bytes Named(std::string_view name, const Bytes& value, bool linked = false, uint8_t flags = 0) {
  return Record(kInUse | kAscii | flags, ByteWriter().U8(1).AsciiString(name).Append(value).Take(),
                linked);
}

Bytes Checksummed(std::string_view name, Bytes value) {
  value.insert(value.end(), {0x01, 0, 0, 5, 0});
  Bytes record = Named(name, value, false, kExtended);
  record.end()[-3] =
      -std::accumulate(record.begin() + kFlagsField, record.end(), record[kSizeField]);
  return record;
}

Bytes With(Bytes record, size_t offset, uint8_t value) {
  record.at(offset) = value;
  return record;
}

TEST(NvarStore, FindsTheNewestWholeValueOrNothing) {
  const Bytes filler = Named("Other", {9});
  const Bytes update = Record(kInUse | kDataOnly, {2, 2}, true);
  const Bytes lastUpdate = Record(kInUse | kDataOnly, {3});
  const Bytes wide =
      Record(kInUse | kOwnGuid, ByteWriter().Record(kGuid).Utf16String(u"V").U8(7).Take());
  const Bytes checksummed = Checksummed("V", {4, 5});

  const struct {
    const char* what;
    std::vector<Bytes> records;
    std::optional<Bytes> value;
  } cases[] = {
      {"behind another", {filler, Named("V", {1})}, Bytes{1}},
      {"own GUID, wide name", {wide}, Bytes{7}},
      {"two updates", {Named("V", {1}, true), update, lastUpdate}, Bytes{3}},
      {"link to a bad record",
       {Named("V", {1}, true), update, With(lastUpdate, 0, 'X')},
       Bytes{2, 2}},
      {"extended header", {checksummed}, Bytes{4, 5}},
      {"behind a bad record", {filler, With(filler, 0, 'X'), Named("V", {1})}, Bytes{1}},
      {"deleted, then written again",
       {With(Named("V", {1}), kFlagsField, kAscii), Named("V", {2})},
       Bytes{2}},
      {"longer name", {Named("VV", {1})}},
      {"other GUID", {With(Named("V", {1}), kGuidIndexField, 0)}},
      {"wrong checksum", {filler, With(checksummed, 13, 0xEE)}},
      {"bad first record", {With(filler, 0, 'X'), Named("V", {1})}},
      {"size field of zero on the way", {filler, With(filler, kSizeField, 0), Named("V", {1})}},
      {"size beyond the image", {filler, With(Named("V", {1}), kSizeField + 1, 0x40)}},
      {"link into itself", {filler, With(Named("V", {1}, true), kNextField, 1)}},
      {"GUID index beyond the image", {filler, With(Named("V", {1}), kGuidIndexField, 200)}},
      {"name without an end", {filler, Record(kInUse | kAscii, {1, 'V'})}},
      {"own GUID cut short", {filler, Record(kInUse | kAscii | kOwnGuid, {1, 'V', 0})}},
      {"extended header beyond the record", {filler, Named("V", {1, 0x40, 0}, false, kExtended)}},
      {"extended header over the name", {filler, Named("V", {0, 5, 0}, false, kExtended)}},
  };
  for (const auto& [what, records, expected] : cases) {
    ByteWriter image;
    for (const Bytes& record : records) image.Append(record);
    image.Record(kGuid).Record(kOtherGuid);
    const auto found = NvarGetVariable(image.Written(), u"V", kGuid);
    EXPECT_EQ(found ? std::optional(CopyOf(*found)) : std::nullopt, expected) << what;
  }
}

}  // namespace
}  // namespace qx
