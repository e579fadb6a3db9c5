// The DNS client's wire format: the one-question A query that it sends and the check of the
// answer that comes back. Both work on bytes alone, so the tests and the fuzzer run them as the
// firmware does.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx::net {

inline constexpr size_t kDnsQueryLimit = 128;
inline constexpr size_t kDnsLabelLimit = 31;
inline constexpr uint16_t kDnsPort = 53;

// Nothing when a label is empty or longer than 31 characters, or the query outgrows 128 bytes.
std::optional<Bytes> BuildDnsQuery(uint16_t transactionId, std::string_view hostName);

struct DnsAnswer {
  std::optional<EFI_IPv4_ADDRESS> address;
  std::string_view complaint;  // The debug line of the first check that failed.
};

// The first A record of the answer to `query`. The answer must be a response with recursion
// available, echo the question, and hold a record of type A, class IN and four bytes of data.
DnsAnswer DNS_CheckAnswer(ByteView answer, ByteView query);

}  // namespace qx::net
