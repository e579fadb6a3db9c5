// Formatted text. Arguments carry their types, so a format that does not match them, such as a bad
// translation, gives a wrong text but never a wild read.
//
//   %s  UTF-16 text      %S %a  8-bit text      %c  character      %%  a percent sign
//   %d %i  signed        %u  unsigned           %x %X  hexadecimal (32 bits; 64 after "l")
//   %p  64-bit address   %g %G  GUID            %r  name of a status
//
// A width, as digits or "*", pads on the left with blanks, or with zeros after the flag "0".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "uefi/base.h"

namespace qx {

class FormatArgument {
 public:
  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> FormatArgument(T number)
      : number_(static_cast<uint64_t>(number)) {}
  FormatArgument(const void* address) : number_(reinterpret_cast<uintptr_t>(address)) {}
  FormatArgument(const char16_t* text) : wide_(text ? text : u"") {}
  FormatArgument(const std::u16string& text) : wide_(text) {}
  FormatArgument(std::u16string_view text) : wide_(text) {}
  FormatArgument(const char* text) : narrow_(text ? text : "") {}
  FormatArgument(const std::string& text) : narrow_(text) {}
  FormatArgument(std::string_view text) : narrow_(text) {}
  FormatArgument(const EFI_GUID& guid) : guid_(guid) {}

  uint64_t Number() const { return number_; }
  std::u16string Text() const;
  const EFI_GUID& Guid() const { return guid_; }

 private:
  uint64_t number_ = 0;
  std::u16string_view wide_;
  std::string_view narrow_;
  EFI_GUID guid_{};
};

std::u16string VSPrintWide(std::u16string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
  return VSPrintWide(format, std::array<FormatArgument, sizeof...(arguments)>{arguments...});
}

std::string FormatAsciiList(std::string_view format, std::span<const FormatArgument> arguments);

template <typename... Arguments>
std::string FormatAscii(std::string_view format, const Arguments&... arguments) {
  return FormatAsciiList(format, std::array<FormatArgument, sizeof...(arguments)>{arguments...});
}

}  // namespace qx
