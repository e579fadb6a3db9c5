#include <algorithm>

#include "core/boot/legacy/bbs_table.h"
#include "core/boot/legacy/device_group.h"
#include "core/variables/defaults.h"

namespace qx {
namespace {

bool IsUsbDevicePath(const DevicePath& path) {
  return path.FindNode(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
         path.FindNode(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP) ||
         path.FindNode(MESSAGING_DEVICE_PATH, MSG_USB_WWID_DP);
}

bool StartsWithUsbDevice(const LEGACY_DEVICE_GROUP& group, const BbsInfo& bbs) {
  return !group.entries.empty() && IsUsbDevicePath(bbs.PathOf(BbsIndexOf(group.entries.front())));
}

// USB drives form a hard-disk group of their own, which only its devices tell from the other.
bool IsSameGroup(const LEGACY_DEVICE_GROUP& a, const LEGACY_DEVICE_GROUP& b, const BbsInfo& bbs) {
  if (a.deviceType != b.deviceType) return false;
  return a.deviceType != BBS_HARDDISK || StartsWithUsbDevice(a, bbs) == StartsWithUsbDevice(b, bbs);
}

}  // namespace

Bytes ReorderLegacyDevOrderGroups(ByteView defaultOrder) {
  if (defaultOrder.empty()) return {};
  const auto bbs = GetBbsInfo();
  const auto stored = ReadVariableAllocated(kLegacyDevOrderVariable);
  if (!bbs || !stored || stored->size() != defaultOrder.size()) return {};

  const LegacyGroupList defaults = ParseLegacyGroups(defaultOrder);
  const LegacyGroupList current = ParseLegacyGroups(*stored);
  Bytes order;
  for (const LEGACY_DEVICE_GROUP& group : current.groups) {
    const auto partner = std::find_if(
        defaults.groups.begin(), defaults.groups.end(),
        [&](const LEGACY_DEVICE_GROUP& other) { return IsSameGroup(group, other, *bbs); });
    if (partner == defaults.groups.end()) {
      if (defaults.damaged) return {};
      continue;
    }
    order.insert(order.end(), defaultOrder.begin() + partner->offset,
                 defaultOrder.begin() + partner->end);
    if (order.size() > stored->size()) break;
  }
  return !current.damaged && order.size() == stored->size() ? order : *stored;
}

}  // namespace qx
