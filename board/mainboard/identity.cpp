// What the board tells of itself. The processor's name and the memory size are the machine's own;
// the clocks, the modules' vendor and speed, the profiles and the voltages are board data.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "board/mainboard/mainboard.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "runtime/variable.h"
#include "uefi/board/board_clock_info.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/chipset_bridge_info.h"
#include "uefi/board/cpu_name.h"
#include "uefi/board/dimm_info.h"
#include "uefi/board/memory_profile.h"
#include "uefi/board/tuning_variables.h"
#include "uefi/board/voltage_reader.h"

namespace qx::mainboard {
namespace {

constexpr uint32_t kProcessorMegahertz = 3600;
constexpr uint32_t kReferenceTenths = 1000;
constexpr uint32_t kRatioThousandths = 36000;
constexpr uint32_t kMemoryMegahertz = 3200;
constexpr uint64_t kMegabyte = 1 << 20;
constexpr uint64_t kModuleGranule = 32;  // Megabytes; the memory map leaves firmware holes.

constexpr uint32_t kFirstNameLeaf = 0x80000002;
constexpr size_t kNameLeaves = 3;

// The chipset hangs behind bus-0 bridge 2.4, entry 3 of the front end's bridge list.
constexpr uint8_t kChipsetBridgeIndex = 3;

constexpr char16_t kModuleName[] = u"Kelvar KV4-3200";
constexpr char16_t kProfileNames[][kMemoryProfileNameUnits] = {u"DDR4-3200 16-18-18",
                                                               u"DDR4-3000 15-17-17"};
constexpr uint8_t kNoProfile = 0xFF;
constexpr uint8_t kBothProfiles = 3;
constexpr uint8_t kLastOption = std::size(kProfileNames);  // "Disabled".

uint64_t InstalledMegabytes() {
  size_t size = 0, key = 0, descriptorSize = 0;
  uint32_t version = 0;
  gBS->GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version);
  if (descriptorSize == 0) return 0;
  std::vector<uint8_t> map(size + 8 * descriptorSize);
  size = map.size();
  if (EFI_ERROR(gBS->GetMemoryMap(&size, reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.data()), &key,
                                  &descriptorSize, &version))) {
    return 0;
  }
  uint64_t pages = 0;
  for (size_t offset = 0; offset + descriptorSize <= size; offset += descriptorSize) {
    EFI_MEMORY_DESCRIPTOR entry;
    std::memcpy(&entry, map.data() + offset, sizeof(entry));
    const bool ram = (entry.Type >= EfiLoaderCode && entry.Type <= EfiConventionalMemory) ||
                     entry.Type == EfiACPIReclaimMemory || entry.Type == EfiACPIMemoryNVS;
    if (ram) pages += entry.NumberOfPages;
  }
  const uint64_t megabytes = pages * EFI_PAGE_SIZE / kMegabyte;
  return (megabytes + kModuleGranule - 1) / kModuleGranule * kModuleGranule;
}

BOARD_CLOCK_INFO_PROTOCOL gClocks{kProcessorMegahertz, kReferenceTenths, kRatioThousandths,
                                  kMemoryMegahertz, 0};

char gProcessorName[kNameLeaves * 16 + 1];
CPU_NAME_RECORD gNameRecord{0, 0, gProcessorName};

EFI_STATUS EFIAPI GetNameRecord(CPU_NAME_PROTOCOL*, uint64_t processor, CPU_NAME_RECORD** record) {
  if (processor != 0 || !record) return EFI_INVALID_PARAMETER;
  *record = &gNameRecord;
  return EFI_SUCCESS;
}
CPU_NAME_PROTOCOL gNames{GetNameRecord};

void ReadProcessorName() {
  for (size_t leaf = 0; leaf < kNameLeaves; ++leaf) {
    const auto result = hardware::Cpuid(kFirstNameLeaf + uint32_t(leaf));
    const uint32_t words[] = {result.eax, result.ebx, result.ecx, result.edx};
    std::memcpy(gProcessorName + 16 * leaf, words, sizeof(words));
  }
  // The processor pads its name on the left.
  char* start = gProcessorName;
  while (*start == ' ') ++start;
  std::memmove(gProcessorName, start, std::strlen(start) + 1);
}

// Slot A1 holds the machine's memory; slot B1 is empty.
EFI_STATUS EFIAPI GetDimm(uint8_t slot, DIMM_INFO_RECORD* record) {
  if (slot != 0 || !record || gClocks.MemoryMegabytes == 0) return EFI_NOT_FOUND;
  *record = {};
  std::copy(std::begin(kModuleName), std::end(kModuleName), record->Name);
  record->Megabytes = gClocks.MemoryMegabytes;
  record->Megahertz = kMemoryMegahertz;
  return EFI_SUCCESS;
}
DIMM_INFO_PROTOCOL gDimms{GetDimm};

uint8_t gProfileSelection = kNoProfile;
MEMORY_PROFILE_PROTOCOL gProfiles;

uint8_t EFIAPI ProfileSupport() {
  return kBothProfiles;
}
void UseProfile(uint8_t option) {
  gProfileSelection = option;
  const char16_t* name = option < std::size(kProfileNames) ? kProfileNames[option] : u"Disabled";
  std::fill(std::begin(gProfiles.Name), std::end(gProfiles.Name), u'\0');
  const std::u16string_view text(name);
  std::copy(text.begin(), text.end(), gProfiles.Name);
}
// The stored byte holds the option + 1, and 0 for none.
void UseStoredProfile(uint8_t stored) {
  const bool chosen = stored != 0 && stored <= kLastOption + 1;
  UseProfile(chosen ? uint8_t(stored - 1) : kLastOption);
  if (!chosen) gProfileSelection = kNoProfile;
}
// The choice trains the memory at the next boot. It is one of setup's settings: pending in setup's
// cache until they are saved, and gone when they are discarded.
TUNING_SETTINGS* CachedTuning() {
  auto* setup = LocateProtocol<BOARD_SETUP_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!setup || !setup->FindCachedVariable ||
      EFI_ERROR(setup->FindCachedVariable(TUNING_SETTINGS::kName, &TUNING_SETTINGS::kGuid, &buffer,
                                          &size)) ||
      !buffer || size < sizeof(TUNING_SETTINGS)) {
    return nullptr;
  }
  return static_cast<TUNING_SETTINGS*>(buffer);
}
EFI_STATUS EFIAPI SelectProfile(uint8_t option) {
  if (option > kLastOption) return EFI_INVALID_PARAMETER;
  TUNING_SETTINGS* tuning = CachedTuning();
  if (!tuning) return EFI_NOT_READY;
  tuning->memoryProfile = uint8_t(option + 1);
  UseProfile(option);
  return EFI_SUCCESS;
}
// Follows the cache, which a discard or the defaults may have changed since the last choice.
uint8_t EFIAPI ProfileSelection() {
  if (const TUNING_SETTINGS* tuning = CachedTuning()) UseStoredProfile(tuning->memoryProfile);
  return gProfileSelection;
}

template <uint64_t kMillivolts>
EFI_STATUS EFIAPI ReadRail(uint64_t* millivolts) {
  if (!millivolts) return EFI_INVALID_PARAMETER;
  *millivolts = kMillivolts;
  return EFI_SUCCESS;
}

DRAM_VOLTAGE_PROTOCOL gMemoryVoltage{{ReadRail<1350>}};
VOLTAGE_READER_PROTOCOL gRails[] = {{ReadRail<1250>}, {ReadRail<1100>}, {ReadRail<1050>},
                                    {ReadRail<675>},  {ReadRail<900>},  {ReadRail<1800>}};
const EFI_GUID* const kRailGuids[] = {&kCoreVoltageReaderGuid,    &kSocVoltageReaderGuid,
                                      &kChipsetVoltageReaderGuid, &kTerminationVoltageReaderGuid,
                                      &kPhyVoltageReaderGuid,     &kStandbyVoltageReaderGuid};

const CHIPSET_BRIDGE_RECORD kChipsetBridge{.BridgeIndex = kChipsetBridgeIndex};
CHIPSET_BRIDGE_INFO_PROTOCOL gChipsetBridge{{}, &kChipsetBridge};

}  // namespace

EFI_STATUS InstallIdentity() {
  gClocks.MemoryMegabytes = uint32_t(InstalledMegabytes());
  ReadProcessorName();
  gProfiles = {ProfileSupport, SelectProfile, ProfileSelection, {}};
  const auto stored =
      GetEfiVariable<TUNING_SETTINGS>({TUNING_SETTINGS::kName, TUNING_SETTINGS::kGuid});
  UseStoredProfile(stored ? stored->memoryProfile : 0);
  EFI_STATUS status = InstallProtocol(gClocks);
  if (!EFI_ERROR(status)) status = InstallProtocol(gNames);
  if (!EFI_ERROR(status)) status = InstallProtocol(gDimms);
  if (!EFI_ERROR(status)) status = InstallProtocol(gProfiles);
  if (!EFI_ERROR(status)) status = InstallProtocol(gMemoryVoltage);
  if (!EFI_ERROR(status)) status = InstallProtocol(gChipsetBridge);
  for (size_t rail = 0; rail < std::size(gRails) && !EFI_ERROR(status); ++rail) {
    EFI_HANDLE handle = nullptr;
    status = gBS->InstallProtocolInterface(&handle, kRailGuids[rail], EFI_NATIVE_INTERFACE,
                                           &gRails[rail]);
  }
  return status;
}

}  // namespace qx::mainboard
