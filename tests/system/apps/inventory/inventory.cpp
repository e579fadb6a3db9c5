// A loader that reports on the debug console what the firmware hands it, and switches off.
#include "runtime/byte_reader.h"
#include "runtime/debug.h"
#include "runtime/device_path.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/sized_read.h"
#include "uefi/graphics_output.h"
#include "uefi/hii_database.h"
#include "uefi/hii_string.h"
#include "uefi/loaded_image.h"
#include "uefi/simple_text_output.h"

namespace qx {
namespace {

constexpr EFI_GUID kPackageListProtocol = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;

uint64_t VolumeAddress(EFI_HANDLE volume) {
  const DevicePath path = DevicePath::OfHandle(volume);
  const auto node = path.FindNode(HARDWARE_DEVICE_PATH, HW_MEMMAP_DP);
  return node ? ByteReader(node->Data(), sizeof(EFI_MEMORY_TYPE)).U64() : 0;
}

// The languages under which the HII database has the package list with this GUID.
std::string RegisteredLanguages(const EFI_GUID& list) {
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  const auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  const auto handles = ReadSized([&](size_t* size, void* buffer) {
    return database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, size,
                                      static_cast<EFI_HII_HANDLE*>(buffer));
  });
  for (const uintptr_t value : ElementsFrom<uintptr_t>(handles.ValueOr({}))) {
    const auto handle = reinterpret_cast<EFI_HII_HANDLE>(value);
    const auto exported = ReadSized([&](size_t* size, void* buffer) {
      return database->ExportPackageLists(database, handle, size, buffer);
    });
    if (!exported || RecordFrom<EFI_GUID>(*exported) != list) continue;
    const auto languages = ReadSized([&](size_t* size, void* buffer) {
      return strings->GetLanguages(strings, handle, static_cast<char*>(buffer), size);
    });
    if (languages) return ByteReader(*languages).AsciiString();
  }
  return "none";
}

void ReportImages() {
  for (EFI_HANDLE handle : LocateHandles<EFI_LOADED_IMAGE_PROTOCOL>()) {
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(handle);
    const DevicePath path(image->FilePath);
    const auto file = path.FindNode(MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP);
    const uint64_t volume = VolumeAddress(image->DeviceHandle);
    if (!file || volume == 0) continue;
    const auto* list = static_cast<EFI_GUID*>(HandleInterface(handle, kPackageListProtocol));
    DebugPrint("image %g from %lX strings %a\n", RecordFrom<EFI_GUID>(file->Data()), volume,
               list ? RegisteredLanguages(*list) : "none");
  }
}

void ReportDisplayModes() {
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
    auto* display = HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle);
    std::string modes;
    for (uint32_t mode = 0; mode < display->Mode->MaxMode; ++mode) {
      size_t size = 0;
      EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
      if (EFI_ERROR(display->QueryMode(display, mode, &size, &info))) continue;
      const PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> owner(info);
      modes += FormatAscii(" %ux%u%a", info->HorizontalResolution, info->VerticalResolution,
                           mode == display->Mode->Mode ? "*" : "");
    }
    DebugPrint("modes%a\n", modes);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  DebugPrint("inventory begins\n");
  ReportImages();
  ReportDisplayModes();
  gST->ConOut->OutputString(gST->ConOut, u"The inventory is complete.\r\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
