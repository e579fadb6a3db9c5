// The parts of the simulated mainboard, each publishing its protocols.
#pragma once

#include "uefi/base.h"

namespace qx::mainboard {

// Clocks, processor name, memory modules and profiles, voltage services, the chipset's bridge.
EFI_STATUS InstallIdentity();
// Sensors, the hardware monitor, the fan controller and its calibrator, and the fan variables.
EFI_STATUS InstallSensors();

}  // namespace qx::mainboard
