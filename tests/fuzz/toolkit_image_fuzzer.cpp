// The toolkit's picture readers, PNG, JPEG and BMP by the file's signature: a drive may supply the
// placeholder picture, and the updater's pages show what an archive holds.

#include <cstdlib>

#include "runtime/services.h"
#include "toolkit/imaging/image_decoder.h"

namespace {

constexpr size_t kLargestBitmap = 1 << 20;

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, size_t size, void** memory) {
  *memory = size <= kLargestBitmap ? std::malloc(size) : nullptr;
  return *memory ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS EFIAPI FreePool(void* memory) {
  std::free(memory);
  return EFI_SUCCESS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EFI_BOOT_SERVICES services{.AllocatePool = AllocatePool, .FreePool = FreePool};
  qx::gBS = &services;
  qx::DecodeImage({data, size});
  return 0;
}
