// What setup does to the options and their orders: deleting, saving and taking a deletion back.
#pragma once

#include "uefi/base.h"

namespace qx {

// Signalled when a save or the defaults change the order in which devices boot.
inline constexpr EFI_GUID kBootOrderChangedEvent = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;

// The option leaves the records and the cached order at once, and a message box says so; its
// variable goes with the next save. Legacy options cannot be deleted.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);

// Puts back the records deleted since the last save.
void RestoreDeletedOptions();

// Store the cached order and make each option active or inactive to match. They write all they can
// and give the first failure to store a change.
EFI_STATUS SaveBootOrder();
EFI_STATUS SaveDriverOrder();

}  // namespace qx
