// What the names of boot options say about their drives: size, model and connector.
#pragma once

#include <optional>
#include <string>

#include "runtime/device_path.h"

namespace qx {

// " (%dMB) " for the whole disk behind a path. The first gives it only for the kinds of drive that
// are shown with a size.
std::optional<std::u16string> GetDriveSizeText(const DevicePath& path);
std::optional<std::u16string> FormatDriveSizeText(const DevicePath& path);

// Extends the description of every boot option that names a partition by its signature.
void AddDriveDetailsToBootNames();
std::optional<std::u16string> BuildDriveDetailDescription(const DevicePath& shortPath,
                                                          std::u16string_view description);

// The disk that holds a partition; any other handle is given back.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);

// Empty when no driver names the disk.
std::u16string GetDiskControllerName(EFI_HANDLE disk);

// The connector on the board, counted from 0.
inline constexpr uint32_t kM2Port = 4;
std::optional<uint32_t> GetSataPortNumber(EFI_HANDLE disk);

}  // namespace qx
