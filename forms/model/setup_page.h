// A form as setup shows it, and the formset that it belongs to.
#pragma once

#include <vector>

#include "forms/model/setup_control.h"

namespace qx {

struct FORMSET_INFO {
  EFI_GUID guid{};
  uint16_t formSetClass = 0;
  uint16_t subclass = 0;

  friend bool operator==(const FORMSET_INFO&, const FORMSET_INFO&) = default;
};

struct SETUP_PAGE {
  // Null for the root page, for a page of the blob whose driver is absent, and for a page whose
  // formset was removed. Walks over the controls of all pages take only those with a handle.
  EFI_HII_HANDLE handle = nullptr;
  uint16_t formSetIndex = 0;
  EFI_FORM_ID formId = 0;
  EFI_STRING_ID title = 0;
  PageKey key = kRootPageKey;
  PageKey parentKey = kRootPageKey;

  bool hidden = false;
  bool modal = false;
  bool unplaced = false;  // The top page of a formset that the blob does not know.
  bool standardFormMap = false;
  bool removed = false;  // Its formset was just withdrawn, and a new parse may take its place.

  // In display order. The records belong to the setup data.
  std::vector<SETUP_CONTROL*> controls;

  // Of a parsed page: its opcode, and the conditions around it from the outermost on, unless they
  // are very many.
  IfrOp form;
  std::vector<IfrOp> formConditions;
  SharedIfr ifrBytes;
};

}  // namespace qx
