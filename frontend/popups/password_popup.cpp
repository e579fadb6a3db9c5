#include "frontend/popups/password_popup.h"

#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/password_check.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "frontend/widget_factory.h"
#include "toolkit/widgets/controls/edit_box.h"

namespace qx {
namespace {

using namespace Property;
using theme::Join;
using theme::Style;
namespace look = theme::look;
namespace node = password_node;

// The table ids of the rows.
enum : UiTableId {
  kRootRow = 24,
  kBackdropRow,
  kBandRow,
  kTitleRow,
  kListRow,
  kCurrentRow,
  kCurrentLabelRow,
  kCurrentEntryRow,
  kNewRow,
  kNewLabelRow,
  kNewEntryRow,
  kConfirmRow,
  kConfirmLabelRow,
  kConfirmEntryRow,
  kOkRow,
  kCancelRow,
};

constexpr LAYOUT_TABLE_ROW Container(WIDGET_TYPE widget, UiTableId parent, UiTableId own,
                                     UiNodeId id) {
  return {.widget = widget, .parent = parent, .own = own, .node = id};
}

constexpr LAYOUT_TABLE_ROW Text(StringId text, UiTableId parent, UiTableId own, UiNodeId id) {
  return LabelRow(parent, own, id, UI_ROLE::PopupText, text);
}

constexpr LAYOUT_TABLE_ROW Entry(UiTableId parent, UiTableId own, UiNodeId id) {
  return {.valueKind = VALUE_KIND::Password,
          .widget = WIDGET_TYPE::EditBox,
          .parent = parent,
          .own = own,
          .node = id,
          .role = UI_ROLE::PasswordEntry,
          .record = VALUE_RECORD_KIND::TextLength,
          .reportsEvents = true};
}

constexpr LAYOUT_TABLE_ROW Button(ItemCallback activate, StringId text, UiTableId own,
                                  UiNodeId id) {
  return ButtonRow(kRootRow, own, id, UI_ROLE::PopupText, activate, text);
}

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = node::kRoot,
     .role = UI_ROLE::PasswordRoot,
     .reportsEvents = true},
    Container(WIDGET_TYPE::StateImage, kRootRow, kBackdropRow, node::kBackdrop),
    Container(WIDGET_TYPE::StateImage, kRootRow, kBandRow, node::kBand),
    Text(StringId::EnterPassword, kRootRow, kTitleRow, node::kTitle),
    Container(WIDGET_TYPE::VerticalListContainer, kRootRow, kListRow, node::kEntryList),
    Container(WIDGET_TYPE::FlowContainer, kListRow, kCurrentRow, node::kCurrentRow),
    Text(StringId::EnterCurrentPassword, kCurrentRow, kCurrentLabelRow, node::kCurrentLabel),
    Entry(kCurrentRow, kCurrentEntryRow, node::kCurrentEntry),
    Container(WIDGET_TYPE::FlowContainer, kListRow, kNewRow, node::kNewRow),
    Text(StringId::CreateNewPassword, kNewRow, kNewLabelRow, node::kNewLabel),
    Entry(kNewRow, kNewEntryRow, node::kNewEntry),
    Container(WIDGET_TYPE::FlowContainer, kListRow, kConfirmRow, node::kConfirmRow),
    Text(StringId::ConfirmNewPassword, kConfirmRow, kConfirmLabelRow, node::kConfirmLabel),
    Entry(kConfirmRow, kConfirmEntryRow, node::kConfirmEntry),
    Button(PasswordPopupHandler, StringId::Ok, kOkRow, node::kOk),
    Button(PasswordPopupCancel, StringId::Cancel, kCancelRow, node::kCancel),
};

// The geometry, in the 1024 x 768 layout.
constexpr int kContentX = popup_style::kFormX;
constexpr int kContentWidth = popup_style::kFormWidth;
constexpr int kLabelWidth = 264;
constexpr int kEntryWidth = kContentWidth - kLabelWidth;
constexpr int kEntryHeight = theme::kRowHeight;
constexpr int kRowHeight = kEntryHeight + theme::kGap;
constexpr int kEntryRows = 3;
constexpr int kBandHeight =
    theme::kMargin * 4 + theme::kTitleHeight + kRowHeight * kEntryRows + theme::kRowHeight;
constexpr int kBandY = (kLayoutHeight - kBandHeight) / 2;
constexpr int kTitleY = kBandY + theme::kMargin;
constexpr int kListY = kTitleY + theme::kTitleHeight + theme::kMargin;
constexpr int kButtonY = kBandY + kBandHeight - theme::kMargin - theme::kRowHeight;
constexpr int kCancelX = kContentX + kContentWidth - theme::kButtonWidth;
constexpr int kOkX = kCancelX - theme::kGap * 2 - theme::kButtonWidth;
constexpr auto kRootStyle = popup_style::kWrappingRoot;
constexpr auto kBackdropStyle = popup_style::kBackdrop;
constexpr auto kBandStyle = popup_style::BandAt(kBandY, kBandHeight);
constexpr auto kTitleStyle = popup_style::TitleAt(kContentX, kTitleY, kContentWidth);
constexpr auto kListStyle =
    Style(PROPERTY_RECORD{X, kContentX}, PROPERTY_RECORD{Y, kListY},
          PROPERTY_RECORD{Width, kContentWidth}, PROPERTY_RECORD{Height, kRowHeight* kEntryRows},
          PROPERTY_RECORD{Edges, EdgePolicy::WrapWhenTopLevel});
constexpr auto kRowStyle =
    Style(PROPERTY_RECORD{Width, kContentWidth}, PROPERTY_RECORD{Height, kRowHeight});
constexpr auto kLabelStyle =
    Join(look::kLabel, Style(PROPERTY_RECORD{Width, kLabelWidth},
                             PROPERTY_RECORD{Height, kEntryHeight}, PROPERTY_RECORD{TextX, 0},
                             PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
constexpr auto kEntryStyle = Join(
    look::kControl,
    Style(PROPERTY_RECORD{Width, kEntryWidth}, PROPERTY_RECORD{Height, kEntryHeight},
          PROPERTY_RECORD{TextAlignment, Alignment::Centre}, PROPERTY_RECORD{InputEnabled, true}));
constexpr auto kOkStyle = popup_style::RowButtonAt(kOkX, kButtonY);
constexpr auto kCancelStyle = popup_style::RowButtonAt(kCancelX, kButtonY);

constexpr STYLE_RUN kStyles[] = {
    {node::kRoot, kRootStyle},
    {node::kBackdrop, kBackdropStyle},
    {node::kBand, kBandStyle},
    {node::kTitle, kTitleStyle},
    {node::kEntryList, kListStyle},
    {node::kCurrentRow, kRowStyle},
    {node::kNewRow, kRowStyle},
    {node::kConfirmRow, kRowStyle},
    {node::kCurrentLabel, kLabelStyle},
    {node::kNewLabel, kLabelStyle},
    {node::kConfirmLabel, kLabelStyle},
    {node::kCurrentEntry, kEntryStyle},
    {node::kNewEntry, kEntryStyle},
    {node::kConfirmEntry, kEntryStyle},
    {node::kOk, kOkStyle},
    {node::kCancel, kCancelStyle},
};

// What an entry's binding keeps of the typed text; the buffer is made on the first key.
struct PASSWORD_ENTRY_DATA : UI_ITEM_DATA {
  std::optional<SecretText> text;
};

struct PASSWORD_POPUP {
  UiNodeBlock tree;
  BoundControl control;  // The control that the popup is bound to.
  bool passwordIsSet = false;
};

PASSWORD_POPUP& Popup() {
  static PASSWORD_POPUP popup;
  return popup;
}

bool IsEntry(const UI_NODE& node) {
  return node.id == node::kCurrentEntry || node.id == node::kNewEntry ||
         node.id == node::kConfirmEntry;
}

PASSWORD_ENTRY_DATA* EntryData(const UI_NODE& node) {
  UI_NODE_BINDING* binding = node.Binding();
  if (!IsEntry(node) || !binding || !binding->IsControl()) return nullptr;
  return binding->ItemAs<PASSWORD_ENTRY_DATA>();
}

// The entry's text, made when it is first needed.
SecretText* EntryText(const UI_NODE& node) {
  PASSWORD_ENTRY_DATA* data = EntryData(node);
  const SETUP_CONTROL* control = node.Binding() ? node.Binding()->Control() : nullptr;
  if (!data || !control) return nullptr;
  if (!data->text) data->text.emplace(PasswordCapacity(*control));
  return &*data->text;
}

void SetShown(UI_NODE* node, bool shown) {
  if (!node) return;
  if (shown) {
    RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Display);
    return;
  }
  node->dirty = UI_DIRTY_LEVEL::Clean;
  if (node->widget) {
    node->widget->SetState(WIDGET_STATE::Hidden);
    node->widget->RegisterFocusItem();
  }
}

// Without a password there is no current one to type.
void ShowCurrentEntry(UI_NODE& root, bool shown) {
  for (const UiNodeId id : {node::kCurrentRow, node::kCurrentLabel, node::kCurrentEntry}) {
    SetShown(root.id == id ? &root : FindUiNodeById(root, id), shown);
  }
}

void BindEntry(UI_NODE& node, const BoundControl& control) {
  auto binding = NewControlBinding(control, UI_ROLE::Value);
  binding->item = std::make_unique<PASSWORD_ENTRY_DATA>();
  node.binding.Own(std::move(binding));
  node.dirty = UI_DIRTY_LEVEL::Display;
  // The widget reports to the new binding.
  if (node.widget) ApplyUiNodeProperties(node);
}

// The popup in front, with the first entry that is shown focused.
void ShowPopup(UI_NODE& root) {
  UI_NODE* first =
      FindUiNodeById(root, Popup().passwordIsSet ? node::kCurrentEntry : node::kNewEntry);
  ShowUiPage(&root, first ? first->Binding() : root.Binding());
}

void ShowCurrentPage() {
  ShowUiPage(gCurrentPage, gFocusBinding);
}

void ShowMessage(StringId title, StringId text, uint32_t command) {
  if (gPageServices.showMessageBox) gPageServices.showMessageBox(title, text, command);
}

void TypePassword(UI_NODE_BINDING& binding, WidgetValue& value) {
  if (UI_NODE* root = PasswordPopupRoot()) PasswordKeyInput(*root, binding, value);
}

// Esc answers as Cancel does.
constexpr RoleEventHandler OnRootEvent = CloseOnCancel<PasswordPopupCancel>;

constexpr ROLE_HANDLERS kPasswordRoles[] = {
    {UI_ROLE::PasswordRoot, UI_ROLE::PasswordRoot, nullptr, nullptr, OnRootEvent},
};

}  // namespace

UI_NODE* PasswordPopupRoot() {
  return Popup().tree ? &Popup().tree.Root() : nullptr;
}

void BuildPasswordPopupLayout() {
  RebuildPopupTree(Popup().tree, kRows, kStyles);
}

void BindPasswordPopup(UI_NODE& node, const UI_NODE_BINDING& control) {
  PASSWORD_POPUP& popup = Popup();
  popup.control = control.control;
  ForEachUiNode(node, [&](UI_NODE& each) {
    each.dirty = UI_DIRTY_LEVEL::Display;
    if (each.Role() == UI_ROLE::PasswordEntry || IsEntry(each)) BindEntry(each, control.control);
  });
  // Decided once for the whole binding: a password that cannot be read counts as set.
  const SETUP_CONTROL* bound = control.Control();
  popup.passwordIsSet = !bound || ControlHasPassword(*bound);
  ShowCurrentEntry(node, popup.passwordIsSet);
}

void PasswordKeyInput(UI_NODE& node, const UI_NODE_BINDING& binding, WidgetValue& value) {
  ForEachUiNode(node, [&](UI_NODE& each) {
    if (each.Binding() != &binding) return;
    const SETUP_CONTROL* control = binding.Control();
    if (!control || control->type != CONTROL_TYPE::Password) return;
    SecretText* text = EntryText(each);
    if (!text) return;
    const auto character = static_cast<char16_t>(value.Number());
    if (character < u' ') {
      text->RemoveLast();
    } else if (!text->Append(character)) {
      value = WidgetValue(uint64_t{kRefusedCharacter});
    }
  });
}

void ClearPasswordEntries(UI_NODE& node) {
  ForEachUiNode(node, [](UI_NODE& each) {
    PASSWORD_ENTRY_DATA* data = EntryData(each);
    if (!data) return;
    data->text.reset();
    if (each.widget) each.widget->SetValueData(WidgetValue(std::u16string()));
  });
}

PASSWORD_CHECK EditBoxHandleInput(UI_NODE& node) {
  UI_NODE* confirm = FindUiNodeById(node, node::kConfirmEntry);
  UI_NODE* current = FindUiNodeById(node, node::kCurrentEntry);
  UI_NODE* typed = FindUiNodeById(node, node::kNewEntry);
  if (!confirm || !current || !typed) return PASSWORD_CHECK::NotChecked;
  SecretText* currentText = EntryText(*current);
  SecretText* typedText = EntryText(*typed);
  SecretText* confirmText = EntryText(*confirm);
  const SETUP_CONTROL* control = confirm->Binding()->Control();
  if (!currentText || !typedText || !confirmText || !control) return PASSWORD_CHECK::NotChecked;
  const PASSWORD_CHECK result = CheckPasswordEntries(
      *control, {*currentText, *typedText, *confirmText}, Popup().passwordIsSet);
  Popup().passwordIsSet = false;
  return result;
}

void PasswordPopupHandler(UI_NODE_BINDING& /*binding*/) {
  UI_NODE* root = PasswordPopupRoot();
  if (!root) return;
  const PASSWORD_CHECK result = EditBoxHandleInput(*root);
  if (result == PASSWORD_CHECK::NotChecked) return;
  ClearPasswordEntries(*root);
  switch (result) {
    case PASSWORD_CHECK::Stored:
      RefreshControlList(gControlListNode, true);
      return ShowCurrentPage();
    case PASSWORD_CHECK::ClearAsked:
      return ShowMessage(StringId::Warning, StringId::ClearOldPassword, UI_CMD_CLEAR_PASSWORD);
    case PASSWORD_CHECK::Invalid:
      return ShowMessage(StringId::Error, StringId::InvalidPassword, UI_CMD_RETRY_PASSWORD);
    case PASSWORD_CHECK::WrongCurrent:
      return ShowMessage(StringId::Error, StringId::InvalidCurrentPassword, UI_CMD_RETRY_PASSWORD);
    case PASSWORD_CHECK::NotChecked: return;
  }
}

void PasswordPopupCancel(UI_NODE_BINDING& /*binding*/) {
  if (UI_NODE* root = PasswordPopupRoot()) ClearPasswordEntries(*root);
  ShowCurrentPage();
}

void OpenPasswordPopup(UI_NODE_BINDING& binding) {
  if (PasswordPopupRoot() && FindUiNodeByBinding(&binding, *PasswordPopupRoot())) return;
  BuildPasswordPopupLayout();
  UI_NODE& root = *PasswordPopupRoot();
  CreateUiNodeWidgets(root);
  RunUiNodeTreePass(root, UiPass::Properties);
  BindPasswordPopup(root, binding);
  ShowPopup(root);
}

bool ClearBoundPassword() {
  const SETUP_CONTROL* control = Popup().control.Get();
  SecretText empty;
  const bool cleared = control && StoreControlPassword(*control, empty);
  RefreshControlList(gControlListNode, true);
  ShowCurrentPage();
  return cleared;
}

void RebindPasswordPopup() {
  UI_NODE* root = PasswordPopupRoot();
  if (!root || !Popup().control) return;
  ClearPasswordEntries(*root);
  UI_NODE_BINDING binding;
  binding.kind = UI_BINDING_KIND::Control;
  binding.control = Popup().control;
  BindPasswordPopup(*root, binding);
  ShowPopup(*root);
}

void RegisterPasswordPopup() {
  gPageServices.openPasswordPopup = OpenPasswordPopup;
  gPageServices.typePassword = TypePassword;
  RegisterRoleHandlers(kPasswordRoles);
}

}  // namespace qx
