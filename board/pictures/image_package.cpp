#include "board/pictures/image_package.h"

#include "runtime/byte_reader.h"
#include "runtime/firmware_file.h"

namespace qx {
namespace {

EFI_GUID gPackageGuid;
Buffer gPackage;

bool IsLoaded(const EFI_GUID& package) {
  return gPackage && package == gPackageGuid;
}

EFI_STATUS EFIAPI LoadPackage(const EFI_GUID* package) {
  if (IsLoaded(*package)) return EFI_SUCCESS;
  auto section = ReadRawSectionFromVolumes(*package);
  if (!section) return section.Status();
  gPackageGuid = *package;
  gPackage = *std::move(section);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnloadPackage(const EFI_GUID* package) {
  if (!IsLoaded(*package)) return EFI_NOT_FOUND;
  gPackage = {};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ServeImage(const EFI_GUID* package, uint16_t number, const uint8_t** data,
                             size_t* size) {
  if (const EFI_STATUS status = LoadPackage(package); EFI_ERROR(status)) return status;
  for (ByteReader in(gPackage); !in.AtEnd();) {
    const uint16_t recordNumber = in.U16();
    const ByteView file = in.Bytes(in.U32());
    if (!in.Ok() || recordNumber != number) continue;
    *data = file.data();
    *size = file.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// Every frame is a record of its own.
EFI_STATUS EFIAPI ServeFrame(const EFI_GUID* package, uint16_t number, uint32_t frameCount,
                             uint32_t index, const uint8_t** data, size_t* size) {
  return index < frameCount ? ServeImage(package, number, data, size) : EFI_NOT_FOUND;
}

}  // namespace

IMAGE_RESOURCE_PROTOCOL& ImageResourceProvider() {
  static IMAGE_RESOURCE_PROTOCOL provider{{}, LoadPackage, ServeImage, UnloadPackage, ServeFrame};
  return provider;
}

}  // namespace qx
