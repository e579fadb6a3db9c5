#include "forms/popups/input_action.h"

#include "core/console/key_reader.h"

namespace qx {
namespace {

constexpr uint64_t kTickPeriod = Milliseconds(100);

}  // namespace

UI_INPUT_ACTION::UI_INPUT_ACTION() {
  auto timer = CreateTimerEvent(TimerPeriodic, kTickPeriod, OnInputActionTick, this);
  if (timer) timer_ = std::move(*timer);
}

void EFIAPI UI_INPUT_ACTION::OnInputActionTick(EFI_EVENT, void* self) {
  auto& source = *static_cast<UI_INPUT_ACTION*>(self);
  source.ticks_ = source.ticks_ + 1;
}

EFI_STATUS UI_INPUT_ACTION::GetAction() {
  if (action_.kind != UI_ACTION_RECORD::Kind::None) return EFI_SUCCESS;
  if (const uint32_t ticks = ticks_) {
    ticks_ = 0;
    action_ = {.kind = UI_ACTION_RECORD::Kind::Ticks, .ticks = ticks};
    return EFI_SUCCESS;
  }
  action_ = {};
  const auto key = ReadKeyWithTimeout();
  if (!key) return EFI_UNSUPPORTED;
  SetKey(*key);
  return EFI_SUCCESS;
}

void UI_INPUT_ACTION::ClearAction() {
  action_ = {};
}

void UI_INPUT_ACTION::SetKey(const KEY_RECORD& key) {
  action_ = {.kind = UI_ACTION_RECORD::Kind::Key, .key = key};
}

}  // namespace qx
