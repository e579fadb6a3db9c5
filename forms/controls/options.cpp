#include "forms/controls/options.h"

#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"

namespace qx {
namespace {

// Only SUPPRESS_IF hides an option; one under GRAY_OUT_IF or DISABLE_IF alone is still offered.
std::vector<IfrOp> CollectOneOfOptions(const SETUP_CONTROL& control) {
  std::vector<IfrOp> options;
  IfrOp suppressIf;
  size_t depth = 0;  // Inside it.
  for (const IfrOp op : control.ifr.Scope()) {
    if (op.Is(EFI_IFR_ONE_OF_OPTION_OP) &&
        (depth == 0 || EvaluateOptionCondition(control, suppressIf, op) != CONTROL_STATE::Hidden)) {
      options.push_back(op);
    }
    if (depth == 0 && op.Is(EFI_IFR_SUPPRESS_IF_OP)) suppressIf = op;
    if (op.OpensScope() && (depth != 0 || op == suppressIf)) ++depth;
    if (op.IsEnd() && depth != 0) --depth;
  }
  return options;
}

}  // namespace

ControlOptionList GetControlOptionList(const SETUP_CONTROL& control) {
  if (control.ifr.Is(EFI_IFR_CHECKBOX_OP)) {
    return {gOwnHiiHandle, {{IdOf(StringId::Disabled), 0}, {IdOf(StringId::Enabled), 1}}};
  }
  ControlOptionList list{control.handle};
  for (const IfrOp option : CollectOneOfOptions(control)) {
    list.options.push_back({option.As<EFI_IFR_ONE_OF_OPTION>().Option, IfrGetOptionValue(option)});
  }
  return list;
}

std::optional<uint8_t> GetOptionValueWidth(const SETUP_CONTROL& control) {
  const std::vector<IfrOp> options = CollectOneOfOptions(control);
  if (options.empty()) return std::nullopt;
  return IfrGetNumberWidth(options.front().As<EFI_IFR_ONE_OF_OPTION>().Type);
}

}  // namespace qx
