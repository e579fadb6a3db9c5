#include "update/net/zip_member.h"

#include <zlib.h>

#include <algorithm>

#include "runtime/byte_reader.h"
#include "runtime/text.h"

namespace qx::net {
namespace {

constexpr size_t kCrcOffset = 14;
constexpr int kRawDeflateWindow = -MAX_WBITS;  // Negative: no zlib wrapper around the data.

// Inflates into `output` and gives how much came out. The decoder's verdict is not asked for: a
// member that it cannot read whole fails the CRC-32 check. ZIP sizes have 32 bits, as zlib's do.
size_t Inflate(ByteView input, ByteSpan output) {
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindow) != Z_OK) return 0;
  stream.next_in = input.data();
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  inflate(&stream, Z_FINISH);
  const size_t produced = output.size() - stream.avail_out;
  inflateEnd(&stream);
  return produced;
}

uint32_t Crc32(ByteView bytes) {
  return static_cast<uint32_t>(
      crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

}  // namespace

Result<ZipMember> UnzipFirstMember(ByteView archive) {
  ByteReader in(archive, kCrcOffset);
  const uint32_t expectedCrc = in.U32();
  const uint32_t compressedSize = in.U32();
  const uint32_t uncompressedSize = in.U32();
  const uint16_t nameLength = in.U16();
  const uint16_t extraLength = in.U16();
  const ByteView name = in.Bytes(nameLength);
  in.Skip(extraLength);
  const ByteView data = in.Bytes(compressedSize);
  if (!in.Ok() || name.empty() || name.size() > kMemberNameLimit || uncompressedSize == 0 ||
      std::ranges::find(name, 0) != name.end())
    return Failure{EFI_VOLUME_CORRUPTED};

  Buffer output = Buffer::Allocate(uncompressedSize);
  if (!output) return Failure{EFI_OUT_OF_RESOURCES};
  const size_t produced = Inflate(data, output);
  if (produced == 0) return Failure{EFI_VOLUME_CORRUPTED};
  if (Crc32(ByteView(output).first(produced)) != expectedCrc) return Failure{EFI_CRC_ERROR};
  if (!output.Resize(produced)) return Failure{EFI_OUT_OF_RESOURCES};
  const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
  return ZipMember{AsciiToUnicode(text), std::move(output)};
}

std::optional<std::u16string> MemberFileName(std::u16string_view name) {
  const size_t separator = name.find_last_of(u"/\\");
  const std::u16string_view last =
      separator == std::u16string_view::npos ? name : name.substr(separator + 1);
  if (last.empty() || last == u"." || last == u"..") return std::nullopt;
  return std::u16string(last);
}

}  // namespace qx::net
