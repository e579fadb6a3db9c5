#include "frontend/popups/message_box.h"

#include <vector>

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/page_templates.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {

uint32_t gMessageBoxResult = kMessageBoxRefused;

namespace {

enum : UiTableId { kRootRow = 62, kShadeRow, kBandRow, kTitleRow, kTextRow, kOkRow, kCancelRow };
enum : UiNodeId {
  kRootNode = 4096,
  kShadeNode,
  kBandNode,
  kTitleNode,
  kTextNode,
  kOkNode,
  kCancelNode
};

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::MessageBoxRoot,
     .reportsEvents = true},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    ImageRow(kRootRow, kBandRow, kBandNode),
    LabelRow(kRootRow, kTitleRow, kTitleNode, UI_ROLE::PopupText),
    LabelRow(kRootRow, kTextRow, kTextNode, UI_ROLE::PopupText),
    ButtonRow(kRootRow, kOkRow, kOkNode, UI_ROLE::PopupText, MessageBoxOk, StringId::Ok),
    ButtonRow(kRootRow, kCancelRow, kCancelNode, UI_ROLE::PopupText, MessageBoxCancel,
              StringId::Cancel),
};

using namespace popup_style;

constexpr int kOkX = 520;
constexpr int kSingleOkX = 480;
constexpr int kCancelX = 660;

constexpr auto kTitle = kBoxTitle;
constexpr auto kText = kBoxText;
constexpr auto kOk = ButtonAt(kOkX, kButtonY);
constexpr auto kSingleOk = ButtonAt(kSingleOkX, kButtonY);
constexpr auto kCancel = ButtonAt(kCancelX, kButtonY);

constexpr STYLE_RUN kStyles[] = {{kRootNode, kScreen},  {kShadeNode, kShade}, {kBandNode, kBand},
                                 {kTitleNode, kTitle},  {kTextNode, kText},   {kOkNode, kOk},
                                 {kCancelNode, kCancel}};
constexpr STYLE_RUN kSingleButtonStyles[] = {{kRootNode, kScreen}, {kShadeNode, kShade},
                                             {kBandNode, kBand},   {kTitleNode, kTitle},
                                             {kTextNode, kText},   {kOkNode, kSingleOk}};

UiNodeBlock gMessageBox;
// The trees of the boxes shown while another box was up, the innermost last. Each box runs in a
// tree of its own, for the box underneath may be the one whose button showed it: its tree, and the
// binding of that button, must outlast the callback.
std::vector<UiNodeBlock*> gNestedBoxes;
// The boxes whose nested loop runs; the shared tree is in use while one does.
uint32_t gRunningBoxes = 0;

// Every box has its own title and text ids of the driver's strings, made on the first use.
MESSAGE_BOX_RECORD gTextRecord;
MESSAGE_BOX_RECORD gStringsRecord;

UiNodeBlock& TopBox() {
  return gNestedBoxes.empty() ? gMessageBox : *gNestedBoxes.back();
}

bool IsBox(UiNodeBlock& tree) {
  return tree && tree.Root().Role() == UI_ROLE::MessageBoxRoot;
}

UI_NODE* BoxChild(UiNodeBlock& tree, UiTableId row) {
  return tree ? ChildOfRow(tree.Root(), row) : nullptr;
}

void SetRowText(UiNodeBlock& tree, UiTableId row, EFI_STRING_ID text,
                std::optional<UI_COMMAND> command = {}) {
  UI_NODE* node = BoxChild(tree, row);
  if (command && node && node->Binding() && node->Binding()->item) {
    node->Binding()->item->command = static_cast<uint32_t>(*command);
  }
  SetPopupText(node, text);
}

void BuildPairBox(UiNodeBlock& tree) {
  RebuildPopupTree(tree, kRows, kStyles);
}

// One "Ok" button, a little left of where the pair's first stands.
void BuildSingleButtonBox(UiNodeBlock& tree) {
  RebuildPopupTree(tree, kRows, kSingleButtonStyles);
  if (UI_NODE* cancel = BoxChild(tree, kCancelRow)) {
    DetachUiNodeWidgets(*cancel);
    RemoveUiNodeChild(tree.Root(), *cancel);
  }
}

void SetContent(UiNodeBlock& tree, const MESSAGE_BOX_RECORD& record, UI_COMMAND command) {
  if (!IsBox(tree)) return;
  SetRowText(tree, kTitleRow, record.title);
  SetRowText(tree, kTextRow, record.text);
  SetRowText(tree, kOkRow, IdOf(StringId::Ok), command);
  SetRowText(tree, kCancelRow, IdOf(StringId::Cancel), command);
}

void SetYesNo(UiNodeBlock& tree, const MESSAGE_BOX_RECORD& record) {
  if (!IsBox(tree)) return;
  SetRowText(tree, kTitleRow, record.title);
  SetRowText(tree, kTextRow, record.text);
  SetRowText(tree, kOkRow, IdOf(StringId::Yes), UI_COMMAND::CloseMessage);
  SetRowText(tree, kCancelRow, IdOf(StringId::No), UI_COMMAND::CloseMessage);
}

bool IsSingleButton(uint8_t kind) {
  return kind == static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok);
}

// The texts and buttons of the kind, on a tree that has the buttons for it.
void FillBox(UiNodeBlock& tree, const MESSAGE_BOX_RECORD& record, uint8_t kind) {
  if (kind == static_cast<uint8_t>(MESSAGE_BOX_KIND::YesNo)) return SetYesNo(tree, record);
  SetContent(tree, record, UI_COMMAND::CloseMessage);
}

void RunBox(UI_NODE& root) {
  ++gRunningBoxes;
  RunPopupLoop(root);
  --gRunningBoxes;
}

// While a box runs, or while the shared tree is on the screen as a question that the desktop loop
// answers, a further box must not rebuild it.
bool SharedBoxInUse() {
  return gRunningBoxes > 0 || (gMessageBox && gShownPage == &gMessageBox.Root());
}

uint32_t ShowSharedBox(const MESSAGE_BOX_RECORD& record, uint8_t kind) {
  gPopupActive = true;
  gMessageBoxResult = kMessageBoxRefused;
  if (IsSingleButton(kind)) {
    BuildSingleButtonBox(gMessageBox);
  } else if (!gMessageBox) {
    BuildPairBox(gMessageBox);
  }
  FillBox(gMessageBox, record, kind);
  RunBox(gMessageBox.Root());
  LeavePopup(gMessageBox.Root());
  // The next box has both buttons in their places again.
  if (IsSingleButton(kind)) BuildPairBox(gMessageBox);
  return gMessageBoxResult;
}

// A box over another box: built in a tree of its own, and freed once the screen underneath, with
// its focus, is back. The answer of the box underneath is kept for it.
uint32_t ShowNestedBox(const MESSAGE_BOX_RECORD& record, uint8_t kind) {
  const uint32_t answerUnderneath = gMessageBoxResult;
  UiNodeBlock tree;
  uint32_t answer = kMessageBoxRefused;
  {
    const ScreenUnderneath underneath;
    if (IsSingleButton(kind)) {
      BuildSingleButtonBox(tree);
    } else {
      BuildPairBox(tree);
    }
    if (!tree) return kMessageBoxRefused;
    gNestedBoxes.push_back(&tree);
    FillBox(tree, record, kind);
    gPopupActive = true;
    gMessageBoxResult = kMessageBoxRefused;
    RunBox(tree.Root());
    answer = gMessageBoxResult;
    gNestedBoxes.pop_back();
  }
  ReleasePopupTree(tree);
  gMessageBoxResult = answerUnderneath;
  return answer;
}

void AnswerBox(UI_NODE_BINDING& binding, uint32_t answer) {
  const auto command = static_cast<UI_COMMAND>(binding.item ? binding.item->command : 0);
  switch (command) {
    case UI_COMMAND::CloseMessage: return CloseMessageBox(answer);
    case UI_COMMAND::Redisplay: return LeavePopup(TopBox().Root());
    default:
      if (gPageServices.messageBoxCommand) {
        return gPageServices.messageBoxCommand(static_cast<uint32_t>(command),
                                               answer == kMessageBoxAccepted);
      }
      return LeavePopup(TopBox().Root());
  }
}

// Esc, which no widget of the box takes, reaches its root. Other popups' roots share the role.
bool OnMessageBoxEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (event != WIDGET_EVENT::Cancel || !IsBox(TopBox())) return false;
  if (&binding != TopBox().Root().Binding()) return false;
  CancelMessageBox();
  return true;
}

constexpr ROLE_HANDLERS kMessageBoxRoles[] = {
    {UI_ROLE::MessageBoxRoot, UI_ROLE::MessageBoxRoot, nullptr, nullptr, OnMessageBoxEvent},
};

}  // namespace

void CloseMessageBox(uint32_t answer) {
  gMessageBoxResult = answer;
  if (gPopupActive) CDesktop::GetInstance().ExitModal();
  // What the box asked about may have changed the values behind the page's rows. A page that
  // lists boot or driver options to delete is left alone: its rows are made anew when it is
  // shown, and reading them now would read copies that are on their way out.
  if (answer == kMessageBoxAccepted && !gDeletionListShown) RefreshCurrentPage();
}

UI_NODE* MessageBoxRoot() {
  UiNodeBlock& top = TopBox();
  return top ? &top.Root() : nullptr;
}

void BuildMessageBoxLayout() {
  BuildPairBox(gMessageBox);
}

void SetMessageBoxContent(const MESSAGE_BOX_RECORD& record, UI_COMMAND command) {
  SetContent(TopBox(), record, command);
}

uint32_t ShowMessageBox(const MESSAGE_BOX_RECORD& record, uint8_t kind) {
  return SharedBoxInUse() ? ShowNestedBox(record, kind) : ShowSharedBox(record, kind);
}

EFI_STATUS ShowMessageBoxText(EFI_STRING_ID title, const char16_t* text, uint8_t kind,
                              uint8_t* result) {
  gTextRecord.title = title;
  gTextRecord.text = PutStringAllLanguages(gOwnHiiHandle, gTextRecord.text, text ? text : u"");
  const uint32_t answer = ShowMessageBox(gTextRecord, kind);
  if (result) *result = static_cast<uint8_t>(answer);
  return EFI_SUCCESS;
}

EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, uint8_t kind,
                             uint8_t* result) {
  const MESSAGE_BOX_RECORD record{.title = title, .text = text};
  const uint32_t answer = ShowMessageBox(record, kind);
  if (result) *result = static_cast<uint8_t>(answer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowMessageBoxStrings(const char16_t* title, const char16_t* text,
                                        MESSAGE_BOX_TYPE kind, uint8_t* result) {
  gStringsRecord.title =
      PutStringAllLanguages(gOwnHiiHandle, gStringsRecord.title, title ? title : u"");
  gStringsRecord.text =
      PutStringAllLanguages(gOwnHiiHandle, gStringsRecord.text, text ? text : u"");
  const uint32_t answer = ShowMessageBox(gStringsRecord, static_cast<uint8_t>(kind));
  if (result) *result = static_cast<uint8_t>(answer);
  return EFI_SUCCESS;
}

void CancelMessageBox() {
  UI_NODE* ok = BoxChild(TopBox(), kOkRow);
  if (ok && ok->Binding()) AnswerBox(*ok->Binding(), kMessageBoxRefused);
}

void MessageBoxOk(UI_NODE_BINDING& binding) {
  AnswerBox(binding, kMessageBoxAccepted);
}

void MessageBoxCancel(UI_NODE_BINDING& binding) {
  AnswerBox(binding, kMessageBoxRefused);
}

void RegisterMessageBoxRoles() {
  RegisterRoleHandlers(kMessageBoxRoles);
}

}  // namespace qx
