#include "forms/editing/page_values.h"

#include <algorithm>

#include "core/variables/defaults.h"
#include "forms/config/config_access.h"
#include "forms/controls/options.h"
#include "forms/controls/values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"

namespace qx {
namespace {

using namespace variable_index;

struct Range {
  size_t offset;
  size_t width;
};

// The controls are gathered by variable, so that each variable is read and written once.
struct VariableRanges {
  VariableIndex index;
  std::vector<Range> ranges;
};

// The cache holds these in another form than storage does.
bool IsTranslated(VariableIndex index) {
  return index == kLanguage || index == kBootOrder || index == kLegacyDevOrder ||
         index == kDriverOrder;
}

size_t StorageWidth(const SETUP_CONTROL& control) {
  if (control.type != CONTROL_TYPE::OrderedList) return IfrGetStorageWidth(control.ifr);
  return GetOptionValueWidth(control).value_or(0) * GetControlValueWidth(control);
}

void AddRange(std::vector<VariableRanges>& variables, const SETUP_CONTROL& control) {
  const Range range{IfrGetVarOffset(control), StorageWidth(control)};
  if (range.width == 0 || IsTranslated(control.variableIndex)) return;
  const auto known = std::ranges::find(variables, control.variableIndex, &VariableRanges::index);
  if (known == variables.end()) {
    variables.push_back({control.variableIndex, {range}});
  } else {
    known->ranges.push_back(range);
  }
}

Result<std::vector<VariableRanges>> RangesReachedFrom(PageKey first) {
  if (!GetPageById(first)) return Failure{EFI_INVALID_PARAMETER};
  if (!GetPageById(first)->handle) return Failure{EFI_NOT_FOUND};

  std::vector<VariableRanges> variables;
  MarkPageVisited(first);
  std::vector<PageKey> pending{first};
  while (!pending.empty()) {
    const SETUP_PAGE* page = GetPageById(pending.back());
    pending.pop_back();
    if (!page || !page->handle) continue;
    for (const SETUP_CONTROL* control : page->controls) {
      if (!control->ifr) continue;
      if (!control->IsSubmenu()) {
        AddRange(variables, *control);
      } else if (!IsPageVisited(control->targetPageKey)) {
        MarkPageVisited(control->targetPageKey);
        pending.push_back(control->targetPageKey);
      }
    }
  }
  return variables;
}

EFI_STATUS SubmitVariable(const VariableRanges& changes) {
  const SETUP_VARIABLE* variable = GetSetupVariable(changes.index);
  if (!variable || variable->notWrittenBack) return EFI_SUCCESS;

  Bytes image = ReadSetupVariableById(changes.index);
  bool anyFits = false;
  for (const auto [offset, width] : changes.ranges) {
    if (!FitsInside(offset, width, image.size())) continue;
    GetVariableCacheRange(changes.index, offset, ByteSpan(image).subspan(offset, width));
    anyFits = true;
  }
  if (!anyFits) return EFI_SUCCESS;

  // Not WriteSetupVariableById, which would drop the other pages' changes from the cache.
  if (!IsNvramBackedVariable(changes.index, *variable)) return RouteVarStoreValue(*variable, image);
  return WriteVariable({variable->name.c_str(), variable->guid}, variable->attributes, image);
}

void DiscardVariable(const VariableRanges& changes) {
  const Bytes stored = ReadSetupVariableById(changes.index);
  for (const auto [offset, width] : changes.ranges) {
    if (!FitsInside(offset, width, stored.size())) continue;
    WriteVariableCacheRange(gVariableCache, changes.index, offset,
                            ByteView(stored).subspan(offset, width));
  }
}

std::vector<PageKey> gVisitedPages;
size_t gOpenActionRequests = 0;

}  // namespace

ScopedActionRequest::ScopedActionRequest() {
  ++gOpenActionRequests;
}

ScopedActionRequest::~ScopedActionRequest() {
  if (--gOpenActionRequests == 0) gVisitedPages.clear();
}

bool IsPageVisited(PageKey key) {
  return std::ranges::count(gVisitedPages, key) != 0;
}

void MarkPageVisited(PageKey key) {
  if (!IsPageVisited(key)) gVisitedPages.push_back(key);
}

EFI_STATUS SubmitPageValues(PageKey key) {
  const ScopedActionRequest request;
  const auto variables = RangesReachedFrom(key);
  if (!variables) return variables.Status();
  FirstFailure result;
  for (const VariableRanges& variable : *variables) result.Note(SubmitVariable(variable));
  return result.Status();
}

EFI_STATUS DiscardPageValues(PageKey key) {
  const ScopedActionRequest request;
  const auto variables = RangesReachedFrom(key);
  if (variables) std::ranges::for_each(*variables, DiscardVariable);
  return variables.Status();
}

void LoadPageControlDefaults(const SETUP_PAGE& page, size_t firstNewVariable) {
  // Reading storage calls the driver, so each variable is asked once.
  std::vector<std::optional<bool>> lacksStoredValue(SetupVariables().size());

  for (const SETUP_CONTROL* control : page.controls) {
    const VariableIndex index = control->variableIndex;
    const size_t offset = IfrGetVarOffset(*control);
    if (index == kLanguage || index == kBootOrder || index == kLegacyDevOrder) continue;
    if (!control->ifr || control->standardDefault.empty() || offset == kNoVarOffset) continue;

    WriteVariableCacheRange(gMfgDefaults, index, offset, control->manufacturingDefault);
    WriteVariableCacheRange(gStdDefaults, index, offset, control->standardDefault);
    if (index < firstNewVariable || index >= lacksStoredValue.size()) continue;

    std::optional<bool>& lacks = lacksStoredValue[index];
    if (!lacks) lacks = GetSetupVariable(index)->scratch || ReadSetupVariableById(index).empty();
    if (*lacks) WriteVariableCacheRange(gVariableCache, index, offset, control->standardDefault);
  }
}

}  // namespace qx
