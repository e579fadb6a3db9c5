#include "frontend/popups/edit_box_popup.h"

#include "core/strings/hii_strings.h"
#include "frontend/bound_events.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {
namespace {

using namespace Property;
using theme::Join;
using theme::Style;
namespace look = theme::look;
namespace node = edit_box_node;

enum : UiTableId {
  kRootRow = 36864,
  kBackdropRow = 36865,
  kBandRow = 36866,
  kTitleRow = 36868,
  kPromptRow = 36869,
  kEditorRow = 36870,
  kOkRow = 36871,
  kCancelRow = 36872,
};

constexpr LAYOUT_TABLE_ROW Image(UiTableId own, UiNodeId id) {
  return ImageRow(kRootRow, own, id);
}

constexpr LAYOUT_TABLE_ROW Text(StringId text, UiTableId own, UiNodeId id) {
  return LabelRow(kRootRow, own, id, UI_ROLE::LabelText, text);
}

constexpr LAYOUT_TABLE_ROW Button(ItemCallback activate, StringId text, UiTableId own,
                                  UiNodeId id) {
  return ButtonRow(kRootRow, own, id, UI_ROLE::EditBoxButton, activate, text);
}

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = node::kRoot,
     .role = UI_ROLE::EditBoxRoot,
     .reportsEvents = true},
    Image(kBackdropRow, node::kBackdrop),
    Image(kBandRow, node::kBand),
    Text(StringId::EditBoxShownTitle, kTitleRow, node::kTitle),
    Text(StringId::EditBoxShownPrompt, kPromptRow, node::kPrompt),
    {.activate = EditBoxClose,
     .valueKind = VALUE_KIND::Text,
     .widget = WIDGET_TYPE::EditBox,
     .parent = kRootRow,
     .own = kEditorRow,
     .node = node::kEditor,
     .role = UI_ROLE::EditBoxValue,
     .record = VALUE_RECORD_KIND::TextLength},
    Button(EditBoxOk, StringId::Ok, kOkRow, node::kOk),
    Button(EditBoxClose, StringId::Cancel, kCancelRow, node::kCancel),
};

// The geometry, in the 1024 x 768 layout.
constexpr int kBandHeight =
    theme::kMargin * 3 + theme::kTitleHeight + theme::kGap * 2 + theme::kRowHeight * 3;
constexpr int kBandY = (kLayoutHeight - kBandHeight) / 2;
constexpr int kContentX = popup_style::kFormX;
constexpr int kContentWidth = popup_style::kFormWidth;
constexpr int kTitleY = kBandY + theme::kMargin;
constexpr int kPromptY = kTitleY + theme::kTitleHeight + theme::kGap;
constexpr int kEditorY = kPromptY + theme::kRowHeight + theme::kGap;
constexpr int kButtonY = kEditorY + theme::kRowHeight + theme::kMargin;
constexpr int kCancelX = kContentX + kContentWidth - theme::kButtonWidth;
constexpr int kOkX = kCancelX - theme::kGap * 2 - theme::kButtonWidth;
constexpr auto kRootStyle = popup_style::kWrappingRoot;
constexpr auto kBackdropStyle = popup_style::kBackdrop;
constexpr auto kBandStyle = popup_style::BandAt(kBandY, kBandHeight);
constexpr auto kTitleStyle = popup_style::TitleAt(kContentX, kTitleY, kContentWidth);
constexpr auto kPromptStyle = popup_style::PromptAt(kContentX, kPromptY, kContentWidth);
constexpr auto kEditorStyle = Join(
    look::kControl,
    Style(PROPERTY_RECORD{X, kContentX}, PROPERTY_RECORD{Y, kEditorY},
          PROPERTY_RECORD{Width, kContentWidth}, PROPERTY_RECORD{Height, theme::kRowHeight},
          PROPERTY_RECORD{TextAlignment, Alignment::Centre}, PROPERTY_RECORD{InputEnabled, true}));
constexpr auto kOkStyle = popup_style::RowButtonAt(kOkX, kButtonY);
constexpr auto kCancelStyle = popup_style::RowButtonAt(kCancelX, kButtonY);

constexpr STYLE_RUN kStyles[] = {
    {node::kRoot, kRootStyle},   {node::kBackdrop, kBackdropStyle}, {node::kBand, kBandStyle},
    {node::kTitle, kTitleStyle}, {node::kPrompt, kPromptStyle},     {node::kEditor, kEditorStyle},
    {node::kOk, kOkStyle},       {node::kCancel, kCancelStyle},
};
constexpr auto kMaskedEditorStyle = Join(kEditorStyle, Style(PROPERTY_RECORD{MaskText, true}));
constexpr STYLE_RUN kMaskedStyles[] = {
    {node::kRoot, kRootStyle},     {node::kBackdrop, kBackdropStyle},
    {node::kBand, kBandStyle},     {node::kTitle, kTitleStyle},
    {node::kPrompt, kPromptStyle}, {node::kEditor, kMaskedEditorStyle},
    {node::kOk, kOkStyle},         {node::kCancel, kCancelStyle},
};

// The caller's buffer, while the popup is up.
struct EDIT_BOX_REQUEST {
  char16_t* buffer = nullptr;
  size_t maximumLength = 0;
};

EDIT_BOX_REQUEST gEditBoxRequest;
UiNodeBlock gEditBoxTree;

// The caller's text up to its terminator, and never past the maximum length.
std::u16string CallerText() {
  const EDIT_BOX_REQUEST& request = gEditBoxRequest;
  if (!request.buffer) return {};
  size_t length = 0;
  while (length < request.maximumLength && request.buffer[length] != u'\0') ++length;
  return std::u16string(request.buffer, length);
}

void StoreCallerText(std::u16string_view text) {
  const EDIT_BOX_REQUEST& request = gEditBoxRequest;
  if (!request.buffer) return;
  const std::u16string_view kept = text.substr(0, request.maximumLength);
  std::copy(kept.begin(), kept.end(), request.buffer);
  request.buffer[kept.size()] = u'\0';
}

std::optional<WidgetValue> ReadEditorText(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(CallerText());
}

ValueRecord EditorLimits(UI_NODE& /*node*/) {
  return TextLimits{.maximumLength = static_cast<uint16_t>(gEditBoxRequest.maximumLength)};
}

bool OnEditorEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  // Esc in the editor ends the popup as Cancel does.
  if (event == WIDGET_EVENT::Cancel) {
    EditBoxClose(binding);
    return true;
  }
  if (event != WIDGET_EVENT::Activate) return false;
  StoreCallerText(value.Text());
  ActivateItem(binding);
  return true;
}

// Esc anywhere in the popup ends it as Cancel does.
constexpr RoleEventHandler OnRootEvent = CloseOnCancel<EditBoxClose>;

constexpr ROLE_HANDLERS kEditBoxRoles[] = {
    {UI_ROLE::EditBoxValue, UI_ROLE::EditBoxValue, ReadEditorText, EditorLimits, OnEditorEvent},
    {UI_ROLE::EditBoxRoot, UI_ROLE::EditBoxRoot, nullptr, nullptr, OnRootEvent},
};

// The caller's string, or else the popup's own.
void PutShownString(StringId shown, EFI_HII_HANDLE handle, EFI_STRING_ID id, StringId own) {
  std::optional<std::u16string> text;
  if (handle && id != 0) text = HiiGetStringCurrentLanguage(handle, id);
  PutStringAllLanguages(gOwnHiiHandle, IdOf(shown), text.value_or(OwnText(own)));
}

}  // namespace

uint64_t ShowEditBoxForBoard(void* handle, void* title, void* prompt, void* buffer,
                             void* maximumLength) {
  if (!gCurrentPage || !buffer) return EFI_NOT_READY;
  ShowEditBox(static_cast<EFI_HII_HANDLE>(handle),
              static_cast<EFI_STRING_ID>(reinterpret_cast<uintptr_t>(title)),
              static_cast<EFI_STRING_ID>(reinterpret_cast<uintptr_t>(prompt)),
              static_cast<char16_t*>(buffer), reinterpret_cast<uintptr_t>(maximumLength));
  return EFI_SUCCESS;
}

uint64_t EditBoxCommitWord() {
  return gEditStepKeys;
}

UI_NODE* EditBoxRoot() {
  return gEditBoxTree ? &gEditBoxTree.Root() : nullptr;
}

void BuildEditBoxLayout(bool masked) {
  if (gEditBoxTree) DetachUiNodeWidgets(gEditBoxTree.Root());
  gEditBoxTree = BuildLayoutTree(kRows, masked ? StyleTable(kMaskedStyles) : StyleTable(kStyles));
}

void ShowEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
                 size_t maximumLength, bool masked) {
  gEditBoxRequest = {buffer, maximumLength};
  gPopupActive = true;
  PutShownString(StringId::EditBoxShownTitle, handle, title, StringId::EditBoxTitle);
  PutShownString(StringId::EditBoxShownPrompt, handle, prompt, StringId::EditBoxPrompt);
  BuildEditBoxLayout(masked);
  UI_NODE& root = gEditBoxTree.Root();
  ShowUiPage(&root, FindUiNodeById(root, node::kEditor)->Binding());
  CDesktop& desktop = CDesktop::GetInstance();
  desktop.ForgetLeftButton();
  desktop.RunModal();
  ShowUiPage(gCurrentPage, gFocusBinding);
  gPopupActive = false;
  gEditBoxRequest = {};
}

void EditBoxOk(UI_NODE_BINDING& /*binding*/) {
  UI_NODE* editor = EditBoxRoot() ? FindUiNodeById(*EditBoxRoot(), node::kEditor) : nullptr;
  if (editor && editor->widget) editor->widget->OnKeyAction(KEY_ACTION::Enter);
  // A refused text leaves the popup up.
  if (!gPopupActive) ShowUiPage(gCurrentPage, gFocusBinding);
}

void EditBoxClose(UI_NODE_BINDING& /*binding*/) {
  if (gPopupActive) {
    gPopupActive = false;
    CDesktop::GetInstance().ExitModal();
  }
  ShowUiPage(gCurrentPage, gFocusBinding);
}

void RegisterEditBoxPopup() {
  RegisterRoleHandlers(kEditBoxRoles);
}

}  // namespace qx
