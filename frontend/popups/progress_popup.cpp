#include "frontend/popups/progress_popup.h"

#include "core/strings/hii_strings.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "runtime/format.h"
#include "runtime/services.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"
#include "uefi/board/mouse.h"

namespace qx {

std::optional<uint32_t> gProgressValue;

namespace {

enum : UiTableId { kRootRow = 69, kShadeRow, kBandRow, kTitleRow, kTextRow, kPercentRow, kBarRow };
enum : UiNodeId {
  kRootNode = 4096,
  kShadeNode,
  kBandNode,
  kTitleNode,
  kTextNode,
  kPercentNode,
  kBarNode
};

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = kRootNode,
     .role = UI_ROLE::ProgressRoot},
    ImageRow(kRootRow, kShadeRow, kShadeNode),
    ImageRow(kRootRow, kBandRow, kBandNode),
    LabelRow(kRootRow, kTitleRow, kTitleNode, UI_ROLE::PopupText),
    LabelRow(kRootRow, kTextRow, kTextNode, UI_ROLE::PopupText),
    LabelRow(kRootRow, kPercentRow, kPercentNode, UI_ROLE::PopupText),
    {.valueKind = VALUE_KIND::Signed64,
     .widget = WIDGET_TYPE::ValueBar,
     .parent = kRootRow,
     .own = kBarRow,
     .node = kBarNode,
     .role = UI_ROLE::ProgressBar},
};

using namespace popup_style;

constexpr int kBarX = 300;
constexpr int kBarWidth = 400;
constexpr int kBarHeight = 30;
// From the top of the band down: the title, the text, the percentage and the bar.
constexpr int kTitleY = kBandY + 25;
constexpr int kTextY = kBandY + 75;
constexpr int kTextHeight = 90;
constexpr int kPercentY = kBandY + 175;
constexpr int kBarY = kBandY + 221;

constexpr auto kTitle = TitleAt(kBoxTextX, kTitleY, kBoxTextWidth);
constexpr auto kText = TextAt(kBoxTextX, kTextY, kBoxTextWidth, kTextHeight);
constexpr auto kPercent = Join(TextAt(kBarX, kPercentY, kBarWidth, theme::kRowHeight),
                               Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre}));
constexpr auto kBar =
    Style(PROPERTY_RECORD{X, kBarX}, PROPERTY_RECORD{Y, kBarY}, PROPERTY_RECORD{Width, kBarWidth},
          PROPERTY_RECORD{Height, kBarHeight}, PROPERTY_RECORD{Background, theme::kFill});

constexpr STYLE_RUN kStyles[] = {
    {kRootNode, kScreen}, {kShadeNode, kShade},     {kBandNode, kBand}, {kTitleNode, kTitle},
    {kTextNode, kText},   {kPercentNode, kPercent}, {kBarNode, kBar}};

constexpr uint32_t kHighestShownPercent = 99;
constexpr uint32_t kDonePercent = 100;
constexpr uint8_t kMostDots = 3;

UiNodeBlock gProgressPopup;
uint8_t gDotCount = 0;
EFI_STRING_ID gPercentLineId = 0;

void SetText(UiTableId row, EFI_STRING_ID text) {
  if (gProgressPopup) SetPopupText(ChildOfRow(gProgressPopup.Root(), row), text);
}

void ShowPointer(bool shown) {
  if (auto* mouse = LocateProtocol<MOUSE_PROTOCOL>()) {
    mouse->SetPointerDisplay(mouse, shown ? MousePointerTracked : MousePointerHidden);
  }
  if (CViewElement* cursor = CCompositor::GetInstance().GetCursorElement()) {
    cursor->SetVisible(shown);
  }
}

void PutTexts(const char16_t* title, const char16_t* text) {
  if (UI_NODE* bar = gProgressPopup ? ChildOfRow(gProgressPopup.Root(), kBarRow) : nullptr)
    RaiseDirtyLevel(*bar, UI_DIRTY_LEVEL::Display);
  const EFI_STRING_ID titleId = PutStringAllLanguages(
      gOwnHiiHandle, IdOf(StringId::ProgressDialogTitle), title ? title : u"");
  const EFI_STRING_ID textId =
      PutStringAllLanguages(gOwnHiiHandle, IdOf(StringId::ProgressDialogText), text ? text : u"");
  SetText(kTitleRow, titleId);
  SetText(kTextRow, textId);
}

// A single turn of the loop, as the caller has set gModalSingleTurn.
void ShowOneTurn() {
  RunPopupLoop(gProgressPopup.Root());
  gPopupActive = false;
}

// A copy of the percentage: the popup owns the record, and no bar frees it.
std::optional<WidgetValue> ProgressValue(UI_NODE_BINDING& /*binding*/) {
  if (!gProgressValue) return std::nullopt;
  return WidgetValue(*gProgressValue);
}

constexpr ROLE_HANDLERS kProgressRoles[] = {
    {UI_ROLE::ProgressBar, UI_ROLE::ProgressBar, ProgressValue},
};

}  // namespace

UI_NODE* ProgressPopupRoot() {
  return gProgressPopup ? &gProgressPopup.Root() : nullptr;
}

void BuildProgressPopupLayout() {
  RebuildPopupTree(gProgressPopup, kRows, kStyles);
}

void SetProgressPopupTexts(EFI_STRING_ID title, EFI_STRING_ID text, EFI_STRING_ID percent) {
  if (!gProgressPopup || gProgressPopup.Root().Role() != UI_ROLE::ProgressRoot) return;
  SetText(kTitleRow, title);
  SetText(kTextRow, text);
  SetText(kPercentRow, percent);
}

std::u16string ProgressLine(size_t percent) {
  const uint32_t shown =
      percent >= kHighestShownPercent ? kHighestShownPercent : static_cast<uint8_t>(percent);
  std::u16string line = OwnText(StringId::ProgressLine, shown);
  if (percent >= kDonePercent) {
    line.append(gDotCount, u'.');
    gDotCount = gDotCount == kMostDots ? 0 : gDotCount + 1;
  }
  return line;
}

EFI_STATUS ShowProgressPopup(DIALOG_OPERATION operation, const char16_t* title,
                             const char16_t* text, const char16_t* /*legend*/, size_t percent,
                             void** context, KEY_RECORD* /*key*/) {
  if (operation != DIALOG_OPERATION::Open && operation != DIALOG_OPERATION::Update &&
      operation != DIALOG_OPERATION::Close) {
    return EFI_SUCCESS;
  }
  if (operation == DIALOG_OPERATION::Update && !context) return EFI_UNSUPPORTED;
  if (!gProgressPopup) BuildProgressPopupLayout();
  gPopupActive = true;
  if (operation == DIALOG_OPERATION::Close) {
    ShowPointer(true);
    gProgressValue.reset();
    LeavePopup(gProgressPopup.Root());
    return EFI_SUCCESS;
  }
  PutTexts(title, text);
  gProgressValue = static_cast<uint32_t>(percent);
  if (operation == DIALOG_OPERATION::Open) {
    SetText(kPercentRow, 0);
    ShowPointer(false);
  } else {
    gPercentLineId = PutStringAllLanguages(gOwnHiiHandle, gPercentLineId, ProgressLine(percent));
    SetText(kPercentRow, gPercentLineId);
  }
  ShowOneTurn();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ProgressDialogSlot(DIALOG_OPERATION operation, const char16_t* title,
                                     const char16_t* text, const char16_t* legend, size_t percent,
                                     void** context, KEY_RECORD* key) {
  if (!gST->ConOut) return EFI_NOT_READY;
  gModalSingleTurn = true;
  const EFI_STATUS status =
      ShowProgressPopup(operation, title, text, legend, percent, context, key);
  gModalSingleTurn = false;
  return status;
}

void RegisterProgressPopupRoles() {
  RegisterRoleHandlers(kProgressRoles);
}

}  // namespace qx
