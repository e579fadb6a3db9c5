#include "board/settings/lists.h"

#include "board/settings/list_variables.h"
#include "board/settings/settings_driver.h"
#include "board_forms.h"
#include "runtime/event.h"
#include "runtime/load_option.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"

namespace qx {
namespace {

using namespace board_forms;

constexpr EFI_GUID kDriverHealthGuid = "2A534210-9280-41D8-AE79-CADA01A2B127"_guid;

// The forms have one choice for each of these option numbers, with consecutive strings.
constexpr uint16_t kSlotCount = 32;
static_assert(kBootSlot31Text == kBootSlot0Text + kSlotCount - 1);
static_assert(kDriverSlot31Text == kDriverSlot0Text + kSlotCount - 1);

template <typename Record>
void Publish(const Record& record) {
  WriteVariable(kVariableOf<Record>, kVolatileBootVariable, BytesOf(record));
}

bool IsLegacy(const LoadOption& option) {
  return option.devicePath.FindNode(BBS_DEVICE_PATH, BBS_BBS_DP).has_value();
}

uint32_t OfferForDeletion(std::u16string_view prefix, EFI_STRING_ID firstText) {
  uint32_t offered = 0;
  for (uint16_t number = 0; number < kSlotCount; ++number) {
    const auto option = ReadLoadOption(OptionVariableName(prefix, number));
    if (!option || option->Hidden() || IsLegacy(*option)) continue;
    SetFormText(firstText + number, option->description);
    offered |= 1u << number;
  }
  return offered;
}

uint16_t CountLegacyOptions() {
  uint16_t count = 0;
  for (const uint16_t number : ReadOptionOrder(kBootOrderVariable)) {
    const auto option = ReadLoadOption(OptionVariableName(kBootOptionPrefix, number));
    if (option && IsLegacy(*option)) ++count;
  }
  return count;
}

void Withdraw(uint32_t DELETABLE_OPTIONS::*list, uint16_t number) {
  if (number >= kSlotCount) return;
  auto offered = ReadRecordVariable<DELETABLE_OPTIONS>().ValueOr({});
  offered.*list &= ~(1u << number);
  Publish(offered);
  SignalEventGroup(kOffersChangedGroup);
}

}  // namespace

void PublishCounts() {
  Publish(HEALTH_DRIVER_COUNT{static_cast<uint16_t>(LocateHandles(kDriverHealthGuid).size())});
  Publish(LEGACY_GROUP_COUNT{CountLegacyOptions()});
}

void OfferOptionsForDeletion() {
  Publish(DELETABLE_OPTIONS{OfferForDeletion(kBootOptionPrefix, kBootSlot0Text),
                            OfferForDeletion(kDriverOptionPrefix, kDriverSlot0Text)});
  SignalEventGroup(kOffersChangedGroup);
}

void WithdrawBootOption(uint16_t number) {
  Withdraw(&DELETABLE_OPTIONS::boot, number);
}

void WithdrawDriverOption(uint16_t number) {
  Withdraw(&DELETABLE_OPTIONS::driver, number);
}

}  // namespace qx
