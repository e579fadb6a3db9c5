#include "runtime/load_option.h"

#include "runtime/byte_reader.h"
#include "runtime/byte_writer.h"
#include "runtime/format.h"
#include "runtime/text.h"

namespace qx {
namespace {

constexpr size_t kNumberDigits = 4;

}  // namespace

std::optional<LoadOption> ParseLoadOption(ByteView variable) {
  ByteReader in(variable);
  const uint32_t attributes = in.U32();
  const uint16_t pathListSize = in.U16();
  std::u16string description = in.Utf16String();
  const ByteView pathList = in.Bytes(pathListSize);
  if (!in.Ok()) return std::nullopt;

  auto path = DevicePath::Parse(pathList);
  if (!path) return std::nullopt;
  const ByteView furtherPaths = pathList.subspan(path->AsBytes().size());
  return LoadOption{attributes, std::move(description), std::move(*path), CopyOf(furtherPaths),
                    CopyOf(in.Rest())};
}

Bytes SerializeLoadOption(const LoadOption& option) {
  const ByteView path = option.devicePath.AsBytes();
  return ByteWriter()
      .U32(option.attributes)
      .U16(static_cast<uint16_t>(path.size() + option.furtherPaths.size()))
      .Utf16String(option.description)
      .Append(path)
      .Append(option.furtherPaths)
      .Append(option.optionalData)
      .Take();
}

std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number) {
  return Format(u"%s%04X", prefix, number);
}

std::optional<uint16_t> OptionNumberOf(std::u16string_view prefix, std::u16string_view name) {
  if (name.size() != prefix.size() + kNumberDigits) return std::nullopt;
  if (ToUpper(name.substr(0, prefix.size())) != ToUpper(prefix)) return std::nullopt;

  uint16_t number = 0;
  for (const char16_t character : name.substr(prefix.size())) {
    const auto digit = HexDigitValue(character);
    if (!digit) return std::nullopt;
    number = static_cast<uint16_t>(number * 16 + *digit);
  }
  return number;
}

std::optional<LoadOption> ReadLoadOption(const std::u16string& name) {
  const auto variable = ReadVariableAllocated({name.c_str(), EFI_GLOBAL_VARIABLE});
  return variable ? ParseLoadOption(*variable) : std::nullopt;
}

OptionOrder ReadOptionOrder(const VariableId& id) {
  return ElementsFrom<uint16_t>(ReadVariableAllocated(id).ValueOr({}));
}

EFI_STATUS WriteOptionOrder(const VariableId& id, const OptionOrder& order) {
  const EFI_STATUS status = WriteVariable(id, kStoredRuntimeVariable, BytesOfElements(order));
  return order.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

}  // namespace qx
