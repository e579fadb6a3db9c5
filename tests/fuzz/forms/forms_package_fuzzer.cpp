// The contents of a formset, parsed and then used as the front end uses them.

#include <cstdlib>

#include "forms/controls/conditions.h"
#include "forms/controls/control_copy.h"
#include "forms/controls/options.h"
#include "forms/model/setup_data.h"
#include "tests/fuzz/forms/surroundings.h"

namespace {

using namespace qx;

void Require(bool condition) {
  if (!condition) std::abort();
}

void Use(const SETUP_CONTROL& control) {
  Require(control.targetPageKey == kNoPageKey || GetPageById(control.targetPageKey));
  Require(control.standardDefault.size() == control.manufacturingDefault.size());
  EvaluateControlConditions(control);
  GetControlOptionList(control);
  if (SETUP_CONTROL copy = control; CloneControlIfr(copy)) {
    SetConditionCompareValue(copy, 1);
    SetControlVarOffset(copy, 2);
    EvaluateControlConditions(copy);
  }
}

void UsePages() {
  for (const SETUP_PAGE& page : SetupPages()) {
    size_t ancestors = 0;
    for (PageKey key = page.key; key != kRootPageKey; key = GetPageById(key)->parentKey) {
      Require(++ancestors < SetupPages().size());
    }
    // A page whose formset went keeps its records only for the rows that still show them.
    if (!page.handle) continue;
    for (const SETUP_CONTROL* control : page.controls) Use(*control);
  }
}

ifr::Ifr FormSetOf(const ifr::Ifr& contents) {
  return ifr::FormSet()(ifr::VarStore(8), contents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseAfresh(FormSetOf({CopyOf({data, size})}));
  UsePages();

  // Once as forms that another formset's pages replace, and once as those that replace them.
  const ifr::Ifr forms = ifr::Form(1)(WellFramed({data, size}));
  const ifr::Ifr others = ifr::Form(1)(ifr::Ref(2), ifr::Checkbox({1})) + ifr::Form(2)();
  ParseAfresh(FormSetOf(others));
  ParseOver(FormSetOf(forms));
  UsePages();
  ParseOver(FormSetOf(others));
  UsePages();
  return 0;
}
