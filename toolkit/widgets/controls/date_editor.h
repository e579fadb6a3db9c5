// Edits a date: day, month and year, the year from 1990 to 2100. The shown text reads
// month/day/year. A month or a year that changes leaves the day as it is, so that 31 February can
// be set: the receiver of the value checks the date.
#pragma once

#include "toolkit/widgets/controls/date_time_editor.h"

namespace qx {

class CDateEditor final : public CDateTimeEditor {
 public:
  static constexpr uint32_t kFirstYear = 1990;
  static constexpr uint32_t kLastYear = 2100;

  explicit CDateEditor(CViewElement* parent);

 private:
  std::array<uint32_t, kFieldCount> ReadFields(const EFI_TIME& time) const override;
  void WriteFields(EFI_TIME& time, const std::array<uint32_t, kFieldCount>& fields) const override;
  FieldRange RangeOf(size_t field) const override;
  int LastFieldDigits() const override { return 4; }
};

}  // namespace qx
