// The variable cache: one copy in memory of every setup variable, addressed by variable index.
// Setup edits the cache, and storage changes only at a save. The language is the exception: it is
// stored at once.
#pragma once

#include <optional>

#include "core/variables/variable_index.h"
#include "runtime/bytes.h"
#include "runtime/result.h"

namespace qx {

// One value for each variable index; a variable without a value has an empty one.
using VARIABLE_CACHE = std::vector<Bytes>;

extern VARIABLE_CACHE gVariableCache;  // Empty until it is loaded.
extern bool gVariableCacheChanged;
extern bool gResetRequired;

// Loads the cache anew. A variable that storage lacks takes its value from `defaults`.
EFI_STATUS InitializeVariableCache(const VARIABLE_CACHE* defaults = nullptr);

// Forgets the stored values that the cache was loaded from; the cache itself stays.
void FreeVariableCache();

// The value of a variable in any cache, for a change in place. The variable list may have grown
// since the cache was made, so never index a cache directly.
Bytes& CacheEntry(VARIABLE_CACHE& cache, uint32_t index);

// Storage itself. An empty result means that there is no value. After a write the cache holds what
// storage holds.
Bytes ReadSetupVariableById(uint32_t index);
EFI_STATUS WriteSetupVariableById(uint32_t index, ByteView value);

// A copy of the whole cached value; the second falls back on storage.
Bytes GetCachedSetupVariable(uint32_t index);
Bytes GetSetupVariableValue(uint32_t index);

// Takes the stored value, when there is one.
EFI_STATUS RefreshCachedVariable(uint32_t index);
void RefreshCacheEntry(VARIABLE_CACHE& cache, uint32_t index);

// Plain access to a range of any cache. What lies beyond the value reads as zeros, and a write
// there makes the value longer. A read of an entry without a value first takes the stored one.
enum class CacheAccess : uint8_t { Read, Write };

// A read fills `data`; a write copies it into the cache and leaves it as it is.
EFI_STATUS AccessVariableCacheRange(CacheAccess mode, VARIABLE_CACHE& cache, uint32_t index,
                                    size_t offset, ByteSpan data);

inline EFI_STATUS ReadVariableCacheRange(VARIABLE_CACHE& cache, uint32_t index, size_t offset,
                                         ByteSpan data) {
  return AccessVariableCacheRange(CacheAccess::Read, cache, index, offset, data);
}

inline EFI_STATUS WriteVariableCacheRange(VARIABLE_CACHE& cache, uint32_t index, size_t offset,
                                          ByteView data) {
  // A write only reads from the bytes.
  const ByteSpan source(const_cast<uint8_t*>(data.data()), data.size());
  return AccessVariableCacheRange(CacheAccess::Write, cache, index, offset, source);
}

// Access as a control sees it: the language is a 16-bit index into the language list, and an entry
// written into one of the three orders rearranges that order.
EFI_STATUS GetVariableCacheRange(uint32_t index, size_t offset, ByteSpan data,
                                 bool useDefaults = false);
EFI_STATUS SetVariableCacheRange(uint32_t index, size_t offset, ByteView data);

// Neither announces the change nor stores the language.
EFI_STATUS SetVariableCacheRangeQuiet(uint32_t index, size_t offset, ByteView data);

template <PlainRecord T>
Result<T> GetVariableCacheValue(uint32_t index, size_t offset = 0) {
  T value{};
  const EFI_STATUS status = GetVariableCacheRange(index, offset, WritableBytesOf(value));
  if (EFI_ERROR(status)) return Failure{status};
  return value;
}

// The index of the variable in which a save notes that a reset is required.
std::optional<uint32_t> FindResetFlagVariable();

}  // namespace qx
