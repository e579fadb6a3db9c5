#include "runtime/firmware_file.h"

#include "runtime/byte_reader.h"
#include "runtime/device_path.h"
#include "runtime/services.h"
#include "uefi/loaded_image.h"

namespace qx {

Result<Buffer> ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t sectionType,
                                 size_t instance) {
  const auto* reader = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  if (!reader) return Failure{EFI_UNSUPPORTED};
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  const EFI_STATUS status =
      reader->ReadSection(reader, &file, sectionType, instance, &data, &size, &authentication);
  if (EFI_ERROR(status)) return Failure{status};
  return Buffer::Adopt(data, size);
}

Result<Buffer> ReadRawSectionFromVolumes(const EFI_GUID& file,
                                         std::span<const EFI_HANDLE> volumes) {
  for (EFI_HANDLE volume : volumes) {
    auto section = ReadVolumeSection(volume, file, EFI_SECTION_RAW);
    if (section || section.Status() == EFI_BUFFER_TOO_SMALL) return section;
  }
  return Failure{EFI_NOT_FOUND};
}

Result<Buffer> ReadRawSectionFromVolumes(const EFI_GUID& file) {
  return ReadRawSectionFromVolumes(file, LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>());
}

Result<Buffer> ReadOwnFreeformSection(const EFI_GUID& subtype) {
  const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
  if (!image) return Failure{EFI_UNSUPPORTED};
  const DevicePath path(image->FilePath);
  if (path.Empty()) return Failure{EFI_NOT_FOUND};
  const auto file = RecordFrom<EFI_GUID>(path.Nodes().front().Data());

  for (size_t instance = 0;; ++instance) {
    auto section =
        ReadVolumeSection(image->DeviceHandle, file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance);
    if (!section) return section;
    ByteReader in(*section);
    if (in.Guid() != subtype || !in.Ok()) continue;
    Buffer contents = Buffer::Copy(in.Rest());
    if (!contents) return Failure{EFI_OUT_OF_RESOURCES};
    return contents;
  }
}

}  // namespace qx
