// IPv4 addresses written as dotted quads, as the user types them and as the board's settings give
// them. Shared by the HTTP helper's StrToIPv4 and by the constants made from settings.
#pragma once

#include <optional>
#include <string_view>

#include "uefi/base.h"

namespace qx::net {

template <typename Char>
constexpr bool IsAddressBlank(Char character) {
  return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Four decimal numbers of at most 255 separated by dots, with blanks before and after the whole.
template <typename Char>
constexpr std::optional<EFI_IPv4_ADDRESS> ParseIpv4Text(std::basic_string_view<Char> text) {
  constexpr unsigned kLargestOctet = 255;
  constexpr int kOctets = 4;
  size_t at = 0;
  while (at < text.size() && IsAddressBlank(text[at])) ++at;
  EFI_IPv4_ADDRESS address{};
  for (int octet = 0; octet < kOctets; ++octet) {
    if (octet > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const size_t first = at;
    unsigned value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      if (value > kLargestOctet) return std::nullopt;
    }
    if (at == first) return std::nullopt;
    address.Addr[octet] = static_cast<uint8_t>(value);
  }
  if (at < text.size() && !IsAddressBlank(text[at])) return std::nullopt;
  return address;
}

// For constants: a text that is not an address does not compile.
consteval EFI_IPv4_ADDRESS Ipv4Constant(std::string_view text) {
  const auto address = ParseIpv4Text(text);
  if (!address) __builtin_unreachable();
  return *address;
}

constexpr bool operator==(const EFI_IPv4_ADDRESS& a, const EFI_IPv4_ADDRESS& b) {
  for (int i = 0; i < 4; ++i) {
    if (a.Addr[i] != b.Addr[i]) return false;
  }
  return true;
}

}  // namespace qx::net
