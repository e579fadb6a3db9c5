// Arranges the forms of one formset into a tree, by the links between them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "forms/ifr/ifr_op.h"

namespace qx {

// Forms are named by their place in the list given. The first is the top; any other hangs below the
// last form that links to it, or below the top when none does or the links go in a circle.
class FormLinkTable {
 public:
  explicit FormLinkTable(std::span<const IfrOp> forms);

  // Of several forms with one id, the last.
  std::optional<size_t> FindForm(EFI_FORM_ID id) const;

  size_t ParentOf(size_t form) const { return parents_[form]; }

 private:
  void BreakCycles(std::span<const size_t> order);

  std::vector<std::pair<EFI_FORM_ID, size_t>> formsById_;
  std::vector<size_t> parents_;
};

}  // namespace qx
