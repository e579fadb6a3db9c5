// The variables around the boot options: the legacy device groups and the hot keys. The groups
// also serve as orders for setup's choices to rearrange.

#include <algorithm>
#include <cstdlib>

#include "core/boot/hot_key_option.h"
#include "core/boot/legacy/device_group.h"
#include "core/boot/order_rules.h"

namespace {

constexpr uint16_t kMarker = 0xFFFF;

void Require(bool condition) {
  if (!condition) std::abort();
}

// A choice among the entries themselves loses none of them.
void Rearrange(std::vector<uint16_t> order, uint32_t selector) {
  const std::vector<uint16_t> before = order;
  const uint16_t choice = order[(selector >> 16) % order.size()];
  qx::ApplyOrderChoice(order, (selector & 0xFFFF) % order.size(), choice, kMarker);
  Require(choice == kMarker || std::is_permutation(order.begin(), order.end(), before.begin()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::ParseHotKeyOption({data, size});

  qx::Bytes stored(data, data + size);
  qx::Bytes rewritten;
  for (const qx::LEGACY_DEVICE_GROUP& group : qx::ParseLegacyGroups(stored).groups) {
    qx::StoreLegacyEntries(stored, group);
    const size_t offset = qx::AppendLegacyGroup(rewritten, group);
    const auto copy = qx::ParseLegacyGroup(rewritten, offset);
    Require(copy && copy->entries == group.entries);
    if (!group.entries.empty()) Rearrange(group.entries, group.deviceType);
  }
  Require(std::equal(stored.begin(), stored.end(), data));
  return 0;
}
