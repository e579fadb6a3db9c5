// The USB driver for mice and tablets.
#pragma once

#include "board/mouse/hid_report.h"
#include "uefi/base.h"

namespace qx {

// Called at TPL_NOTIFY or below with each report of each device.
using PointerReportHandler = void (*)(const PointerReportLayout& layout, ByteView report);

EFI_STATUS InstallUsbPointerDriver(PointerReportHandler handler);

}  // namespace qx
