// Where the firmware enters an image: constructs the globals, calls ImageMain and, when the image
// is about to be unloaded, destroys them again.

#include <memory>
#include <span>

#include "runtime/services.h"
#include "uefi/loaded_image.h"

using Constructor = void (*)();

// From image.ld.
extern "C" const Constructor __init_array_start[];
extern "C" const Constructor __init_array_end[];

namespace qx {
namespace {

struct PendingDestructor {
  void (*destroy)(void* object);
  void* object;
  PendingDestructor* earlier;
};

PendingDestructor* gLatestDestructor;

void RunLibraryDestructors() {
  while (gLatestDestructor) {
    const std::unique_ptr<PendingDestructor> pending(gLatestDestructor);
    gLatestDestructor = pending->earlier;
    pending->destroy(pending->object);
  }
}

bool IsApplication(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  return loaded && loaded->ImageCodeType == EfiLoaderCode;
}

}  // namespace

extern "C" {

// The compiler passes this one's address to __cxa_atexit, to tell shared libraries apart.
void* __dso_handle;

int __cxa_atexit(void (*destroy)(void*), void* object, void*) noexcept {
  gLatestDestructor = new PendingDestructor{destroy, object, gLatestDestructor};
  return 0;
}

EFI_STATUS EFIAPI ImageEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
  InitializeServices(image, systemTable);
  for (const Constructor construct : std::span(__init_array_start, __init_array_end)) construct();

  const EFI_STATUS status = ImageMain(image, systemTable);
  if (EFI_ERROR(status) || IsApplication(image)) RunLibraryDestructors();
  return status;
}

}  // extern "C"

}  // namespace qx
