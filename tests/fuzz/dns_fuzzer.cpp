// DNS answers, which any host on the path can forge.

#include <cstdlib>

#include "update/net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto query = qx::net::BuildDnsQuery(0x0102, "update.example");
  const auto answer = qx::net::DNS_CheckAnswer({data, size}, *query);
  if (answer.address.has_value() == answer.complaint.empty()) return 0;
  std::abort();
}
