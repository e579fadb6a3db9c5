// What the storage list reads from a disk's ATA IDENTIFY data: its model, whether it is a packet
// device, and its capacity. The data comes from the disk itself; a short or odd block gives words
// of 0 and a model of printable characters only.
#pragma once

#include <string>

#include "runtime/bytes.h"

namespace qx {

bool IsPacketDevice(ByteView identify);

// "Model (500.1GB)", "Model (64.0MB)" for a small disk, or "Model ATAPI" for a packet device.
std::u16string DiskValue(ByteView identify);

}  // namespace qx
