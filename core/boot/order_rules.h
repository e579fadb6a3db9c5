// Setup shows an order as one row for each place. A choice in one row rearranges the whole order,
// so that no entry stands twice and the disabled places, which hold the marker, stay at the end.
#pragma once

#include <cstdint>
#include <span>

namespace qx {

// `position` must lie inside the order.
void ApplyOrderChoice(std::span<uint16_t> order, size_t position, uint16_t choice, uint16_t marker);

}  // namespace qx
