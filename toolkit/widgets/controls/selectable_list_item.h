// A list row that stands on its own in a page, bound to a setting. Enter and a click report
// Activate; Tab is left to the page, and the focus is announced as any widget's is.
#pragma once

#include "toolkit/widgets/controls/list_item.h"

namespace qx {

class CSelectableListItem final : public CListItem {
 public:
  // As wide as the parent.
  explicit CSelectableListItem(CViewElement* parent);

  bool OnKeyAction(KEY_ACTION action) override;
  void OnSetFocus() override;
  void OnKillFocus() override;
};

}  // namespace qx
