// The facts about the machine that the main page shows.
#pragma once

namespace qx {

void ShowSystemInformation();

}  // namespace qx
