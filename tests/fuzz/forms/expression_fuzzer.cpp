// An expression as a condition, as a rule that may refer to itself, and as a value expression.

#include "forms/expression/evaluator.h"
#include "forms/model/setup_data.h"
#include "tests/fuzz/forms/surroundings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx;
  using namespace qx::ifr;

  const Ifr expression = WellFramed({data, size});
  ParseAfresh(FormSet()(VarStore(16), Form(1)(Numeric<uint64_t>({0}), String({1, 8}, 4),
                                              Op(EFI_IFR_RULE_OP, uint8_t{0})(expression))));
  const SETUP_CONTROL& question = *SetupPages()[1].controls.front();
  (void)EvaluateIfrExpression(question, IfrOp(SuppressIf(expression).bytes));
  EvaluateValueExpression(question, IfrOp(expression.bytes));
  return 0;
}
