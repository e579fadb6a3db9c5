// The board facts that the graphical pages show and the few board settings that they change. The
// pages reach sensors, disks and the board's variables only through `gBoardFacts`; each function
// returns at once, and a missing board service gives a zero value or the text "N/A".
#pragma once

#include <cstdint>

#include "runtime/firmware_facts.h"
#include "uefi/base.h"
#include "uefi/board/board_setup.h"
#include "uefi/board/memory_profile.h"

namespace qx {

// Raw codes of `BoardGetRawValue`.
enum RawCode : int32_t {
  kRawProcessorMegahertz = 0,
  kRawReferenceTenths = 1,
  kRawRatioThousandths = 2,
  kRawCoreMillivolts = 3,
  kRawProcessorCelsius = 4,
  kRawBoardCelsius = 5,
  kRawMemoryMegahertz = 7,
  kRawMemoryMillivolts = 8,
  kRawMemoryMegabytes = 10,
  kRaw12VMillivolts = 11,
  kRaw5VMillivolts = 12,
  kRaw3V3Millivolts = 13,
  kRawProcessorFan = 14,
  kRawChassisFan1 = 15,
  kRawChassisFan2 = 16,
  kRawUnfittedFan1 = 17,
  kRawUnfittedFan2 = 18,
  kRawUnfittedFan3 = 19,
};

// Info codes of `BoardGetInfoText`.
enum InfoCode : int32_t {
  kInfoBoard = 0,
  kInfoProcessorName = 1,
  kInfoProcessorClock = 2,
  kInfoReferenceClock = 3,
  kInfoRatio = 4,
  kInfoCoreVoltage = 5,
  kInfoProcessorTemperature = 6,
  kInfoBoardTemperature = 7,
  kInfoMemory = 8,
  kInfoMemoryClock = 9,
  kInfoMemoryVoltage = 10,
  kInfoUnusedVoltage = 11,
  kInfoMemorySize = 12,
  kInfoRail3V3 = 13,
  kInfoRail5V = 14,
  kInfoRail12V = 15,
  kInfoProcessorFan = 16,
  kInfoChassisFan1 = 17,
  kInfoChassisFan2 = 18,
  kInfoUnfittedFan = 21,
};

// The porting record. Its layout is that of the board's facts table: eighteen 8-byte slots.
struct BOARD_FACTS {
  uint64_t cpuMonitorRows;
  uint64_t memoryMonitorRows;
  uint64_t voltageMonitorRows;
  EFI_STATUS (*getRawValue)(int32_t code, uint64_t* value);
  uint64_t fanCount;
  uint64_t dimmSlotCount;  // Read as its low byte.
  void (*getDimmText)(uint8_t slot, char16_t** text);
  EFI_STATUS (*getInfoText)(int32_t code, char16_t** text, uint64_t* raw);
  uint64_t qxFanRows;
  EFI_STATUS (*getOcModeSetting)(uint8_t* mode, uint8_t* count);
  EFI_STATUS (*setOcModeSetting)(uint8_t mode);
  uint64_t storagePortCount;  // Read as its low byte.
  EFI_STATUS (*getStorageText)(uint8_t port, uint64_t* text);
  uint64_t boardSwitchPresent;
  uint8_t (*boardSwitchGet)();
  EFI_STATUS (*boardSwitchSet)(uint8_t state);
  uint8_t (*matchItemList)(uint16_t question, uint8_t* readout);
  void (*formatVoltageText)(uint16_t question, uint8_t type, char16_t** text);
};
static_assert(sizeof(BOARD_FACTS) == 18 * 8);

extern BOARD_FACTS gBoardFacts;

// Found by `BoardDataInit`; null until then, or when the board has none.
extern BOARD_SETUP_PROTOCOL* gBoardSetup;
extern MEMORY_PROFILE_PROTOCOL* gMemoryProfile;

// The overclock mode that the QX Mode page last saw; 0xFF until known.
extern uint8_t gRememberedOcMode;

EFI_STATUS BoardGetRawValue(int32_t code, uint64_t* value);
EFI_STATUS BoardGetInfoText(int32_t code, char16_t** text, uint64_t* raw);
void BoardGetDimmText(uint8_t slot, char16_t** text);
EFI_STATUS GetOcModeSetting(uint8_t* mode, uint8_t* count);
EFI_STATUS SetOcModeSetting(uint8_t mode);

// Runs once when the graphical pages are first entered.
void BoardDataInit();
void SyncOcModeWithOcSettings();
void RememberOcSettings();
void ApplyOcModeToOcSettings();
uint8_t BoardPageAnimationEnabled();

// The hardware monitor's status: the memory controller's kind (low four bits) and bit 7. Without
// the monitor's protocol both are 0 and the lookup's status is returned.
EFI_STATUS ReadHwMonitorStatusBits(uint8_t* kind, uint8_t* flag);

// The engine's cached buffer of a variable, through the board-setup protocol; null when missing.
uint8_t* FindBoardVariable(const char16_t* name, const EFI_GUID& guid, size_t minimumSize);

// The running ROM's facts, from its facts file, which a flashed capsule rewrites; this build's own
// version and date only when the ROM has no such file.
ROM_FACTS BoardRunningFirmware();

}  // namespace qx
