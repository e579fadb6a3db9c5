// The lists in the board's forms whose lengths or choices QX Setup leaves to the board.
#pragma once

#include <cstdint>

namespace qx {

// Of the drivers that report their health, and of the legacy boot options.
void PublishCounts();

// Makes the stored options the choices of the two rows that delete one.
void OfferOptionsForDeletion();

// Takes an option that setup is deleting out of the choices.
void WithdrawBootOption(uint16_t number);
void WithdrawDriverOption(uint16_t number);

}  // namespace qx
