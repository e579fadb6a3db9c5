#include "core/boot/legacy/bbs_priorities.h"

#include "core/boot/legacy/bbs_table.h"
#include "core/boot/legacy/device_group.h"

namespace qx {
namespace {

constexpr uint16_t kFirstPriority = 0;

bool IsUnprioritized(uint16_t priority) {
  return priority == BBS_UNPRIORITIZED_ENTRY;
}

bool IsNeitherFirstNorBarred(uint16_t priority) {
  return priority != kFirstPriority && priority != BBS_DO_NOT_BOOT_FROM;
}

// Hands out rising priorities along the stored groups.
class PriorityPass {
 public:
  using Test = bool (*)(uint16_t priority);

  PriorityPass(const BbsInfo& bbs, uint16_t first, Test wantsPriority)
      : bbs_(bbs),
        order_(ReadVariableAllocated(kLegacyDevOrderVariable).ValueOr({})),
        next_(first),
        wantsPriority_(wantsPriority) {}

  // A damaged group ends the pass.
  void Run(std::span<const uint16_t> optionNumbers) {
    for (const uint16_t number : optionNumbers) {
      const BOOT_OPTION* option = FindBootOption(number);
      if (!option || option->groupDevices.empty()) continue;
      const auto group = ParseLegacyGroup(order_, option->groupOffset);
      if (!group) return;
      SetBbsGroupPriorities(*option, *group);
    }
  }

 private:
  void SetBbsGroupPriorities(const BOOT_OPTION& option, const LEGACY_DEVICE_GROUP& group) {
    for (const LEGACY_DEVICE_ENTRY& member : option.groupDevices) {
      BBS_TABLE* device = bbs_.Device(member.bbsIndex);
      if (device && !group.Contains(member.bbsIndex)) device->BootPriority = BBS_DO_NOT_BOOT_FROM;
    }
    for (const uint16_t entry : group.entries) {
      BBS_TABLE* device = IsLegacyEntryEnabled(entry) ? bbs_.Device(entry) : nullptr;
      if (device && wantsPriority_(device->BootPriority)) device->BootPriority = next_++;
    }
  }

  BbsInfo bbs_;
  Bytes order_;
  uint16_t next_;
  Test wantsPriority_;
};

void ClearPriorities(const BbsInfo& bbs) {
  for (BBS_TABLE& device : bbs.devices) {
    if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

void SetLegacyBbsPriorities(const BbsInfo& bbs, uint16_t first) {
  PriorityPass(bbs, first, IsUnprioritized).Run(ReadOptionOrder(kBootOrderVariable));
}

}  // namespace

void SetBbsPrioritiesFromBootOrder(const BOOT_OPTION& option,
                                   std::span<const uint16_t> restOfOrder) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return;
  ClearPriorities(*bbs);
  if (restOfOrder.empty()) restOfOrder = {&option.number, 1};
  PriorityPass(*bbs, kFirstPriority, IsNeitherFirstNorBarred).Run(restOfOrder);
}

EFI_STATUS PrioritizeLegacyDevice(const BOOT_OPTION& option, size_t position) {
  const auto bbs = GetBbsInfo();
  if (!bbs) return bbs.Status();
  BBS_TABLE* device = bbs->Device(option.groupDevices[position].bbsIndex);
  if (!device) return EFI_NOT_FOUND;

  ClearPriorities(*bbs);
  device->BootPriority = kFirstPriority;
  SetLegacyBbsPriorities(*bbs, kFirstPriority + 1);
  return EFI_SUCCESS;
}

}  // namespace qx
