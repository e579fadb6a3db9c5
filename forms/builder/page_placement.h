// Where the board's main forms stand in the tree of pages.
#pragma once

namespace qx {

// Runs as setup starts: the forms that become tabs move directly below the root page, and those
// that are never offered by themselves are hidden.
void ProcessBootFlow();

}  // namespace qx
