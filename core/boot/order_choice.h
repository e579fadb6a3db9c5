// The orders as the variable cache holds them while setup edits them.
#pragma once

#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

// Each takes the entry written at a byte offset of the cached variable and gives the whole new
// value, or a failure when the offset is not that of a place in the order.
Result<Bytes> ApplyBootOrderChoice(uint16_t choice, size_t offset);
Result<Bytes> ApplyDriverOrderChoice(uint16_t choice, size_t offset);
Result<Bytes> SetLegacyOrderEntry(uint16_t choice, size_t offset);

// The default order becomes the cached one, without the options that are gone since it was made.
void ApplyDefaultBootOrder(ByteView defaults);
void ApplyDefaultDriverOrder(ByteView defaults);

// Turn a stored order into its cached form, in which disabled places hold the marker.
void MarkDisabledBootOptions(ByteSpan bootOrder);
void MarkDisabledDriverOptions(ByteSpan driverOrder);
void MarkDisabledLegacyDevices(ByteSpan legacyDevOrder);

}  // namespace qx
