#include "core/boot/order_rules.h"

#include <algorithm>

namespace qx {

void ApplyOrderChoice(std::span<uint16_t> order, size_t position, uint16_t choice,
                      uint16_t marker) {
  const auto place = order.begin() + position;
  const auto chosen = std::ranges::find(order, choice);
  const bool inOrder = chosen != order.end();
  if (*place == choice) return;

  if (choice == marker) {
    *place = marker;
    std::rotate(place, place + 1, order.end());
  } else if (*place != marker) {
    if (inOrder) *chosen = *place;
    *place = choice;
  } else if (inOrder) {
    std::rotate(chosen, chosen + 1, std::find(chosen, order.end(), marker));
  } else {
    *std::ranges::find(order, marker) = choice;
  }
}

}  // namespace qx
