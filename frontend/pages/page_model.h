// The page model of the setup pages: finding engine pages, their path, the first entry into the
// setup pages from the bring-up, and what is undone when setup is left without saving.
#pragma once

#include <string>
#include <string_view>

#include "forms/model/setup_page.h"

namespace qx {

// The first page, in page-list order, that has a handle, belongs to the board's formset and has
// that form id.
SETUP_PAGE* FindPageByFormId(EFI_FORM_ID formId);

struct FORM_REFERENCE {
  uint64_t formId = 0;
  EFI_GUID formSet{};
};
// The first page with that form id in that formset.
SETUP_PAGE* FindPageByFormsetAndId(const FORM_REFERENCE& form);

// The titles from the top page down to the page, joined by "\"; empty for the root page. Followed
// from the favourites, the way starts at their page and is cut at the depth followed.
std::u16string BuildPagePathText(PageKey key);
// The way down to a page as its back row shows it. A way too wide for the row loses titles from
// its top end, then characters, to "...", so that the page's own title stays in sight.
std::u16string FitBackRowPath(std::u16string_view path);

// The first entry into the setup pages (GUI_PAGES::enterAdvancedGui): builds the engine's data,
// the caches and the advanced page, and shows the start page.
void EnterAdvancedGui();

// Leaving without saving (PAGE_SERVICES::discardGuiState): the input panel goes, and a language
// that was changed in this visit comes back.
void DiscardGuiState();

// After the engine parsed forms again: the advanced page's nodes point at the new page and
// control records.
void RefreshPageControls();

// The engine's current language as it was when setup was first entered.
extern std::string gKeptLanguageCode;

}  // namespace qx
