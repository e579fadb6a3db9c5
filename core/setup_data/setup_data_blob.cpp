#include "core/setup_data/setup_data_blob.h"

#include "core/setup_data/blob_decoder.h"
#include "runtime/firmware_file.h"
#include "uefi/board/setup_forms.h"

namespace qx {

EFI_STATUS LoadSetupData() {
  const auto section = ReadOwnFreeformSection(kSetupDataSectionGuid);
  if (!section) return section.Status();
  auto blob = DecodeSetupDataHeader(*section);
  if (!blob) return EFI_VOLUME_CORRUPTED;
  InstallSetupBlob(std::move(*blob));
  return EFI_SUCCESS;
}

}  // namespace qx
