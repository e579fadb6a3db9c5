// The places in the setup data's variable table that mean something to the engine. A board's forms
// declare their variables at these indexes.
#pragma once

#include <cstdint>

namespace qx::variable_index {

inline constexpr uint32_t kSetup = 0;
inline constexpr uint32_t kLanguage = 1;
inline constexpr uint32_t kBootTimeout = 2;
inline constexpr uint32_t kUserDefaults = 3;
inline constexpr uint32_t kDriverQuestions = 4;
inline constexpr uint32_t kPasswordRecord = 5;
inline constexpr uint32_t kDriveSecurity = 6;
inline constexpr uint32_t kBootOrder = 7;
inline constexpr uint32_t kLegacyDevOrder = 8;
inline constexpr uint32_t kDeleteBootOption = 9;
inline constexpr uint32_t kAddBootOption = 10;
inline constexpr uint32_t kBootOptionCount = 11;
inline constexpr uint32_t kBootMenuItemCount = 12;
inline constexpr uint32_t kLegacyGroupChoice = 13;
inline constexpr uint32_t kLegacyGroupCount = 14;
inline constexpr uint32_t kLegacyDeviceCount = 15;
inline constexpr uint32_t kSystemAccess = 17;
inline constexpr uint32_t kDynamicPageCount = 18;
inline constexpr uint32_t kHealthDriverCount = 19;
inline constexpr uint32_t kHealthControllerCount = 20;
inline constexpr uint32_t kDriverOptionCount = 22;
inline constexpr uint32_t kDriverOrder = 23;
inline constexpr uint32_t kAddDriverOption = 24;
inline constexpr uint32_t kDeleteDriverOption = 25;

// Further bookkeeping of the engine's: a write to one of these is not a change of settings.
inline constexpr uint32_t kLastBookkeeping = 30;

// Always read and written as UEFI variables, however the forms declare them.
inline constexpr uint32_t kFirstBoardNvram = 47;
inline constexpr uint32_t kLastBoardNvram = 54;

}  // namespace qx::variable_index
