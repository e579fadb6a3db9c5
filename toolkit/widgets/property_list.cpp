/*
 * Looks up, replaces and scales the records of a property list; a style becomes a list by scaling
 * each record and appending it in order.
 */
#include "toolkit/widgets/property_list.h"

#include <algorithm>

#include "toolkit/desktop/desktop_host.h"

namespace qx {

PROPERTY_RECORD PROPERTY_RECORD::ScaledToScreen() const {
  // The copy keeps its scaling tag, so scaling the result again would change the length twice.
  PROPERTY_RECORD scaled = *this;
  if (scaling_ == Scaling::None) return scaled;
  const int length = static_cast<int>(value_.number);
  scaled.value_.number = scaling_ == Scaling::Horizontal ? ScaleX(length) : ScaleY(length);
  return scaled;
}

const PROPERTY_RECORD* PropertyList::Find(PropertyId id) const {
  // The last record of an id holds.
  const auto record = std::find_if(records_.rbegin(), records_.rend(),
                                   [id](const PROPERTY_RECORD& each) { return each.Id() == id; });
  return record == records_.rend() ? nullptr : &*record;
}

void PropertyList::Put(const PROPERTY_RECORD& record) {
  if (const PROPERTY_RECORD* earlier = Find(record.Id())) {
    // Find points into records_, so the difference is an index, and the new record takes over the
    // old one's place in the order.
    records_[earlier - records_.data()] = record;
  } else {
    Append(record);
  }
}

PropertyList BuildPropertyList(std::span<const PROPERTY_RECORD> style) {
  PropertyList list;
  for (const PROPERTY_RECORD& record : style) list.Append(record.ScaledToScreen());
  return list;
}

}  // namespace qx
