// The board's main settings variables, which the driver and the board's modules both read.
//
// The forms compiler takes names, offsets and enumerators from this file, so the records hold
// nothing but fixed-width fields, enums, other records and arrays of these.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID kSetupVariableGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;

enum class BootMode : uint8_t { Automatic = 0, Compatible = 1, UefiOnly = 2 };
enum class LaunchPolicy : uint8_t { Ignore = 0, UefiOnly = 2, Automatic = 5, UefiFirst = 6 };
enum class FastBootDevices : uint8_t { BootDeviceOnly = 0, Drives = 1, All = 2 };
enum class SataMode : uint8_t { Ahci = 0, Raid = 1 };
enum class OcMode : uint8_t { PowerSaving = 0, Normal = 1, Optimal = 2, Customized = 3 };
enum class LogoMode : uint8_t { Off = 0, OriginalSize = 1, FullScreen = 2 };

// The value of `pendingNotice` that has the CMOS-failure handler speak at the next boot.
inline constexpr uint8_t kSettingsChangedNotice = 11;

#pragma pack(push, 1)
// Bytes 9 to 32 of "Setup". The driver fills most of them from the security device's own record
// when defaults are loaded.
struct SECURITY_DEVICE_SETTINGS {
  uint8_t enabled;
  uint8_t operation;
  uint8_t hardwareState;
  uint8_t enabledStatus;
  uint8_t supported;
  uint8_t activeStatus;
  uint8_t ownedStatus;
  uint8_t error;
  uint8_t interfaceKind;
  uint8_t notFound;
  uint8_t hidden;
  uint8_t deviceKind;
  uint8_t reserved21[4];
  uint8_t hashPolicy;
  uint8_t reserved26[2];
  uint8_t pcrBanks[5];  // Bank n holds 0 or 1 << n.
};

struct LAUNCH_POLICIES {
  LaunchPolicy general;
  LaunchPolicy network;
  LaunchPolicy storage;
  LaunchPolicy video;
  LaunchPolicy otherDevices;
};

struct SETUP_DATA {
  static constexpr char16_t kName[] = u"Setup";
  static constexpr EFI_GUID kGuid = kSetupVariableGuid;

  uint8_t bootNumLock;
  uint8_t reserved1[3];
  uint8_t fastBoot;
  FastBootDevices fastBootDevices;
  uint8_t reserved6[3];
  SECURITY_DEVICE_SETTINGS securityDevice;
  uint8_t reserved33[9];
  uint8_t securityDeviceSupport;
  uint8_t reserved43[5];
  char16_t assetTag[24];
  uint8_t usbStorageSupport;
  uint8_t wakeOnAlarm;
  uint8_t wakeHour;
  uint8_t wakeMinute;
  uint8_t reserved100[152];
  SataMode sataMode;
  uint8_t sataController;
  uint8_t sataPortEnabled[4];
  uint8_t reserved258[109];
  uint8_t pendingNotice;
  uint8_t showPendingNotice;
  uint8_t reserved369[73];
  BootMode chosenBootMode;
  BootMode bootMode;  // The mode in effect; never Automatic.
  uint8_t reserved444[4];
  LAUNCH_POLICIES launchPolicies;
  uint8_t reserved453[3];
  uint8_t startsInQxMode;
  OcMode ocMode;
  uint8_t pageAnimationOff;
  uint8_t reserved459;
};
static_assert(sizeof(SETUP_DATA) == 460);
static_assert(offsetof(SETUP_DATA, securityDevice.enabled) == 9);
static_assert(offsetof(SETUP_DATA, securityDevice.supported) == 13);
static_assert(offsetof(SETUP_DATA, securityDevice.notFound) == 18);
static_assert(offsetof(SETUP_DATA, securityDevice.pcrBanks) == 28);
static_assert(offsetof(SETUP_DATA, securityDeviceSupport) == 42);
static_assert(offsetof(SETUP_DATA, sataMode) == 252);
static_assert(offsetof(SETUP_DATA, pendingNotice) == 367);
static_assert(offsetof(SETUP_DATA, bootMode) == 443);
static_assert(offsetof(SETUP_DATA, launchPolicies.network) == 449);
static_assert(offsetof(SETUP_DATA, startsInQxMode) == 456);

// A password field holds the encoded text, or nothing but zeros when that password is not set.
struct PASSWORD_RECORD {
  static constexpr char16_t kName[] = u"ORVVQSSetup";
  static constexpr EFI_GUID kGuid = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid;

  char16_t userPassword[20];
  char16_t administratorPassword[20];
  LogoMode logoMode;
};
static_assert(sizeof(PASSWORD_RECORD) == 81);

// Which of the driver's optional items this board offers.
struct BOARD_ITEM_CONTROL {
  static constexpr char16_t kName[] = u"SIBoardItemControl";
  static constexpr EFI_GUID kGuid = "0024FD50-3BC1-436C-BDDD-2C92515C1285"_guid;

  uint8_t reserved0;
  uint8_t bootMenuKey;
  uint8_t reserved2[5];
  uint8_t setupKeyPrompt;
  uint8_t reserved8;
  uint8_t hideHeaderLogo;
  uint8_t reserved10[11];
  uint8_t showMasterPasswordState;
  uint8_t reserved22[2];
  uint8_t internetUpdate;
  uint8_t reserved25[10];
};
static_assert(sizeof(BOARD_ITEM_CONTROL) == 35);
static_assert(offsetof(BOARD_ITEM_CONTROL, setupKeyPrompt) == 7);
static_assert(offsetof(BOARD_ITEM_CONTROL, showMasterPasswordState) == 21);
static_assert(offsetof(BOARD_ITEM_CONTROL, internetUpdate) == 24);

struct NETWORK_STACK_SETTINGS {
  static constexpr char16_t kName[] = u"NetworkStackVar";
  static constexpr EFI_GUID kGuid = "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid;

  uint8_t enabled;
  uint8_t reserved1[7];
};
static_assert(sizeof(NETWORK_STACK_SETTINGS) == 8);

// The drive count, and the state of the one drive that the password pages show.
struct DRIVE_SECURITY_RECORD {
  static constexpr char16_t kName[] = u"IDESecDev";
  static constexpr EFI_GUID kGuid = "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid;

  uint16_t driveCount;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t userPasswordSet;    // Bit 17 of the drive's flags.
  uint16_t masterPasswordSet;  // Bit 16.
  uint16_t readOnly;
  uint16_t showMasterPassword;
  char16_t userPassword[32];
  char16_t masterPassword[32];
};
static_assert(sizeof(DRIVE_SECURITY_RECORD) == 146);
static_assert(offsetof(DRIVE_SECURITY_RECORD, userPassword) == 18);
#pragma pack(pop)
