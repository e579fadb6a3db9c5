// The reference board's fonts and pictures on the in-memory firmware, and screenshots.
#pragma once

#include <string>

namespace qx::fake {

// Puts the three fonts and the image package into the firmware volume, and installs the provider.
void InstallArtwork();

// Writes what the display shows to screens/<name>.png in the build folder, and returns that path.
std::string SaveScreen(const std::string& name);

}  // namespace qx::fake
