#include "core/variables/snapshot.h"

#include <algorithm>

#include "core/hooks/hook_table.h"
#include "core/variables/snapshot_format.h"
#include "core/variables/variable_cache.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

using namespace variable_index;

bool IsIncluded(uint32_t index) {
  constexpr uint32_t kLeftOut[] = {kUserDefaults,   kDriverQuestions, kBootOrder,
                                   kLegacyDevOrder, kBootOptionCount, kBootMenuItemCount};
  return std::find(std::begin(kLeftOut), std::end(kLeftOut), index) == std::end(kLeftOut);
}

// A firmware update or another driver's forms may have moved the variable to another index.
Bytes* FindCachedValue(const SNAPSHOT_RECORD& record) {
  const auto isSame = [&record](const SETUP_VARIABLE* variable) {
    return variable && variable->guid == record.guid && variable->name == record.name;
  };
  if (isSame(GetSetupVariable(record.index))) {
    Bytes& value = CacheEntry(gVariableCache, record.index);
    if (value.size() == record.value.size()) return &value;
  }
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (!isSame(variable) || variable->size != record.value.size()) continue;
    Bytes& value = CacheEntry(gVariableCache, index);
    return value.size() >= record.value.size() ? &value : nullptr;
  }
  return nullptr;
}

Bytes SnapshotOfCache() {
  std::vector<SNAPSHOT_RECORD> records;
  for (uint32_t index = 0; const SETUP_VARIABLE* variable = GetSetupVariable(index); ++index) {
    if (!IsIncluded(index)) continue;
    records.push_back({index, variable->guid, variable->name, CacheEntry(gVariableCache, index)});
  }
  return SerializeSnapshot(records);
}

}  // namespace

EFI_STATUS TakeVariableSnapshot() {
  const Bytes snapshot = SnapshotOfCache();
  CacheEntry(gVariableCache, kUserDefaults) = snapshot;
  return WriteSetupVariableById(kUserDefaults, snapshot);
}

void RestoreVariableSnapshot() {
  const Bytes snapshot = GetCachedSetupVariable(kUserDefaults);
  if (snapshot.empty()) return;
  for (const SNAPSHOT_RECORD& record : ParseSnapshot(snapshot)) {
    if (Bytes* value = FindCachedValue(record)) CopyBytes(*value, record.value);
  }
  DispatchHook(HOOK_SNAPSHOT_RESTORED);
  gResetRequired = true;
}

}  // namespace qx
