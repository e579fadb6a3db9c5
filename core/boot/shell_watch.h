// Gives the screen over to text when the image being started turns out to be a shell.
#pragma once

namespace qx {

void WatchForShellStart();
void StopWatchingForShell();

}  // namespace qx
