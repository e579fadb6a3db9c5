// A question, statement or check of a form. A control is a value: a copy is complete, and keeps the
// IFR that it points into alive.
#pragma once

#include <optional>
#include <vector>

#include "forms/ifr/shared_ifr.h"
#include "forms/model/setup_variable.h"

namespace qx {

// A place in the page list.
using PageKey = uint16_t;
inline constexpr PageKey kRootPageKey = 0;
inline constexpr PageKey kNoPageKey = 0xFFFF;

// The numbers are those of the setup-data blob.
enum class CONTROL_TYPE : uint16_t {
  None = 0,
  Submenu = 1,
  Label = 2,
  Text = 3,
  Date = 4,
  Time = 5,
  OneOf = 6,
  Subtitle = 8,
  InconsistencyCheck = 9,
  Checkbox = 10,
  Numeric = 11,
  Password = 13,
  ListBox = 14,
  OrderedList = 15,
  String = 19,
  NoSubmitCheck = 22,
  Action = 27,
  ResetButton = 28,
  Rule = 29,
  SubmenuVariant = 30,
  MarkedCheckbox = 31,
};

enum class CONTROL_STATE : uint8_t {
  Shown = 0,
  Hidden = 1,
  Grayed = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

// What somebody who gave only the user password sees of a control. Anything but ByConditions
// overrules the control's conditions, for everyone.
enum class UserAccess : uint8_t { ByConditions = 0, Shown = 1, Grayed = 2, Hidden = 3 };

// Refresh periods count ticks of 200 ms.
inline constexpr uint8_t kRefreshTicksPerSecond = 5;

struct ExtraDefault {
  uint16_t id = 0;
  uint64_t value = 0;
};

struct SETUP_CONTROL {
  // Null once its formset has been removed.
  EFI_HII_HANDLE handle = nullptr;
  CONTROL_TYPE type = CONTROL_TYPE::None;
  PageKey pageKey = kRootPageKey;
  VariableIndex variableIndex = 0;

  // Of a rule its rule id, of a reset button its default id; 0 for statements and checks.
  EFI_QUESTION_ID questionId = 0;
  EFI_STRING_ID prompt = 0;
  EFI_STRING_ID help = 0;
  EFI_STRING_ID devicePath = 0;

  // Where a submenu leads, and the question to select there.
  PageKey targetPageKey = kNoPageKey;
  EFI_QUESTION_ID targetQuestionId = 0;

  // The copies of a template share its ordinal and differ in their instance.
  uint16_t ordinal = 0;
  uint16_t instance = 0;

  bool valid = false;
  bool resetRequired = false;
  bool readOnly = false;
  bool callback = false;
  bool defaultIsExpression = false;
  bool hasRefreshId = false;
  bool hasValueExpressions = false;  // MAP, READ or WRITE, on a page of a standard FORM_MAP.
  UserAccess userAccess = UserAccess::ByConditions;
  uint8_t refreshTicks = 0;

  // Its opcode; none for checks and for the root page's links to parsed formsets.
  IfrOp ifr;
  // The outermost condition around it, a check's own opcode, a rule's expression, or none.
  IfrOp condition;
  SharedIfr ifrBytes;

  // Set for a question without storage: its place in its scratch variable.
  std::optional<uint16_t> scratchOffset;

  // Both have the same size, which is 0 for a control without defaults.
  Bytes manufacturingDefault;
  Bytes standardDefault;
  std::vector<ExtraDefault> extraDefaults;

  bool IsCheck() const {
    return type == CONTROL_TYPE::InconsistencyCheck || type == CONTROL_TYPE::NoSubmitCheck;
  }
  bool IsSubmenu() const {
    return type == CONTROL_TYPE::Submenu || type == CONTROL_TYPE::SubmenuVariant;
  }
};

// The offset that blob controls without storage carry.
inline constexpr uint16_t kNoVarOffset = 0xFFFF;

// Where the control's value starts in its variable.
uint16_t IfrGetVarOffset(const SETUP_CONTROL& control);

}  // namespace qx
