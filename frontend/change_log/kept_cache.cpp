#include "frontend/change_log/kept_cache.h"

#include "frontend/change_log/event_log.h"

namespace qx {

VARIABLE_CACHE gKeptVariableCache;

void KeepVariableCache() {
  gKeptVariableCache = gVariableCache;
  // Nothing has been stored since the values that are kept now.
  ForgetSavedChanges();
}

void KeepNewVariables(size_t oldVariableCount) {
  for (size_t index = oldVariableCount; index < gVariableCache.size(); ++index) {
    const auto variable = static_cast<uint32_t>(index);
    CacheEntry(gKeptVariableCache, variable) = gVariableCache[index];
  }
}

}  // namespace qx
