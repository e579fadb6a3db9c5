#include "toolkit/widgets/controls/time_editor.h"

namespace qx {
namespace {

enum Field : size_t { kHour, kMinute, kSecond };

constexpr uint32_t kLastHour = 23;
constexpr uint32_t kLastMinute = 59;
constexpr uint32_t kLastSecond = 59;

}  // namespace

CTimeEditor::CTimeEditor(CViewElement* parent) : CDateTimeEditor(parent, kDefaultTextColor) {}

std::array<uint32_t, CDateTimeEditor::kFieldCount> CTimeEditor::ReadFields(
    const EFI_TIME& time) const {
  return {time.Hour, time.Minute, time.Second};
}

void CTimeEditor::WriteFields(EFI_TIME& time,
                              const std::array<uint32_t, kFieldCount>& fields) const {
  time.Hour = static_cast<uint8_t>(fields[kHour]);
  time.Minute = static_cast<uint8_t>(fields[kMinute]);
  time.Second = static_cast<uint8_t>(fields[kSecond]);
}

auto CTimeEditor::RangeOf(size_t field) const -> FieldRange {
  switch (field) {
    case kHour: return {0, kLastHour};
    case kMinute: return {0, kLastMinute};
    default: return {0, kLastSecond};
  }
}

}  // namespace qx
