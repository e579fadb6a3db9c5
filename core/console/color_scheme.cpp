#include "core/console/color_scheme.h"

#include "core/hooks/hook_table.h"

namespace qx {

COLOR_SCHEME gColorTable;

COLOR_SCHEME GetDefaultColors() {
  return gColorTable;
}

COLOR_SCHEME GetColorScheme() {
  return DispatchHookWithResult(HOOK_GET_COLORS);
}

}  // namespace qx
