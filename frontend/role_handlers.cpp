#include "frontend/role_handlers.h"

#include <algorithm>
#include <vector>

namespace qx {
namespace {

std::vector<std::span<const ROLE_HANDLERS>>& Registered() {
  static std::vector<std::span<const ROLE_HANDLERS>> tables;
  return tables;
}

}  // namespace

void RegisterRoleHandlers(std::span<const ROLE_HANDLERS> rows) {
  auto& tables = Registered();
  const bool known = std::ranges::any_of(
      tables, [rows](std::span<const ROLE_HANDLERS> table) { return table.data() == rows.data(); });
  if (!known) tables.push_back(rows);
}

const ROLE_HANDLERS* FindRoleHandlers(UI_ROLE role) {
  for (std::span<const ROLE_HANDLERS> table : Registered()) {
    for (const ROLE_HANDLERS& row : table) {
      if (role >= row.first && role <= row.last) return &row;
    }
  }
  return nullptr;
}

bool HandleRoleEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  for (std::span<const ROLE_HANDLERS> table : Registered()) {
    for (const ROLE_HANDLERS& row : table) {
      if (binding.role < row.first || binding.role > row.last || !row.event) continue;
      if (row.event(binding, event, value)) return true;
    }
  }
  return false;
}

}  // namespace qx
