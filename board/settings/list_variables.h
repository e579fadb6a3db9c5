// The volatile variables through which the settings driver tells its forms what there is to list.
// The forms compiler reads this file.
#pragma once

#include "uefi/base.h"

// Signalled when DELETABLE_OPTIONS was written, so that setup reads it again.
inline constexpr EFI_GUID kOffersChangedGroup = "E6C1084D-2A7B-4395-B8DF-43A9051E7C62"_guid;

// Bit n is set while option number n is on offer for deletion.
struct DELETABLE_OPTIONS {
  static constexpr char16_t kName[] = u"DeletableOptions";
  static constexpr EFI_GUID kGuid = "7D41B9E2-06AC-4F58-93D7-2B8E5A1C64F0"_guid;

  uint32_t boot;
  uint32_t driver;
};

struct LEGACY_GROUP_COUNT {
  static constexpr char16_t kName[] = u"LegacyGroupCount";
  static constexpr EFI_GUID kGuid = "A85C20F6-3E91-47DB-8C04-6F1B7D92E3A5"_guid;

  uint16_t count;
};

struct HEALTH_DRIVER_COUNT {
  static constexpr char16_t kName[] = u"HealthDriverCount";
  static constexpr EFI_GUID kGuid = "1EF6937A-B54D-4C82-A0E9-58D3C7F10B46"_guid;

  uint16_t count;
};
