// The toolkit's own words in the language of the menus, taken from the driver's strings.
#pragma once

namespace qx {

// Fills the toolkit's table in the current language; the widgets show the new words at their next
// state. A string that the driver's package lacks leaves the word as it was.
void FillToolkitWords();

}  // namespace qx
