// The handlers of the advanced page's own roles (ui_role.h): Esc and the page ticks of its frame,
// the hover buttons, the monitor's ticks, the help line and the language list.
#pragma once

namespace qx {

// Once, before the page is first shown; again does nothing.
void RegisterAdvancedRoles();

// A page tick of the advanced page: the timed controls of the page in front.
void AdvancedPageTick();

}  // namespace qx
