#include "frontend/pages/advanced_menu_tree.h"

#include <algorithm>

#include "core/boot/boot_flow_table.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/ifr_op.h"
#include "forms/model/setup_data.h"
#include "frontend/layout_table.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/advanced_styles.h"
#include "frontend/pages/control_subtree.h"
#include "frontend/pages/page_templates.h"
#include "frontend/pages/readout_marks.h"

namespace qx {

PageKey gMainPageKey = kNoPageKey;

namespace {

using namespace advanced_node;

// The platform's own front page, which setup shows only for a boot flow's start page.
constexpr EFI_GUID kPlatformFrontPageGuid = "80E1202E-2697-4264-9CC9-80762C3E5863"_guid;
constexpr EFI_FORM_ID kPlatformFrontPageForm = 1;

constexpr std::u16string_view kSeparatorText = u":--:";
constexpr uint8_t kDateTimeDivisor = 5;
constexpr uint8_t kControlDivisor = 10;
// Callback one-ofs of the monitor form follow their readings every few ticks.
constexpr uint8_t kMonitorRefreshTicks = 3;

constexpr UiNodeId kInfoSubtitlePrompt = 0x1001D;
constexpr UiNodeId kInfoTextPrompt = 0x1001E;
constexpr UiNodeId kInfoTextValue = 0x1001F;

bool IsSubtitleOpcode(const SETUP_CONTROL& control) {
  return control.ifr.Is(EFI_IFR_SUBTITLE_OP);
}

bool IsSeparator(const SETUP_CONTROL& control) {
  if (control.type != CONTROL_TYPE::Text || !control.ifr.Is(EFI_IFR_TEXT_OP)) return false;
  return HiiText(control.handle, control.ifr.As<EFI_IFR_TEXT>().Prompt) == kSeparatorText;
}

UiNodeId RowIdOf(const SETUP_CONTROL& control) {
  switch (control.type) {
    case CONTROL_TYPE::Subtitle:
    case CONTROL_TYPE::Text: return row_id::kTitleRow;
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time: return row_id::kClockRow;
    case CONTROL_TYPE::Submenu: return row_id::kSubmenuRow;
    default: return IsSubtitleOpcode(control) ? row_id::kTitleRow : row_id::kRow;
  }
}

bool HasButtonPrompt(CONTROL_TYPE type) {
  return type == CONTROL_TYPE::Submenu || type == CONTROL_TYPE::Password ||
         type == CONTROL_TYPE::Action;
}

UiNodeId PromptIdOf(const SETUP_CONTROL& control, EFI_FORM_ID formId) {
  const bool information = formId == advanced_form::kInformation;
  if (HasButtonPrompt(control.type)) return row_id::kButton;
  if (control.type == CONTROL_TYPE::Subtitle) return row_id::kPageSubtitle;
  if (IsSubtitleOpcode(control)) return information ? kInfoSubtitlePrompt : row_id::kSubtitle;
  switch (control.type) {
    case CONTROL_TYPE::Text: return information ? kInfoTextPrompt : row_id::kTextPrompt;
    case CONTROL_TYPE::Checkbox: return row_id::kCheckboxPrompt;
    case CONTROL_TYPE::OneOf: return row_id::kChoicePrompt;
    default: return row_id::kLabel;
  }
}

bool HasValueNode(const SETUP_CONTROL& control) {
  return control.type != CONTROL_TYPE::Submenu && control.type != CONTROL_TYPE::Password &&
         control.type != CONTROL_TYPE::Subtitle && !IsSubtitleOpcode(control);
}

UI_NODE& AddBound(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, const BoundControl& control,
                  UI_ROLE role) {
  UI_NODE& node = NewMenuNode(parent, type, id);
  node.binding.Own(NewControlBinding(control, role));
  return node;
}

UI_NODE& AddItemNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id, UI_ROLE role,
                     std::unique_ptr<UI_ITEM_DATA> item, UI_BINDING_KIND kind) {
  UI_NODE& node = NewMenuNode(parent, type, id);
  auto binding = std::make_unique<UI_NODE_BINDING>();
  binding->kind = kind;
  binding->role = role;
  binding->item = std::move(item);
  node.binding.Own(std::move(binding));
  return node;
}

void AddBackRow(UI_NODE& list, const SETUP_PAGE& page) {
  auto record = std::make_unique<BACK_ROW_ITEM>();
  record->pageKey = page.key;
  record->parentKey = page.parentKey;
  record->formId = page.formId;
  record->activate = BackRowCallback;
  UI_NODE& row =
      AddItemNode(list, WIDGET_TYPE::FlowContainer, row_id::kBackRow, UI_ROLE::ControlRow,
                  std::make_unique<UI_ITEM_DATA>(), UI_BINDING_KIND::Item);
  NewMenuNode(row, WIDGET_TYPE::StateImage, kBackArrow);
  UI_NODE& button = AddItemNode(row, WIDGET_TYPE::PushButton, kBackButton, UI_ROLE::AdvancedBackRow,
                                std::move(record), UI_BINDING_KIND::Item);
  button.valueKind = VALUE_KIND::Text;
  button.reportsEvents = true;
}

bool IsTemplate(const SETUP_CONTROL& control) {
  return GetConditionCompareValue(control) == kTemplateCompareValue;
}

}  // namespace

bool IsSkippedPage(const SETUP_PAGE& page) {
  if (!page.handle || page.formId == advanced_form::kInternal) return true;
  return !gBootFlowStartPage && page.formId == kPlatformFrontPageForm &&
         GetFormSetGuid(page) == kPlatformFrontPageGuid;
}

bool IsTopPage(const SETUP_PAGE& page) {
  return page.parentKey == kRootPageKey || page.parentKey == gMainPageKey;
}

uint8_t InitialRefreshCountdown(const SETUP_CONTROL& control, EFI_FORM_ID formId) {
  const uint8_t interval = control.refreshTicks;
  if (interval == 0) {
    const bool monitorChoice = control.callback && control.type == CONTROL_TYPE::OneOf &&
                               formId == advanced_form::kMonitor;
    return monitorChoice ? kMonitorRefreshTicks : 0;
  }
  // A control that asks to be refreshed is refreshed, however short its interval.
  switch (control.type) {
    case CONTROL_TYPE::Date:
    case CONTROL_TYPE::Time: return std::max<uint8_t>(1, interval / kDateTimeDivisor);
    case CONTROL_TYPE::Action: return interval;
    default: return std::max<uint8_t>(1, interval / kControlDivisor);
  }
}

UI_NODE* AddControlRow(UI_NODE& list, const BoundControl& bound, EFI_FORM_ID formId) {
  const SETUP_CONTROL* control = bound.Get();
  // Checks have no opcode, and nothing to show.
  if (!control || control->IsCheck() || !control->ifr) return nullptr;
  UI_NODE& row =
      AddBound(list, WIDGET_TYPE::FlowContainer, RowIdOf(*control), bound, UI_ROLE::ControlRow);
  row.reportsEvents = true;
  row.Binding()->callback = ShowControlHelp;
  if (IsSeparator(*control)) {
    NewMenuNode(row, WIDGET_TYPE::DividerLine, kDivider);
    return &row;
  }
  const bool button = HasButtonPrompt(control->type);
  UI_NODE& prompt = AddBound(row, button ? WIDGET_TYPE::PushButton : WIDGET_TYPE::Label,
                             PromptIdOf(*control, formId), bound, UI_ROLE::Prompt);
  prompt.valueKind = VALUE_KIND::Text;
  prompt.valueRecordKind = VALUE_RECORD_KIND::TextLength;
  prompt.reportsEvents = button;
  if (control->type == CONTROL_TYPE::Submenu) {
    NewMenuNode(row, WIDGET_TYPE::StateImage, kSubmenuArrow);
  }
  if (!HasValueNode(*control)) return &row;
  UI_NODE& value = AddBound(row, WIDGET_TYPE::None, 0, bound, UI_ROLE::Value);
  AssignWidgetTemplate(value, *control);
  if (control->type == CONTROL_TYPE::Text && formId == advanced_form::kInformation) {
    value.id = kInfoTextValue;
  }
  UI_NODE_BINDING& binding = *value.Binding();
  binding.refreshCountdown = InitialRefreshCountdown(*control, formId);
  if (control->refreshTicks == 0 && binding.refreshCountdown != 0) {
    binding.refreshInterval = binding.refreshCountdown;
  }
  AddReadoutMarks(row, prompt, bound, formId);
  return &row;
}

UI_NODE* ControlListOf(UI_NODE& pageNode) {
  for (UI_NODE* child = pageNode.firstChild; child; child = child->next) {
    if (child->Role() == UI_ROLE::ControlList) return child;
  }
  return nullptr;
}

UI_NODE* AddPageNode(UI_NODE& pageArea, const SETUP_PAGE& page, bool backRow) {
  auto record = std::make_unique<PAGE_NODE_ITEM>();
  record->pageKey = page.key;
  record->formId = page.formId;
  UI_NODE& node = AddItemNode(pageArea, WIDGET_TYPE::PageContainer, kPage, UI_ROLE::PageHolder,
                              std::move(record), UI_BINDING_KIND::Item);
  node.reportsEvents = true;
  NewMenuNode(node, WIDGET_TYPE::StateImage, kPageBackdrop);
  auto listRecord = std::make_unique<PAGE_NODE_ITEM>();
  listRecord->pageKey = page.key;
  listRecord->formId = page.formId;
  // A control binding without a control, so that the passes refresh its rows.
  UI_NODE& list =
      AddItemNode(node, WIDGET_TYPE::VerticalListContainer, kControlList, UI_ROLE::ControlList,
                  std::move(listRecord), UI_BINDING_KIND::Control);
  if (backRow) AddBackRow(list, page);
  for (SETUP_CONTROL* control : page.controls) {
    if (!control) continue;
    if (IsTemplate(*control)) {
      ExpandDynamicControls(list, nullptr, *control, TemplateMode::Append);
    } else {
      AddControlRow(list, BoundControl::OfEngine(*control), page.formId);
    }
  }
  ApplyStyleTable(node, AdvancedStyles());
  return &node;
}

void StyleControlList(UI_NODE& list) {
  ApplyStyleTable(list, AdvancedStyles());
}

void BuildPageNodes(UI_NODE& pageArea, PageKey first, PageKey end) {
  for (PageKey key = first; key < end; ++key) {
    const SETUP_PAGE* page = GetPageById(key);
    if (!page) break;
    if (page->formId == advanced_form::kRoot && page->handle) {
      gMainPageKey = page->key;
      continue;
    }
    if (IsSkippedPage(*page) || FindMenuItemByPage(key)) continue;
    AddPageNode(pageArea, *page, !IsTopPage(*page));
  }
}

}  // namespace qx
