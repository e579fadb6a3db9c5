// Connects the machine's devices to their drivers, in the steps that the boot phase takes. Network
// cards are left alone while the network stack is switched off.
#pragma once

#include "uefi/base.h"

namespace qx {

// Enumerates the PCI buses, after which the platform publishes its ACPI tables.
void ConnectPciBuses();

// Starts the drivers that plug-in cards bring along, which may run only after the end of DXE.
void StartCardDrivers();

// Connects every PCI function of one base class, with or without what lies behind it.
void ConnectPciClass(uint8_t baseClass, bool recursive);

// Connects everything else.
void ConnectRemainingDevices();

}  // namespace qx
