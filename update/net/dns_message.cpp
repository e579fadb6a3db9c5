#include "update/net/dns_message.h"

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"

namespace qx::net {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr uint16_t kStandardQueryFlags = 0x0100;  // RD set, QR clear, opcode 0.
constexpr uint8_t kResponseBit = 0x80;            // QR, in the first flags byte.
constexpr uint8_t kRecursionAvailableBit = 0x80;  // RA, in the second flags byte.
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr size_t kAddressLength = 4;
constexpr uint8_t kPointerMarker = 0xC0;
constexpr size_t kFlagsOffset = 2;

// Moves past a name in the label form, the pointer form or labels ending in a pointer.
bool SkipName(ByteReader& in) {
  while (in.Ok()) {
    const uint8_t length = in.U8();
    if (length == 0) return in.Ok();
    if ((length & kPointerMarker) == kPointerMarker) {
      in.U8();
      return in.Ok();
    }
    if ((length & kPointerMarker) != 0) return false;
    in.Skip(length);
  }
  return false;
}

}  // namespace

std::optional<Bytes> BuildDnsQuery(uint16_t transactionId, std::string_view hostName) {
  ByteWriter query;
  query.BigU16(transactionId).BigU16(kStandardQueryFlags).BigU16(1).BigU16(0).BigU16(0).BigU16(0);
  size_t start = 0;
  while (true) {
    const size_t dot = hostName.find('.', start);
    const std::string_view label = hostName.substr(start, dot - start);
    if (label.empty() || label.size() > kDnsLabelLimit) return std::nullopt;
    query.U8(static_cast<uint8_t>(label.size())).Append(BytesOfElements(label));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  query.U8(0).BigU16(kTypeA).BigU16(kClassIn);
  if (query.Size() > kDnsQueryLimit) return std::nullopt;
  return query.Take();
}

DnsAnswer DNS_CheckAnswer(ByteView answer, ByteView query) {
  if (query.size() < kHeaderSize + 5) return {{}, "question query wrong!\n"};
  ByteReader in(answer);
  const auto id = in.Bytes(2);
  if (!in.Ok() || CompareMemory(id.data(), query.data(), 2) != 0)
    return {{}, "Transaction ID wrong!\n"};
  const uint8_t flags = in.U8();
  const uint8_t moreFlags = in.U8();
  if (!(flags & kResponseBit) || !(moreFlags & kRecursionAvailableBit))
    return {{}, "Query error: not standard query!\n"};
  const uint16_t questions = in.BigU16();
  if (!in.Ok() || questions != ByteReader(query, kFlagsOffset + 2).BigU16())
    return {{}, "question count wrong!\n"};
  const uint16_t answers = in.BigU16();
  in.Seek(kHeaderSize);

  const ByteView askedName = query.subspan(kHeaderSize, query.size() - kHeaderSize - 4);
  const ByteView name = in.Bytes(askedName.size());
  if (!in.Ok() || CompareMemory(name.data(), askedName.data(), name.size()) != 0)
    return {{}, "question query wrong!\n"};
  const uint16_t type = in.BigU16();
  const uint16_t klass = in.BigU16();
  if (!in.Ok() || type != kTypeA || klass != kClassIn) return {{}, "Not Type A,Class IN!\n"};

  for (uint16_t record = 0; record < answers && in.Ok(); ++record) {
    if (!SkipName(in)) break;
    const uint16_t recordType = in.BigU16();
    const uint16_t recordClass = in.BigU16();
    in.Skip(4);  // TTL
    const uint16_t length = in.BigU16();
    const ByteView data = in.Bytes(length);
    if (!in.Ok()) break;
    if (recordType == kTypeA && recordClass == kClassIn && length == kAddressLength)
      return {RecordFrom<EFI_IPv4_ADDRESS>(data), {}};
  }
  return {{}, "no IP answer!\n"};
}

}  // namespace qx::net
