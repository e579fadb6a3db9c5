// Boot and driver options follow the same rules; this is what tells the two kinds apart.
#pragma once

#include <algorithm>

#include "core/boot/boot_option.h"
#include "forms/model/setup_variable.h"

namespace qx {

struct OptionKind {
  std::vector<BOOT_OPTION>& options;
  uint16_t& marker;
  std::u16string_view prefix;
  VariableId orderVariable;
  VariableIndex orderIndex;

  BOOT_OPTION* Find(uint16_t number) const;
  OptionOrder CachedOrder() const;
  void SetCachedOrder(const OptionOrder& order) const;
};

extern const OptionKind kBootKind;
extern const OptionKind kDriverKind;

inline bool Contains(std::span<const uint16_t> order, uint16_t number) {
  return std::ranges::find(order, number) != order.end();
}

}  // namespace qx
