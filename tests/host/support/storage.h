// The in-memory firmware's drives and its firmware volume.
#pragma once

#include <map>
#include <string>

#include "runtime/device_path.h"
#include "uefi/block_io.h"
#include "uefi/firmware_volume.h"

namespace qx::fake {

struct Drive {
  // By full path, such as u"\\EFI\\BOOT\\BOOTX64.EFI". Folders exist by holding files.
  std::map<std::u16string, Bytes> files;
  std::u16string label;
  size_t capacity = 64 << 20;
  EFI_BLOCK_IO_MEDIA media{.MediaPresent = true,
                           .BlockSize = 512};  // Clear MediaPresent to pull it.
  EFI_HANDLE handle = nullptr;
  size_t openFiles = 0;
};

// A handle with a device path, Block I/O and a file system.
Drive& AddDrive(const DevicePath& path);
Drive& AddUsbDrive();
Drive& AddSataDrive();

// As a USB stick leaves: the media is gone and the handle loses its file system.
void PullDrive(Drive& drive);

// Appends a section to a file of the one firmware volume.
void AddFirmwareSection(const EFI_GUID& file, uint8_t type, ByteView contents);

// Appends a freeform section to the file that the driver was loaded from.
void AddOwnFreeformSection(const EFI_GUID& subtype, ByteView contents);

}  // namespace qx::fake
