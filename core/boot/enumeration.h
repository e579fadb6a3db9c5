// Reads the load options from their variables and brings the orders in line with them.
#pragma once

#include <vector>

#include "core/boot/boot_option.h"
#include "runtime/variable.h"

namespace qx {

// Counts for the setup forms, which repeat a row once for each.
inline constexpr VariableId kBootOptionCountVariable{u"BootManager",
                                                     "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid};
inline constexpr VariableId kBootMenuCountVariable{u"BootNowCount",
                                                   "052E6EB0-F240-42C5-8309-45874545C6B4"_guid};
inline constexpr VariableId kDriverOptionCountVariable{u"DriverManager",
                                                       "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid};

// Rebuilds the boot options, the driver options and the hot keys. Malformed variables are passed
// over. In the special boot flow only the first option of BootOrder is read and nothing is written.
EFI_STATUS EnumerateBootOptions();

// Puts every hidden option behind the first later option that is not hidden, by swapping. The
// enumeration does so only when the board asks for it.
void MoveHiddenOptionsLast(std::vector<BOOT_OPTION>& options);

// Each order comes to name every option once: the active ones that it named before, the other
// active ones, then the inactive ones.
void RebuildBootOrder();
void RebuildDriverOrder();

}  // namespace qx
