#include "frontend/pages/forms_refresh.h"

#include "core/variables/defaults.h"
#include "core/variables/variable_cache.h"
#include "forms/editing/page_values.h"
#include "forms/front_end.h"
#include "forms/model/setup_data.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/pages/advanced_page.h"

namespace qx {

GUI_RESELECT_PAGE gGuiReselectPage;

namespace {

// A new variable's value, and the same value as both of its defaults until its pages' own
// defaults are loaded over them.
void LoadNewVariable(uint32_t index) {
  Bytes& value = CacheEntry(gVariableCache, index);
  value = ReadSetupVariableById(index);
  CacheEntry(gStdDefaults, index) = value;
  CacheEntry(gMfgDefaults, index) = value;
}

void GrowVariableCaches(size_t oldVariableCount) {
  const size_t count = SetupVariables().size();
  if (count <= oldVariableCount) return;
  for (VARIABLE_CACHE* cache : {&gVariableCache, &gStdDefaults, &gMfgDefaults}) {
    if (cache->size() < count) cache->resize(count);
  }
  for (size_t index = oldVariableCount; index < count; ++index) {
    LoadNewVariable(static_cast<uint32_t>(index));
  }
}

bool IsPageOf(const SETUP_PAGE& page, EFI_HII_HANDLE handle) {
  return page.handle && page.handle == handle && page.key != kRootPageKey;
}

void RebuildPagesOf(EFI_HII_HANDLE handle, size_t oldVariableCount) {
  for (SETUP_PAGE& page : SetupPages()) {
    if (!IsPageOf(page, handle)) continue;
    if (page.unplaced && page.parentKey == kRootPageKey) page.parentKey = gDynamicFormSetParentKey;
    // The old node shows controls that are gone; each page keeps one node.
    RetireMenuPage(page.key);
    BuildSetupMenuTree(page.key, static_cast<PageKey>(page.key + 1));
    LoadPageControlDefaults(page, oldVariableCount);
  }
}

PageKey ReselectedPage() {
  if (SetupPages().size() < 2) return gDynamicFormSetParentKey;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (page.key == kRootPageKey || !page.handle) continue;
    if (page.handle == gGuiReselectPage.handle && page.formId == gGuiReselectPage.formId) {
      return page.key;
    }
  }
  return gDynamicFormSetParentKey;
}

}  // namespace

void NoteGuiPageRemoved(const SETUP_PAGE& page) {
  const SETUP_PAGE* shown = ShownAdvancedPage();
  if (shown && shown->key == page.key) {
    gGuiReselectPage = {.pending = true, .handle = page.handle, .formId = page.formId};
  }
  RetireMenuPage(page.key);
}

void RefreshGuiAfterFormsParse(EFI_HII_HANDLE handle, size_t oldVariableCount) {
  GrowVariableCaches(oldVariableCount);
  RebuildPagesOf(handle, oldVariableCount);
  // The change list compares with the kept copy by variable index, so a new variable is kept with
  // the value it starts with here, defaults included.
  if (!gKeptVariableCache.empty()) KeepNewVariables(oldVariableCount);
  if (!std::exchange(gGuiReselectPage.pending, false)) return;
  SelectAdvancedPageOrFirstTab(ReselectedPage());
}

}  // namespace qx
