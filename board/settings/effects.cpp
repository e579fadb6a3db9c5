#include "board/settings/effects.h"

#include "runtime/byte_writer.h"
#include "runtime/calendar.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/setup_variables.h"
#include "uefi/simple_text_input_ex.h"
#include "uefi/smbios.h"

namespace qx {
namespace {

void SetNumLock(bool on) {
  auto* keyboard = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  const uint8_t state = EFI_TOGGLE_STATE_VALID | (on ? EFI_NUM_LOCK_ACTIVE : 0);
  if (keyboard) keyboard->SetState(keyboard, &state);
}

void PublishAssetTag(std::u16string tag) {
  const auto* smbios = LocateProtocol<EFI_SMBIOS_PROTOCOL>();
  if (!smbios || tag.empty()) return;
  for (char16_t& character : tag) {
    if (character < ' ' || character > '~') character = '?';
  }
  constexpr uint8_t kStringCount = 1;
  constexpr EFI_SMBIOS_TABLE_HEADER kHeader{EFI_SMBIOS_TYPE_OEM_STRINGS,
                                            sizeof kHeader + sizeof kStringCount};
  ByteWriter record;
  record.Record(kHeader).U8(kStringCount).AsciiString(UnicodeToAscii(tag)).U8(0);
  uint16_t handle = SMBIOS_HANDLE_PI_RESERVED;
  smbios->Add(smbios, nullptr, &handle, record.Written().data());
}

void MoveToNextDay(EFI_TIME& time) {
  if (++time.Day <= DaysInMonth(time.Year, time.Month)) return;
  time.Day = 1;
  time.Month = time.Month % 12 + 1;
  if (time.Month == 1) ++time.Year;
}

// The clock takes an alarm only within the next 24 hours, and then repeats it daily.
void SetAlarm(uint8_t hour, uint8_t minute) {
  EFI_TIME time{};
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) return;
  if (std::pair(hour, minute) <= std::pair(time.Hour, time.Minute)) MoveToNextDay(time);
  time.Hour = hour;
  time.Minute = minute;
  time.Second = 0;
  gRT->SetWakeupTime(true, &time);
}

}  // namespace

void ApplySettings() {
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  if (!setup) return;
  SetNumLock(setup->bootNumLock);
  PublishAssetTag(TextFromBytes(BytesOf(setup->assetTag)));
  if (setup->wakeOnAlarm) {
    SetAlarm(setup->wakeHour, setup->wakeMinute);
  } else {
    gRT->SetWakeupTime(false, nullptr);
  }
}

}  // namespace qx
