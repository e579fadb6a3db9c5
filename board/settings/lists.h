// The lists in the board's forms whose lengths or choices QX Setup leaves to the board.
#pragma once

#include <cstdint>

namespace qx {

// Counts the drivers that report their health and the legacy boot options, and names the options
// that can be deleted.
void PublishLists();

// Takes an option that setup is deleting out of the choices, until the change is discarded.
void WithdrawBootOption(uint16_t number);
void WithdrawDriverOption(uint16_t number);

// Hands setup the number of controllers that it has just stored for the chosen driver.
void ShowHealthControllers();

}  // namespace qx
