// The video mode for the full-screen logo and for the operating system that follows it.
#pragma once

namespace qx {

// As stored, whatever setup has made of it since.
bool IsFullLogoMode();

// The monitor's preferred mode, or else one of its shape, or else 1024 x 768. A monitor that
// describes itself is switched only in the full logo mode; otherwise its screen is just cleared.
void SelectVideoModeForBoot();

}  // namespace qx
