// Moves the values of one page's controls between the cache, storage and the defaults.
#pragma once

#include "forms/model/setup_page.h"

namespace qx {

// For a driver's request to submit or discard its form. Both also take in every page that the
// submenus lead to and that this request has not handled yet, and leave the language and the three
// orders alone.
EFI_STATUS SubmitPageValues(PageKey key);
EFI_STATUS DiscardPageValues(PageKey key);

// The pages that the request being handled has submitted or discarded. Outside a driver's request,
// each submit or discard is a request of its own.
bool IsPageVisited(PageKey key);
void MarkPageVisited(PageKey key);

// While one lives, the front end handles a driver's request; the last one to go empties the list.
class ScopedActionRequest {
 public:
  ScopedActionRequest();
  ScopedActionRequest(const ScopedActionRequest&) = delete;
  ~ScopedActionRequest();
};

// For a page that arrived while setup runs: puts its controls' defaults into both defaults, and
// into the cache for a variable from `firstNewVariable` on that storage does not have.
void LoadPageControlDefaults(const SETUP_PAGE& page, size_t firstNewVariable);

}  // namespace qx
