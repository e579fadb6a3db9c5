// Connects the machine's devices to their drivers, in the steps that the boot phase takes.
#pragma once

#include "uefi/base.h"

namespace qx {

// Enumerates the PCI buses, after which the platform publishes its ACPI tables.
void ConnectPciBuses();

// Connects every PCI function of one base class, with or without what lies behind it.
void ConnectPciClass(uint8_t baseClass, bool recursive);

// Connects everything else; network cards only while the network stack is switched on.
void ConnectRemainingDevices();

}  // namespace qx
