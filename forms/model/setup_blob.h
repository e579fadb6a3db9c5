// What the firmware build knew about the board's forms, decoded from the setup-data blob. It stays
// as it is for the driver's life; the live lists start from it.
#pragma once

#include <vector>

#include "forms/model/setup_page.h"

namespace qx {

struct BlobControl {
  SETUP_CONTROL record;  // Without handle, opcode and condition.

  // Of the opcode in its forms package, header included; 0 for none.
  uint64_t ifrOffset = 0;
  // From the opcode, or from the package's start when there is no opcode; 0 for none.
  int64_t conditionDistance = 0;
};

struct BlobPage {
  SETUP_PAGE record;  // Without handle and controls.
  std::vector<BlobControl> controls;
};

struct BlobFormSet {
  FORMSET_INFO info;
  uint32_t packageLength = 0;  // At build time. The first row has none.
};

struct SetupBlob {
  EFI_GUID formSetGuid{};
  std::vector<BlobPage> pages;  // The first is the root page.
  std::vector<SETUP_VARIABLE> variables;
  std::vector<BlobFormSet> formSets;
  std::vector<SPECIAL_VARSTORE_ENTRY> specialVariables;
};

// Keeps the blob, and makes its variables, formsets and pages the live lists.
void InstallSetupBlob(SetupBlob blob);

// Empty until one is installed.
const SetupBlob& GetSetupBlob();

}  // namespace qx
