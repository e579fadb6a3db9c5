// The root page, which links to the blob's main pages and to every parsed formset.
#pragma once

#include "forms/model/setup_page.h"

namespace qx {

// The blob's own root controls stand for this many links.
void StartRootLinks(size_t blobLinks);

// A REF opcode that lives in no driver's package.
SharedIfr SynthesizeRef(EFI_STRING_ID prompt, EFI_STRING_ID help);

// Adds a link when the page is one of the board's main pages.
void AddMainPageRootLink(const SETUP_PAGE& page);

// A formset that is parsed again keeps its link.
void AddFormSetRootLink(EFI_HII_HANDLE handle, PageKey topPage);

}  // namespace qx
