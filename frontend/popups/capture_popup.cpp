#include "frontend/popups/capture_popup.h"

#include <vector>

#include "core/strings/hii_strings.h"
#include "frontend/drives/capture_key.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/ui_passes.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/widget_event.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 1,
  kShadeRow,
  kBandRow,
  kTitleRow,
  kDividerRow,
  kListRow,
  kButtonsRow,
  kCancelRow,
};
enum : UiNodeId {
  kRootNode = 40970,
  kShadeNode = 40971,
  kBandNode = 40973,
  kTitleNode = 40974,
  kDividerNode = 40976,
  kListNode = 40977,
  kButtonsNode = 40978,
  kCancelNode = 40979,
};

void CloseCapturePopup(UI_NODE_BINDING& binding);

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::CaptureRoot,
     .reportsEvents = true},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    {.widget = WIDGET_TYPE::FlowContainer,
     .parent = kRootRow,
     .own = kBandRow,
     .node = kBandNode,
     .reportsEvents = true},
    LabelRow(kBandRow, kTitleRow, kTitleNode, UI_ROLE::CaptureText, StringId::SelectCaptureDrive),
    {.widget = WIDGET_TYPE::DividerLine,
     .parent = kBandRow,
     .own = kDividerRow,
     .node = kDividerNode},
    ChoiceListRow(kBandRow, kListRow, kListNode, UI_ROLE::CaptureDriveList),
    {.widget = WIDGET_TYPE::PageContainer,
     .parent = kBandRow,
     .own = kButtonsRow,
     .node = kButtonsNode},
    ButtonRow(kButtonsRow, kCancelRow, kCancelNode, UI_ROLE::CaptureButton, CloseCapturePopup,
              StringId::Cancel),
};

void CloseCaptureNotice(UI_NODE_BINDING& binding);

// The notice has a box of its own, so that a capture taken over a message box leaves that box
// as it was.
enum : UiTableId {
  kNoticeRootRow = 1,
  kNoticeShadeRow,
  kNoticeTitleRow,
  kNoticeTextRow,
  kNoticeOkRow
};
enum : UiNodeId {
  kNoticeRootNode = 40980,
  kNoticeShadeNode = 40981,
  kNoticeBandNode = 40982,
  kNoticeTitleNode = 40983,
  kNoticeTextNode = 40984,
  kNoticeOkNode = 40985,
};
constexpr UiTableId kNoticeBandRow = 6;

constexpr LAYOUT_TABLE_ROW kNoticeRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kNoticeRootRow,
     .node = kNoticeRootNode,
     .role = UI_ROLE::CaptureRoot,
     .reportsEvents = true},
    ImageRow(kNoticeRootRow, kNoticeShadeRow, kNoticeShadeNode),
    ImageRow(kNoticeRootRow, kNoticeBandRow, kNoticeBandNode),
    LabelRow(kNoticeRootRow, kNoticeTitleRow, kNoticeTitleNode, UI_ROLE::CaptureText,
             StringId::CaptureFailed),
    LabelRow(kNoticeRootRow, kNoticeTextRow, kNoticeTextNode, UI_ROLE::CaptureText,
             StringId::CaptureNotice),
    ButtonRow(kNoticeRootRow, kNoticeOkRow, kNoticeOkNode, UI_ROLE::CaptureButton,
              CloseCaptureNotice, StringId::Ok),
};

using namespace popup_style;

constexpr int kNoticeOkX = (kLayoutWidth - kButtonWidth) / 2;
constexpr auto kNoticeTitleStyle = kBoxTitle;
constexpr auto kNoticeTextStyle = kBoxText;
constexpr auto kNoticeOkStyle = ButtonAt(kNoticeOkX, kButtonY);
constexpr STYLE_RUN kNoticeStyles[] = {
    {kNoticeRootNode, kScreen},
    {kNoticeShadeNode, kShade},
    {kNoticeBandNode, kBand},
    {kNoticeTitleNode, kNoticeTitleStyle},
    {kNoticeTextNode, kNoticeTextStyle},
    {kNoticeOkNode, kNoticeOkStyle},
};

constexpr int kColumnWidth = 440;
constexpr int kListHeight = 150;

constexpr auto kBandStyle = ColumnBandAt(kBandY, kBandHeight, kColumnWidth);
constexpr auto kTitleStyle = ColumnTitle(kColumnWidth);
constexpr auto kDividerStyle = ColumnDivider(kColumnWidth);
constexpr auto kListStyle = ColumnList(kColumnWidth, kListHeight);
constexpr int kButtonsHeight = 60;
constexpr auto kButtonsStyle =
    Style(PROPERTY_RECORD{Width, kColumnWidth}, PROPERTY_RECORD{Height, kButtonsHeight});
constexpr auto kCancelStyle = ButtonAt(kColumnWidth - kButtonWidth, kButtonsHeight - kButtonHeight);

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen},          {kShadeNode, kShade},          {kBandNode, kBandStyle},
    {kTitleNode, kTitleStyle},     {kDividerNode, kDividerStyle}, {kListNode, kListStyle},
    {kButtonsNode, kButtonsStyle}, {kCancelNode, kCancelStyle},
};

UiNodeBlock gCapturePopup;
UiNodeBlock gCaptureNotice;
std::vector<std::u16string> gDriveLabels;

void CloseCapturePopup(UI_NODE_BINDING& /*binding*/) {
  gListPopupChosen = false;
  CDesktop::GetInstance().ExitModal();
}

void CloseCaptureNotice(UI_NODE_BINDING& binding) {
  CloseCapturePopup(binding);
}

ValueRecord DriveRows(UI_NODE& /*node*/) {
  OptionList rows;
  for (const std::u16string& label : gDriveLabels) rows.options.push_back(label);
  return rows;
}

std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0);
}

constexpr RoleEventHandler OnCaptureEvent = CloseOnCancel<CloseCapturePopup>;

constexpr ROLE_HANDLERS kCaptureRoles[] = {
    {UI_ROLE::CaptureRoot, UI_ROLE::CaptureRoot, nullptr, nullptr, OnCaptureEvent},
    {UI_ROLE::CaptureDriveList, UI_ROLE::CaptureDriveList, FirstRow, DriveRows, OnCaptureEvent},
};

}  // namespace

std::optional<size_t> ChooseCaptureDrive(std::span<const std::u16string> usbLabels) {
  const ScreenUnderneath underneath;
  gDriveLabels.assign(usbLabels.begin(), usbLabels.end());
  // Rebuilt on each press, so that the list has the drives of this press.
  RebuildPopupTree(gCapturePopup, kRows, kStyles);
  if (!gCapturePopup) return std::nullopt;
  gPopupActive = true;
  gListPopupChosen = false;
  gListPopupIndex = 0;
  RunPopupLoop(gCapturePopup.Root());
  const bool chosen = gListPopupChosen;
  const auto index = static_cast<size_t>(gListPopupIndex);
  DetachUiNodeWidgets(gCapturePopup.Root());
  if (!chosen || index >= gDriveLabels.size()) return std::nullopt;
  return index;
}

void ShowCaptureNotice(const NOTICE& notice) {
  const ScreenUnderneath underneath;
  PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::CaptureNotice), notice.text);
  RebuildPopupTree(gCaptureNotice, kNoticeRows, kNoticeStyles);
  if (!gCaptureNotice) return;
  UI_NODE* title = FindUiNodeById(gCaptureNotice.Root(), kNoticeTitleNode);
  if (title && title->Binding() && title->Binding()->item) {
    title->Binding()->item->text = IdOf(notice.title);
  }
  gPopupActive = true;
  RunPopupLoop(gCaptureNotice.Root());
  DetachUiNodeWidgets(gCaptureNotice.Root());
}

void RegisterCapturePopup() {
  RegisterRoleHandlers(kCaptureRoles);
  gCaptureUi.chooseDrive = ChooseCaptureDrive;
  gCaptureUi.showNotice = ShowCaptureNotice;
}

}  // namespace qx
