#include "board/oc_profile/profile_launch.h"

#include <cstring>

#include "board/oc_profile/profile_identity.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

// The settings as setup holds them now: the cache's own buffer.
ByteSpan CurrentSettings(BOARD_SETUP_PROTOCOL& setup) {
  void* buffer = nullptr;
  size_t size = 0;
  if (EFI_ERROR(setup.FindCachedVariable(SETUP_DATA::kName, &SETUP_DATA::kGuid, &buffer, &size)) ||
      !buffer) {
    return {};
  }
  return {static_cast<uint8_t*>(buffer), size};
}

EFI_STATUS Save(BOARD_FILE_REQUEST& request, ByteView settings) {
  Buffer file = Buffer::Copy(BuildOcProfile(CurrentProfileIdentity(), settings));
  if (file.empty()) return EFI_OUT_OF_RESOURCES;
  request.Size = file.size();
  request.Data = file.Release();
  return EFI_SUCCESS;
}

EFI_STATUS Load(const BOARD_FILE_REQUEST& request, ByteSpan settings) {
  const ByteView file(static_cast<const uint8_t*>(request.Data), request.Data ? request.Size : 0);
  const OC_PROFILE_CHECK check = CheckOcProfile(file, CurrentProfileIdentity(), settings.size());
  if (!check.fault) {
    std::memcpy(settings.data(), check.settings.data(), settings.size());
    return EFI_SUCCESS;
  }
  switch (*check.fault) {
    case OcProfileFault::Damaged: return kBoardFileDamaged;
    case OcProfileFault::OtherPlatform: return kBoardFileOtherPlatform;
    case OcProfileFault::OtherCpuFamily: return kBoardFileOtherCpuFamily;
    case OcProfileFault::OtherSettingsSize: break;
  }
  return EFI_INCOMPATIBLE_VERSION;
}

}  // namespace

EFI_STATUS LaunchOcProfile() {
  auto* setup = LocateProtocol<BOARD_SETUP_PROTOCOL>();
  if (!setup) return EFI_NOT_READY;
  return setup->LaunchOcProfileFromUsb(OcProfileCallback);
}

EFI_STATUS EFIAPI OcProfileCallback(void* request) {
  auto* setup = LocateProtocol<BOARD_SETUP_PROTOCOL>();
  if (!request || !setup) return EFI_INVALID_PARAMETER;
  auto& file = *static_cast<BOARD_FILE_REQUEST*>(request);
  const ByteSpan settings = CurrentSettings(*setup);
  if (settings.empty()) return EFI_NOT_READY;
  switch (file.Operation) {
    case BOARD_FILE_OPERATION::Save: return Save(file, settings);
    case BOARD_FILE_OPERATION::Load: return Load(file, settings);
  }
  return EFI_INVALID_PARAMETER;
}

}  // namespace qx
