// Rows of the board's forms that the driver recognises by the string id of their prompt.
#pragma once

#include "uefi/hii.h"

// These get the present voltage shown beside them.
inline constexpr EFI_STRING_ID kCoreVoltagePrompt = 1876;
inline constexpr EFI_STRING_ID kSocVoltagePrompt = 1902;
inline constexpr EFI_STRING_ID kMemoryVoltagePrompt = 1984;
inline constexpr EFI_STRING_ID kChipsetVoltagePrompt = 1987;
inline constexpr EFI_STRING_ID kTerminationVoltagePrompt = 1990;
inline constexpr EFI_STRING_ID kPhyVoltagePrompt = 1993;
inline constexpr EFI_STRING_ID kStandbyVoltagePrompt = 1997;

// These get the timing of each memory channel.
inline constexpr EFI_STRING_ID kCasLatencyPrompt = 2053;
inline constexpr EFI_STRING_ID kRowPrechargePrompt = 2057;
inline constexpr EFI_STRING_ID kRowActiveTimePrompt = 2059;
inline constexpr EFI_STRING_ID kRowCycleTimePrompt = 2168;
inline constexpr EFI_STRING_ID kRowToReadDelayPrompt = 2198;
inline constexpr EFI_STRING_ID kRowToWriteDelayPrompt = 2200;

// Timings whose register is read in a way of its own.
inline constexpr EFI_STRING_ID kLooseTimingPrompt = 2121;       // Stored one less than it counts.
inline constexpr EFI_STRING_ID kBothChannelsWordPrompt = 2065;  // Channel B in the upper half.
inline constexpr EFI_STRING_ID kBothChannelsBytePrompt = 2245;  // Channel B in the second byte.

// These get the drive strength, then the termination, of each channel, in ohms: consecutive ids.
inline constexpr EFI_STRING_ID kFirstDriveStrengthPrompt = 2123;
inline constexpr EFI_STRING_ID kLastDriveStrengthPrompt = 2126;
inline constexpr EFI_STRING_ID kFirstTerminationPrompt = 2127;
inline constexpr EFI_STRING_ID kLastTerminationPrompt = 2129;
