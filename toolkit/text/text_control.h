// A small box that sizes itself around a wrapped text: the tooltip. It starts hidden.
#pragma once

#include "toolkit/text/text_view.h"

namespace qx {

class CTextControl : public CElementController {
 public:
  explicit CTextControl(CViewElement* parent);

  void SetText(std::u16string_view text);
  CTextView* GetTextView() const { return view_; }

  void OnWidthChanged() override;

 private:
  CTextView* view_;
};

}  // namespace qx
