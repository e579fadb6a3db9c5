// Rows of the board's forms that the driver recognises by the string id of their prompt.
#pragma once

#include "uefi/hii.h"

// These get the present voltage shown beside them.
inline constexpr EFI_STRING_ID kCoreVoltagePrompt = 1876;
inline constexpr EFI_STRING_ID kSocVoltagePrompt = 1902;
inline constexpr EFI_STRING_ID kMemoryVoltagePrompt = 1984;

// These get the timing of each memory channel.
inline constexpr EFI_STRING_ID kCasLatencyPrompt = 2053;
inline constexpr EFI_STRING_ID kRowPrechargePrompt = 2057;
inline constexpr EFI_STRING_ID kRowActiveTimePrompt = 2059;
inline constexpr EFI_STRING_ID kRowCycleTimePrompt = 2168;
inline constexpr EFI_STRING_ID kRowToReadDelayPrompt = 2198;
inline constexpr EFI_STRING_ID kRowToWriteDelayPrompt = 2200;
