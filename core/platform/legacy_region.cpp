#include "core/platform/legacy_region.h"

#include <array>
#include <cstring>

#include "runtime/hardware.h"
#include "runtime/record_variable.h"
#include "runtime/services.h"
#include "uefi/board/platform_services.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr EFI_GUID kAcpi20Table = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
constexpr EFI_GUID kAcpi10Table = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr EFI_GUID kSmbiosTable = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr VariableId kExitFlagVariable{u"Exitflag", LEGACY_REGION_COPY_PROTOCOL::kGuid};

constexpr size_t kRsdpSize = 36;
constexpr char kMark[] = "IFE$";  // Copied with its terminator.
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr size_t kRegionAlignment = 16;

constexpr uint32_t kSysCfg = 0xC0010010;
constexpr uint64_t kFixedRangeDramBits = 0xC0000;  // Bits 18 and 19.
// F0000-F7FFF, F8000-FFFFF, E0000-E7FFF, E8000-EFFFF, in the order in which they are changed.
constexpr uint32_t kFixedRangeRegisters[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kDramReadWriteUncached = 0x1818181818181818;

struct LegacyRegion {
  void* address = nullptr;
  size_t size = 0;
};
LegacyRegion gRsdpCopy;
std::array<uint64_t, std::size(kFixedRangeRegisters)> gSavedFixedRanges;

}  // namespace

EFI_STATUS PublishTablesInLegacyRegion() {
  const void* rsdp = GetConfigurationTable(kAcpi20Table);
  if (!rsdp) rsdp = GetConfigurationTable(kAcpi10Table);
  if (!rsdp) return EFI_NOT_FOUND;
  auto* copier = LocateProtocol<LEGACY_REGION_COPY_PROTOCOL>();
  if (!copier) return EFI_SUCCESS;
  if (GetEfiVariable<uint8_t>(kExitFlagVariable)) return EFI_SUCCESS;

  void* region = nullptr;
  EFI_STATUS status = copier->Copy(rsdp, kRegionAlignment, kRsdpSize, &region);
  if (!EFI_ERROR(status)) gRsdpCopy = {region, kRsdpSize};
  status = copier->Copy(kMark, kRegionAlignment, sizeof kMark, nullptr);
  if (const void* smbios = GetConfigurationTable(kSmbiosTable)) {
    status = copier->Copy(smbios, kRegionAlignment, kSmbiosEntryPointSize, nullptr);
  }
  return status;
}

EFI_STATUS ClearLegacyRegionRange() {
  if (!gRsdpCopy.address) return EFI_SUCCESS;
  const auto setup = ReadRecordVariable<SETUP_DATA>();
  if (!setup) return setup.Status();
  if (setup->bootMode == BootMode::Compatible) {
    SetLegacyRegionDramReadWrite(true);
    std::memset(gRsdpCopy.address, 0, gRsdpCopy.size);
    SetLegacyRegionDramReadWrite(false);
  }
  return EFI_SUCCESS;
}

void SetLegacyRegionDramReadWrite(bool enable) {
  const uint64_t sysCfg = hardware::ReadMsr(kSysCfg);
  hardware::WriteMsr(kSysCfg, sysCfg | kFixedRangeDramBits);
  for (size_t i = 0; i < std::size(kFixedRangeRegisters); ++i) {
    if (enable) {
      gSavedFixedRanges[i] = hardware::ReadMsr(kFixedRangeRegisters[i]);
      hardware::WriteMsr(kFixedRangeRegisters[i], kDramReadWriteUncached);
    } else {
      hardware::WriteMsr(kFixedRangeRegisters[i], gSavedFixedRanges[i]);
    }
  }
  hardware::WriteMsr(kSysCfg, sysCfg);
}

}  // namespace qx
