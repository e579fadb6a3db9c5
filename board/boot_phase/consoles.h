// Joins displays and keyboards to the consoles of the system table.
#pragma once

namespace qx {

// Keyboards that are found or plugged in later join by themselves.
void ConnectConsoles();

}  // namespace qx
