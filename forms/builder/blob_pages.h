// Brings the pages that the firmware build prepared to life, which spares parsing their formsets.
#pragma once

namespace qx {

// Fills the empty page list, root page first. A page whose driver is absent stays without a handle.
// A formset whose package has changed since the build is parsed instead.
void AddBlobPages();

}  // namespace qx
