// Edits a time of day: hour, minute and second.
#pragma once

#include "toolkit/widgets/controls/date_time_editor.h"

namespace qx {

class CTimeEditor final : public CDateTimeEditor {
 public:
  explicit CTimeEditor(CViewElement* parent);

 private:
  std::array<uint32_t, kFieldCount> ReadFields(const EFI_TIME& time) const override;
  void WriteFields(EFI_TIME& time, const std::array<uint32_t, kFieldCount>& fields) const override;
  FieldRange RangeOf(size_t field) const override;
  int LastFieldDigits() const override { return 2; }
};

}  // namespace qx
