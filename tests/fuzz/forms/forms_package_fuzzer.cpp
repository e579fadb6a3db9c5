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

void ParseAndUse(const ifr::Ifr& contents) {
  ParseAfresh(ifr::FormSet()(ifr::VarStore(8), contents));
  for (const SETUP_PAGE& page : SetupPages()) {
    size_t ancestors = 0;
    for (PageKey key = page.key; key != kRootPageKey; key = GetPageById(key)->parentKey) {
      Require(++ancestors < SetupPages().size());
    }
    for (const SETUP_CONTROL* control : page.controls) Use(*control);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseAndUse({CopyOf({data, size})});
  ParseAndUse(ifr::Form(1)(WellFramed({data, size})));
  return 0;
}
