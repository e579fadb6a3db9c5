// The builder's record of each HII handle that has forms.
#pragma once

#include <vector>

#include "forms/model/setup_page.h"

namespace qx {

// Where a question without storage keeps its value. It outlasts a new parse of the formset.
struct ScratchSlot {
  EFI_QUESTION_ID question = 0;
  uint16_t width = 0;
  uint16_t offset = 0;
};

struct HII_HANDLE_ENTRY {
  EFI_HII_HANDLE handle = nullptr;
  SharedIfr package;
  bool inBlob = false;                    // The blob has pages for it, up to date or not.
  bool parsed = false;                    // Its pages are in the list.
  bool dynamic = false;                   // It counts towards "DynamicPageCount".
  std::vector<ScratchSlot> scratchSlots;  // Sorted.
};

// Empty while nothing is built.
inline std::vector<HII_HANDLE_ENTRY> gHiiHandleEntries;

// Parses the entry's package into the live lists, and notes whether that made a dynamic formset.
void ParseHandleEntry(HII_HANDLE_ENTRY& entry);

// Writes "DynamicPageCount" and reloads it into the cache.
void PublishDynamicPageCount();

}  // namespace qx
