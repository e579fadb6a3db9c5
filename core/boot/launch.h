// Starts boot options and files. Each function returns only when the image could not be started or
// has exited, and gives the status of the step that failed or that of the image.
#pragma once

#include <span>
#include <string_view>

#include "runtime/device_path.h"

namespace qx {

// Whether a failure is reported as a status code.
enum class ReportErrors : bool { No, Yes };

// The road of every launch. A path that names a volume but no file boots its default loader.
EFI_STATUS LaunchBootOption(const DevicePath& path, ByteView loadOptions, ReportErrors report);

// `restOfOrder` is BootOrder from this option's place on, and empty outside a walk of BootOrder.
EFI_STATUS LaunchBootOptionByNumber(uint16_t number, std::span<const uint16_t> restOfOrder = {});

EFI_STATUS BootByMenuIndex(size_t index);

// These try one volume after the other until a launch succeeds.
EFI_STATUS BootFromFirmwareFile(const EFI_GUID& file);
EFI_STATUS BootFromFileOnAnyVolume(std::u16string_view filePath);

}  // namespace qx
