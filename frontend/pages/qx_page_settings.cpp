#include "frontend/pages/qx_page_settings.h"

#include <cstddef>

#include "forms/model/setup_data.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/tuning_variables.h"

namespace qx {
namespace {

struct SETTING_PLACE {
  std::optional<VariableIndex> variable;
  size_t offset;
};

template <typename Record>
std::optional<VariableIndex> IndexOf() {
  return FindVariable([](VariableIndex, const SETUP_VARIABLE& variable) {
    return variable.name == Record::kName && variable.guid == Record::kGuid;
  });
}

SETTING_PLACE PlaceOf(QxPageSetting setting) {
  switch (setting) {
    case QxPageSetting::TuningMode: return {IndexOf<SETUP_DATA>(), offsetof(SETUP_DATA, ocMode)};
    case QxPageSetting::MemoryProfile:
      return {IndexOf<TUNING_SETTINGS>(), offsetof(TUNING_SETTINGS, memoryProfile)};
  }
  return {};
}

const uint8_t* ByteIn(const VARIABLE_CACHE& cache, const SETTING_PLACE& place) {
  if (!place.variable || *place.variable >= cache.size()) return nullptr;
  const Bytes& value = cache[*place.variable];
  return place.offset < value.size() ? &value[place.offset] : nullptr;
}

}  // namespace

std::optional<uint8_t> ReadQxPageSetting(const VARIABLE_CACHE& cache, QxPageSetting setting) {
  const uint8_t* byte = ByteIn(cache, PlaceOf(setting));
  return byte ? std::optional(*byte) : std::nullopt;
}

void LoadQxPageDefaults(const VARIABLE_CACHE& defaults) {
  for (const QxPageSetting setting : {QxPageSetting::TuningMode, QxPageSetting::MemoryProfile}) {
    const SETTING_PLACE place = PlaceOf(setting);
    const uint8_t* byte = ByteIn(defaults, place);
    if (!byte || !ByteIn(gVariableCache, place)) continue;
    CacheEntry(gVariableCache, *place.variable)[place.offset] = *byte;
  }
}

}  // namespace qx
