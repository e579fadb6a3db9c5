// Gives the engine's seams their graphical front end.
#pragma once

namespace qx {

void ConnectFrontEnd();

}  // namespace qx
