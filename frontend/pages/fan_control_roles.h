// The roles of the fan-control page that the generic handling does not serve: its two switches,
// which show the value of their item record and keep what the user chose there, the fan buttons,
// whose focus locks the details, and Esc, which leaves the page.
#pragma once

namespace qx {

// Once is enough; the page calls it before it is first shown.
void RegisterFanPageRoles();

}  // namespace qx
