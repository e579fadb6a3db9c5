#include "core/variables/variable_cache.h"

#include <algorithm>

#include "core/boot/order_choice.h"
#include "core/hooks/hook_table.h"
#include "core/post/post_state.h"
#include "core/strings/languages.h"
#include "core/variables/defaults.h"
#include "forms/config/config_access.h"
#include "forms/model/setup_data.h"
#include "runtime/byte_writer.h"
#include "runtime/text.h"
#include "runtime/variable.h"

namespace qx {

VARIABLE_CACHE gVariableCache;
bool gVariableCacheChanged = false;
bool gResetRequired = false;

namespace {

using namespace variable_index;

constexpr uint32_t kResetFlagVarStoreId = 0xF017;

// Well above what the 16-bit offsets and widths of forms can address.
constexpr size_t kLargestValue = 0x40000;

// The values as storage held them when it was last read.
VARIABLE_CACHE gStoredVariables;

VariableId IdOf(const SETUP_VARIABLE& variable) {
  return {variable.name.c_str(), variable.guid};
}

bool IsValidRange(uint32_t index, size_t offset, size_t width) {
  return index < SetupVariables().size() && width != 0 && FitsInside(offset, width, kLargestValue);
}

void LoadStoredVariables() {
  const size_t count = SetupVariables().size();
  if (gPostStage > POST_STAGE::EnteringSetup && gStoredVariables.size() == count) return;
  VARIABLE_CACHE stored;
  for (uint32_t index = 0; index < count; ++index) stored.push_back(ReadSetupVariableById(index));
  gStoredVariables = std::move(stored);
}

void TakePageCountFromDefaults() {
  if (gStdDefaults.empty() || gStoredVariables.size() <= kDynamicPageCount) return;
  uint16_t count = 0;
  if (EFI_ERROR(
          ReadVariableCacheRange(gStdDefaults, kDynamicPageCount, 0, WritableBytesOf(count)))) {
    return;
  }
  CopyBytes(gStoredVariables[kDynamicPageCount], BytesOf(count));
}

void MarkDisabledPlaces() {
  const size_t count = gVariableCache.size();
  if (kBootOrder < count) MarkDisabledBootOptions(gVariableCache[kBootOrder]);
  if (kDriverOrder < count) MarkDisabledDriverOptions(gVariableCache[kDriverOrder]);
  if (kLegacyDevOrder < count) MarkDisabledLegacyDevices(gVariableCache[kLegacyDevOrder]);
}

// The language is cached as its code, and a control reads its index in the language list.
void FindLanguageIndexOfVariable(ByteSpan data) {
  const std::string code = AsciiFromBytes(GetCachedSetupVariable(kLanguage));
  const auto found =
      std::find_if(gLanguages.begin(), gLanguages.end(),
                   [&code](const LANGUAGE_ENTRY& entry) { return entry.code == code; });
  if (found == gLanguages.end()) return;
  std::fill(data.begin(), data.end(), 0);
  CopyBytes(data, BytesOf(static_cast<uint16_t>(found - gLanguages.begin())));
}

// What a control's write means to the language and the three orders: the code of the language
// with that index, or the whole order that results when one entry of it is chosen.
Result<Bytes> TranslateSpecialVariable(uint32_t index, size_t offset, ByteView data) {
  const auto choice = RecordFrom<uint16_t>(data);
  switch (index) {
    case kLanguage:
      if (choice >= gLanguages.size()) return Failure{EFI_INVALID_PARAMETER};
      return ByteWriter().AsciiString(gLanguages[choice].code).Take();
    case kBootOrder: return ApplyBootOrderChoice(choice, offset);
    case kDriverOrder: return ApplyDriverOrderChoice(choice, offset);
    case kLegacyDevOrder: return SetLegacyOrderEntry(choice, offset);
    default: return Failure{EFI_UNSUPPORTED};
  }
}

bool IsBookkeeping(uint32_t index) {
  constexpr std::pair<uint32_t, uint32_t> kRanges[] = {{kDriverQuestions, kDriverQuestions},
                                                       {kDeleteBootOption, kLegacyDeviceCount},
                                                       {kSystemAccess, kHealthControllerCount},
                                                       {kDriverOptionCount, kDriverOptionCount},
                                                       {kAddDriverOption, kLastBookkeeping}};
  return std::any_of(std::begin(kRanges), std::end(kRanges), [index](const auto& range) {
    return index >= range.first && index <= range.second;
  });
}

}  // namespace

EFI_STATUS InitializeVariableCache(const VARIABLE_CACHE* defaults) {
  if (!gVariableCache.empty()) {
    gVariableCache.clear();
    FreeVariableCache();
  }
  if (SetupVariables().empty()) return EFI_NOT_READY;

  LoadStoredVariables();
  TakePageCountFromDefaults();
  gVariableCache = gStoredVariables;
  const size_t defaultCount = defaults ? std::min(defaults->size(), gVariableCache.size()) : 0;
  for (size_t index = 0; index < defaultCount; ++index) {
    if (gVariableCache[index].empty()) gVariableCache[index] = (*defaults)[index];
  }
  MarkDisabledPlaces();
  return EFI_SUCCESS;
}

void FreeVariableCache() {
  gStoredVariables = {};
}

Bytes& CacheEntry(VARIABLE_CACHE& cache, uint32_t index) {
  if (index >= cache.size()) cache.resize(std::max<size_t>(index + 1, SetupVariables().size()));
  return cache[index];
}

Bytes ReadSetupVariableById(uint32_t index) {
  SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable) return {};
  if (variable->cacheOnly) {
    Bytes value = GetCachedSetupVariable(index);
    if (value.empty() && variable->scratch) value.resize(variable->size);
    return value;
  }
  if (!IsNvramBackedVariable(index, *variable)) {
    return ExtractVarStoreValue(*variable, 0, variable->size).ValueOr({});
  }

  // The record follows storage, which refuses a write with other attributes than it has.
  uint32_t attributes = 0;
  auto value = ReadVariableAllocated(IdOf(*variable), &attributes);
  if (value) variable->attributes = attributes;
  if (variable->attributes == 0) variable->attributes = kStoredRuntimeVariable;
  return std::move(value).ValueOr({});
}

EFI_STATUS WriteSetupVariableById(uint32_t index, ByteView value) {
  const SETUP_VARIABLE* variable = GetSetupVariable(index);
  if (!variable || value.empty()) return EFI_INVALID_PARAMETER;
  if (!variable->notWrittenBack) {
    const EFI_STATUS status = IsNvramBackedVariable(index, *variable)
                                  ? WriteVariable(IdOf(*variable), variable->attributes, value)
                                  : RouteVarStoreValue(*variable, value);
    if (EFI_ERROR(status)) return status;
  }
  RefreshCachedVariable(index);
  return EFI_SUCCESS;
}

Bytes GetCachedSetupVariable(uint32_t index) {
  return index < gVariableCache.size() ? gVariableCache[index] : Bytes();
}

Bytes GetSetupVariableValue(uint32_t index) {
  if (!GetSetupVariable(index)) return {};
  Bytes value = GetCachedSetupVariable(index);
  return value.empty() ? ReadSetupVariableById(index) : value;
}

EFI_STATUS RefreshCachedVariable(uint32_t index) {
  if (gVariableCache.empty()) {
    const EFI_STATUS status = InitializeVariableCache();
    if (EFI_ERROR(status)) return status;
  }
  RefreshCacheEntry(gVariableCache, index);
  return EFI_SUCCESS;
}

void RefreshCacheEntry(VARIABLE_CACHE& cache, uint32_t index) {
  const Bytes stored = ReadSetupVariableById(index);
  // Copied, not moved: board modules hold the addresses of cached values across a save.
  if (!stored.empty()) CacheEntry(cache, index).assign(stored.begin(), stored.end());
}

EFI_STATUS AccessVariableCacheRange(CacheAccess mode, VARIABLE_CACHE& cache, uint32_t index,
                                    size_t offset, ByteSpan data) {
  if (!IsValidRange(index, offset, data.size())) return EFI_INVALID_PARAMETER;
  Bytes& value = CacheEntry(cache, index);
  if (mode == CacheAccess::Write) {
    value.resize(std::max(value.size(), offset + data.size()));
    CopyBytes(ByteSpan(value).subspan(offset), data);
    return EFI_SUCCESS;
  }

  if (value.empty()) RefreshCacheEntry(cache, index);
  const ByteView stored = CacheEntry(cache, index);
  if (stored.empty()) return EFI_INVALID_PARAMETER;
  std::fill(data.begin(), data.end(), 0);
  if (offset < stored.size()) CopyBytes(data, stored.subspan(offset));
  return EFI_SUCCESS;
}

EFI_STATUS GetVariableCacheRange(uint32_t index, size_t offset, ByteSpan data, bool useDefaults) {
  VARIABLE_CACHE& cache = useDefaults || gVariableCache.empty() ? gStdDefaults : gVariableCache;
  const EFI_STATUS status = ReadVariableCacheRange(cache, index, offset, data);
  if (!EFI_ERROR(status) && index == kLanguage) FindLanguageIndexOfVariable(data);
  return status;
}

EFI_STATUS SetVariableCacheRangeQuiet(uint32_t index, size_t offset, ByteView data) {
  if (!IsValidRange(index, offset, data.size())) return EFI_INVALID_PARAMETER;
  const auto translated = TranslateSpecialVariable(index, offset, data);
  if (index == kLanguage) {
    // Written as it came, a refused index would replace the code, and the next save would store it.
    if (!translated) return translated.Status();
    CacheEntry(gVariableCache, kLanguage) = *translated;
    return EFI_SUCCESS;
  }
  if (translated) return WriteVariableCacheRange(gVariableCache, index, 0, *translated);
  return WriteVariableCacheRange(gVariableCache, index, offset, data);
}

EFI_STATUS SetVariableCacheRange(uint32_t index, size_t offset, ByteView data) {
  EFI_STATUS status = SetVariableCacheRangeQuiet(index, offset, data);
  if (!EFI_ERROR(status) && index == kLanguage) {
    status = WriteSetupVariableById(index, GetCachedSetupVariable(index));
  }
  if (!IsBookkeeping(index)) {
    DispatchHook(HOOK_VARIABLE_CHANGED);
    gVariableCacheChanged = true;
  }
  return status;
}

std::optional<uint32_t> FindResetFlagVariable() {
  for (uint32_t index = 0; index < SetupVariables().size(); ++index) {
    if (SetupVariables()[index].varStoreId == kResetFlagVarStoreId) return index;
  }
  return std::nullopt;
}

}  // namespace qx
