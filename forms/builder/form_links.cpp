#include "forms/builder/form_links.h"

#include <algorithm>

namespace qx {
namespace {

constexpr size_t kTop = 0;

}  // namespace

FormLinkTable::FormLinkTable(std::span<const IfrOp> forms) : parents_(forms.size(), kTop) {
  for (size_t form = 0; form < forms.size(); ++form) {
    formsById_.emplace_back(forms[form].As<EFI_IFR_FORM>().FormId, form);
  }
  std::ranges::sort(formsById_);

  std::vector<size_t> mentions;
  for (size_t form = 0; form < forms.size(); ++form) {
    mentions.push_back(form);
    for (const IfrOp op : forms[form].Scope()) {
      if (!op.Is(EFI_IFR_REF_OP)) continue;
      const auto ref = op.As<EFI_IFR_REF>();
      const auto target = ref.FormId != 0 ? FindForm(ref.FormId) : std::nullopt;
      if (!target || *target == kTop || *target == form) continue;
      // A link without a prompt is no row that one could come back to.
      if (*target > form && ref.Question.Prompt == 0) continue;
      parents_[*target] = form;
      mentions.push_back(*target);
    }
  }
  BreakCycles(mentions);
}

std::optional<size_t> FormLinkTable::FindForm(EFI_FORM_ID id) const {
  const auto behind = std::ranges::upper_bound(formsById_, std::pair{id, SIZE_MAX});
  if (behind == formsById_.begin() || behind[-1].first != id) return std::nullopt;
  return behind[-1].second;
}

void FormLinkTable::BreakCycles(std::span<const size_t> order) {
  std::vector<bool> reachesTop(parents_.size());
  if (!reachesTop.empty()) reachesTop[kTop] = true;
  for (const size_t start : order) {
    size_t form = start;
    for (size_t steps = 0; steps < parents_.size() && !reachesTop[form]; ++steps) {
      form = parents_[form];
    }
    if (!reachesTop[form]) parents_[start] = kTop;
    for (form = start; !reachesTop[form]; form = parents_[form]) reachesTop[form] = true;
  }
}

}  // namespace qx
