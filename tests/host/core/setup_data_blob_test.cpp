#include "core/setup_data/setup_data_blob.h"

#include "core/setup_data/blob_decoder.h"
#include "core/setup_data/blob_format.h"
#include "runtime/byte_reader.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/post_services.h"
#include "uefi/form_browser2.h"

namespace qx {
namespace {

const ByteView kBlob = board_forms::kForms.setupData;

TEST(SetupDataBlob, IsFoundBehindOtherSections) {
  fake::AddOwnFreeformSection(kBoardFormSetGuid, Bytes(100, 0xEE));
  fake::StartDriverOnBoard();
  EXPECT_EQ(gVariableCache.size(), GetSetupBlob().variables.size());
  EXPECT_EQ(GetCachedSetupVariable(variable_index::kBootTimeout), (Bytes{3, 0}));
}

TEST(SetupDataBlob, WithoutAGoodOneTheDriverLeavesNothingBehind) {
  EXPECT_EQ(fake::StartDriver({}), EFI_NOT_FOUND);
  EXPECT_EQ(LocateProtocol<POST_SERVICES_PROTOCOL>(), nullptr);
  EXPECT_EQ(LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(), nullptr);

  fake::AddOwnFreeformSection(kSetupDataSectionGuid, kBlob.first(kBlob.size() - 1));
  EXPECT_EQ(LoadSetupData(), EFI_VOLUME_CORRUPTED);
}

TEST(SetupDataBlob, OneDamagedFieldRefusesIt) {
  using blob::SETUP_DATA_HEADER;
  const auto header = RecordFrom<SETUP_DATA_HEADER>(kBlob);
  const auto pageAt = [&](size_t key) {
    return ByteReader(kBlob, header.pageList + 4 + 4 * key).U32();
  };
  const struct {
    const char* what;
    size_t offset;
    uint16_t value;
  } cases[] = {
      {"page list", offsetof(SETUP_DATA_HEADER, pageList) + 2, 0x7FFF},
      {"control region", offsetof(SETUP_DATA_HEADER, controlRegion) + 2, 0xFFFF},
      {"package lengths", offsetof(SETUP_DATA_HEADER, packageLengths),
       uint16_t(header.specialList)},
      {"no variables", header.variableList, 0},
      {"variable count", header.variableList + 2u, 0xFFFF},
      {"special entry", header.specialList + 6u, 1},
      {"control count", pageAt(1) + offsetof(blob::Page, controlCount) + 2, 0x4000},
      {"page key", pageAt(1) + offsetof(blob::Page, key), 2},
      {"circle of parents", pageAt(1) + offsetof(blob::Page, parentKey), 2},
      {"parent of the root", pageAt(0) + offsetof(blob::Page, parentKey), 999},
      {"formset row", pageAt(1) + offsetof(blob::Page, formSetIndex), 2},
      {"variable index", header.controlRegion + offsetof(blob::Control, variableIndex), 999},
      {"target page", header.controlRegion + offsetof(blob::Control, targetPageKey), 999},
      {"default size", header.controlRegion + offsetof(blob::Control, defaultSize), 0xFFFF},
  };
  ASSERT_TRUE(DecodeSetupDataHeader(kBlob));
  for (const auto& [what, offset, value] : cases) {
    Bytes damaged = CopyOf(kBlob);
    CopyBytes(ByteSpan(damaged).subspan(offset), BytesOf(value));
    EXPECT_FALSE(DecodeSetupDataHeader(damaged)) << what;
  }
}

}  // namespace
}  // namespace qx
