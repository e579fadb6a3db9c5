#include "toolkit/widgets/controls/date_editor.h"

#include "runtime/calendar.h"

namespace qx {
namespace {

enum Field : size_t { kDay, kMonth, kYear };

constexpr uint32_t kMonths = 12;

}  // namespace

CDateEditor::CDateEditor(CViewElement* parent) : CDateTimeEditor(parent, kWhite) {}

std::array<uint32_t, CDateTimeEditor::kFieldCount> CDateEditor::ReadFields(
    const EFI_TIME& time) const {
  return {time.Day, time.Month, time.Year};
}

void CDateEditor::WriteFields(EFI_TIME& time,
                              const std::array<uint32_t, kFieldCount>& fields) const {
  time.Day = static_cast<uint8_t>(fields[kDay]);
  time.Month = static_cast<uint8_t>(fields[kMonth]);
  time.Year = static_cast<uint16_t>(fields[kYear]);
}

auto CDateEditor::RangeOf(size_t field) const -> FieldRange {
  switch (field) {
    case kDay:
      return {1, static_cast<uint32_t>(DaysInMonth(static_cast<int>(GetField(kYear)),
                                                   static_cast<int>(GetField(kMonth))))};
    case kMonth: return {1, kMonths};
    default: return {kFirstYear, kLastYear};
  }
}

}  // namespace qx
