// The stored form of boot and driver options, and the variables that put them in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/device_path.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr uint32_t LOAD_OPTION_ACTIVE = 0x1;
inline constexpr uint32_t LOAD_OPTION_HIDDEN = 0x8;

inline constexpr VariableId kBootOrderVariable{u"BootOrder", EFI_GLOBAL_VARIABLE};
inline constexpr VariableId kBootNextVariable{u"BootNext", EFI_GLOBAL_VARIABLE};
inline constexpr VariableId kBootCurrentVariable{u"BootCurrent", EFI_GLOBAL_VARIABLE};
inline constexpr VariableId kDriverOrderVariable{u"DriverOrder", EFI_GLOBAL_VARIABLE};

inline constexpr std::u16string_view kBootOptionPrefix = u"Boot";
inline constexpr std::u16string_view kDriverOptionPrefix = u"Driver";

// What a volume boots when its option names no file.
inline constexpr std::u16string_view kDefaultLoaderPath = u"\\EFI\\BOOT\\BOOTX64.EFI";

struct LoadOption {
  uint32_t attributes = 0;
  std::u16string description;
  DevicePath devicePath;  // The first path of the file path list.
  Bytes furtherPaths;     // The rest of the list, which only the option's author understands.
  Bytes optionalData;

  bool Active() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
  bool Hidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }

  friend bool operator==(const LoadOption&, const LoadOption&) = default;
};

// Nothing when the header, the terminated description or the device path does not fit.
std::optional<LoadOption> ParseLoadOption(ByteView variable);
Bytes SerializeLoadOption(const LoadOption& option);

// "Boot" and 10 give "Boot000A".
std::u16string OptionVariableName(std::u16string_view prefix, uint16_t number);

// The number in a name made of the prefix and four hexadecimal digits, in either case.
std::optional<uint16_t> OptionNumberOf(std::u16string_view prefix, std::u16string_view name);

// The option stored under this name and the global GUID; nothing when missing or malformed.
std::optional<LoadOption> ReadLoadOption(const std::u16string& name);

using OptionOrder = std::vector<uint16_t>;

// Every whole entry of the variable; none when it is missing.
OptionOrder ReadOptionOrder(const VariableId& id);

// An empty order deletes the variable, and succeeds when there is none to delete.
EFI_STATUS WriteOptionOrder(const VariableId& id, const OptionOrder& order);

}  // namespace qx
