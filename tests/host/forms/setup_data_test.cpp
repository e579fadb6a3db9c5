#include "forms/model/setup_data.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

SETUP_CONTROL Row(EFI_QUESTION_ID id, EFI_HII_HANDLE handle = nullptr) {
  SETUP_CONTROL control;
  control.handle = handle;
  control.questionId = id;
  return control;
}

// A blob page that belongs to no live handle lists records whose handle is null too.
TEST(SetupData, OnlyReleasedControlRecordsAreTakenAgain) {
  const auto handle = reinterpret_cast<EFI_HII_HANDLE>(1);
  SETUP_CONTROL* blobRow = AppendControlRecord(Row(1));
  SETUP_CONTROL* removed = AppendControlRecord(Row(2, handle));
  ReleaseControlRecord(*removed);
  EXPECT_EQ(CountControlRecords(), 1u);

  EXPECT_EQ(AppendControlRecord(Row(3, handle)), removed);
  EXPECT_NE(AppendControlRecord(Row(4, handle)), blobRow);
  EXPECT_EQ(blobRow->questionId, 1);
  EXPECT_EQ(removed->questionId, 3);
  EXPECT_EQ(CountControlRecords(), 3u);
}

}  // namespace
}  // namespace qx
