// Finds the pages of links that may lead out of their own formset.
#pragma once

namespace qx {

// For every REF of every page. A page in another formset becomes the child of the page that links
// to it.
void ResolveRefTargets();

}  // namespace qx
