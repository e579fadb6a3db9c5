#include "frontend/popups/date_time_popup.h"

#include <algorithm>

#include "frontend/binding_value.h"
#include "frontend/bound_events.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {

EFI_TIME gDateTimeRecord{};
bool gDateTimeLive = false;
UiNodeBlock gDateTimePopup;

namespace {

using namespace Property;
using theme::Join;
using theme::Style;
namespace look = theme::look;

// What the fields' edit boxes let through, and what the clock is then kept within.
constexpr uint16_t kFirstTypedYear = 1970;
constexpr uint16_t kLastTypedYear = 2999;
constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr uint8_t kMonthsInYear = 12;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kMinutesInHour = 60;
constexpr uint8_t kSecondsInMinute = 60;

enum : UiTableId {
  kRootRow = 40960,
  kShadeRow,
  kPanelRow,
  kTitleRow,
  kHintRow,
  kDateRow,
  kYearLabelRow,
  kYearFieldRow,
  kUnusedRow,  // The table has no row of this id.
  kMonthLabelRow,
  kMonthFieldRow,
  kDateSeparatorRow,
  kDayLabelRow,
  kDayFieldRow,
  kSecondDateSeparatorRow,
  kTimeRow,
  kHourLabelRow,
  kHourFieldRow,
  kTimeSeparatorRow,
  kMinuteLabelRow,
  kMinuteFieldRow,
  kSecondTimeSeparatorRow,
  kSecondLabelRow,
  kSecondFieldRow,
  kButtonRow,
  kSaveRow,
  kCancelRow,
};

// Each row's node id follows from its table id.
constexpr UiNodeId kFirstNodeId = 40987;
constexpr UiNodeId NodeOf(UiTableId row) {
  return static_cast<UiNodeId>(row - kRootRow) + kFirstNodeId;
}

constexpr LAYOUT_TABLE_ROW Text(StringId text, UiTableId parent, UiTableId own) {
  return LabelRow(parent, own, NodeOf(own), UI_ROLE::None, text);
}

constexpr LAYOUT_TABLE_ROW Field(UI_ROLE role, UiTableId parent, UiTableId own) {
  return {.valueKind = VALUE_KIND::Signed16,
          .widget = WIDGET_TYPE::EditBox,
          .parent = parent,
          .own = own,
          .node = NodeOf(own),
          .role = role,
          .record = VALUE_RECORD_KIND::FieldRange,
          .reportsEvents = true};
}

constexpr LAYOUT_TABLE_ROW Page(UiTableId own) {
  return {
      .widget = WIDGET_TYPE::PageContainer, .parent = kRootRow, .own = own, .node = NodeOf(own)};
}

constexpr LAYOUT_TABLE_ROW Button(ItemCallback activate, StringId text, UiTableId own) {
  return ButtonRow(kButtonRow, own, NodeOf(own), UI_ROLE::DateTimeButton, activate, text);
}

constexpr LAYOUT_TABLE_ROW Image(UiTableId own) {
  return ImageRow(kRootRow, own, NodeOf(own));
}

// In the order of the focus: month, day and year, then hour, minute and second.
constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::AnimatedPageContainer,
     .own = kRootRow,
     .node = NodeOf(kRootRow),
     .role = UI_ROLE::DateTimeRoot,
     .reportsEvents = true},
    Image(kShadeRow),
    Image(kPanelRow),
    Text(StringId::DateTimeTitle, kRootRow, kTitleRow),
    Text(StringId::DateTimeHint, kRootRow, kHintRow),
    Page(kDateRow),
    Text(StringId::DateTimeMonth, kDateRow, kMonthLabelRow),
    Text(StringId::DateTimeDay, kDateRow, kDayLabelRow),
    Text(StringId::DateTimeYear, kDateRow, kYearLabelRow),
    Field(UI_ROLE::DateTimeMonth, kDateRow, kMonthFieldRow),
    Text(StringId::DateSeparator, kDateRow, kDateSeparatorRow),
    Field(UI_ROLE::DateTimeDay, kDateRow, kDayFieldRow),
    Text(StringId::DateSeparator, kDateRow, kSecondDateSeparatorRow),
    Field(UI_ROLE::DateTimeYear, kDateRow, kYearFieldRow),
    Page(kTimeRow),
    Text(StringId::DateTimeHour, kTimeRow, kHourLabelRow),
    Text(StringId::DateTimeMinute, kTimeRow, kMinuteLabelRow),
    Text(StringId::DateTimeSecond, kTimeRow, kSecondLabelRow),
    Field(UI_ROLE::DateTimeHour, kTimeRow, kHourFieldRow),
    Text(StringId::TimeSeparator, kTimeRow, kTimeSeparatorRow),
    Field(UI_ROLE::DateTimeMinute, kTimeRow, kMinuteFieldRow),
    Text(StringId::TimeSeparator, kTimeRow, kSecondTimeSeparatorRow),
    Field(UI_ROLE::DateTimeSecond, kTimeRow, kSecondFieldRow),
    Page(kButtonRow),
    Button(DateTimeSaveButton, StringId::DateTimeSave, kSaveRow),
    Button(DateTimeCancelButton, StringId::DateTimeCancel, kCancelRow),
};
static_assert(std::size(kRows) == 26);

// The geometry, for 1024 x 768, from the top of the panel down. A row of fields: the labels
// above, the fields below, with a separator between each two; the fields stand in the middle.
constexpr int kPanelX = 192;
constexpr int kPanelY = 212;
constexpr int kPanelWidth = 640;
constexpr int kPanelPadding = 16;  // Above the title and below the buttons, beside the margins.
constexpr int kSmallGap = 4;       // Between a title and what it heads.
constexpr int kRowGap = 16;        // Between two rows.
constexpr int kContentX = kPanelX + theme::kMargin;
constexpr int kContentWidth = kPanelWidth - 2 * theme::kMargin;
constexpr int kTitleY = kPanelY + kPanelPadding;
constexpr int kHintY = kTitleY + theme::kTitleHeight + kSmallGap;
constexpr int kHintHeight = 24;
constexpr int kDateRowY = kHintY + kHintHeight + kRowGap;
constexpr int kFieldLabelHeight = 24;
constexpr int kFieldY = kFieldLabelHeight + kSmallGap;
constexpr int kFieldWidth = 136;
constexpr int kFieldHeight = 40;
constexpr int kFieldRowHeight = kFieldY + kFieldHeight;
constexpr int kTimeRowY = kDateRowY + kFieldRowHeight + kRowGap;
constexpr int kSeparatorWidth = 32;
constexpr int kFieldsWidth = 3 * kFieldWidth + 2 * kSeparatorWidth;
constexpr int kFirstFieldX = (kContentWidth - kFieldsWidth) / 2;
constexpr int kButtonRowY = kTimeRowY + kFieldRowHeight + 2 * kRowGap;
constexpr int kButtonWidth = 130;
constexpr int kButtonHeight = 36;
constexpr int kButtonGap = 16;
constexpr int kPanelHeight = kButtonRowY + kButtonHeight + theme::kMargin - kPanelY;
constexpr int kFieldTextSize = theme::kTitleTextSize;

constexpr int FieldX(int index) {
  return kFirstFieldX + index * (kFieldWidth + kSeparatorWidth);
}

constexpr auto At(int x, int y, int width, int height) {
  return Style(PROPERTY_RECORD{X, x}, PROPERTY_RECORD{Y, y}, PROPERTY_RECORD{Width, width},
               PROPERTY_RECORD{Height, height});
}

constexpr auto kRootStyle = popup_style::kScreen;
constexpr auto kShadeStyle = popup_style::kShade;
constexpr auto kPanelStyle = Join(look::kPanel, At(kPanelX, kPanelY, kPanelWidth, kPanelHeight));
constexpr auto kTitleStyle =
    Join(look::kTitle, Join(At(kContentX, kTitleY, kContentWidth, theme::kTitleHeight),
                            Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                  PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));
constexpr auto kHintStyle =
    Join(look::kHelp, Join(At(kContentX, kHintY, kContentWidth, kHintHeight),
                           Style(PROPERTY_RECORD{TextAlignment, Alignment::Centre})));
// Left and right stay in the row; up and down go on to the row above or below.
constexpr auto RowStyle(int y, int height) {
  return Join(At(kContentX, y, kContentWidth, height),
              Style(PROPERTY_RECORD{Edges, EdgePolicy::LeaveVertically}));
}
constexpr auto kDateRowStyle = RowStyle(kDateRowY, kFieldRowHeight);
constexpr auto kTimeRowStyle = RowStyle(kTimeRowY, kFieldRowHeight);
constexpr auto kButtonRowStyle = RowStyle(kButtonRowY, kButtonHeight);

// Each row of fields: the labels above, the fields below, a separator after the first two.
constexpr auto LabelStyle(int index) {
  return Join(look::kLabel, At(FieldX(index), 0, kFieldWidth, kFieldLabelHeight));
}
constexpr auto SeparatorStyle(int index) {
  return Join(look::kLabel,
              Join(At(FieldX(index) + kFieldWidth, kFieldY, kSeparatorWidth, kFieldHeight),
                   Style(PROPERTY_RECORD{TextSize, kFieldTextSize}, PROPERTY_RECORD{TextX, 0},
                         PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                         PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre})));
}
constexpr auto FieldStyle(int index) {
  return Join(look::kControl, Join(At(FieldX(index), kFieldY, kFieldWidth, kFieldHeight),
                                   Style(PROPERTY_RECORD{TextSize, kFieldTextSize},
                                         PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                         PROPERTY_RECORD{CommitOnLeave, true})));
}
constexpr auto kLabelStyles = std::array{LabelStyle(0), LabelStyle(1), LabelStyle(2)};
constexpr auto kSeparatorStyles = std::array{SeparatorStyle(0), SeparatorStyle(1)};
constexpr auto kFieldStyles = std::array{FieldStyle(0), FieldStyle(1), FieldStyle(2)};

constexpr auto ButtonStyle(int x) {
  return Join(look::kControl, Join(At(x, 0, kButtonWidth, kButtonHeight),
                                   Style(PROPERTY_RECORD{TextX, 0},
                                         PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                         PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                                         PROPERTY_RECORD{InputEnabled, true})));
}
constexpr auto kSaveStyle = ButtonStyle(kContentWidth / 2 - kButtonGap / 2 - kButtonWidth);
constexpr auto kCancelStyle = ButtonStyle(kContentWidth / 2 + kButtonGap / 2);

constexpr STYLE_RUN kStyles[] = {
    {NodeOf(kRootRow), kRootStyle},
    {NodeOf(kShadeRow), kShadeStyle},
    {NodeOf(kPanelRow), kPanelStyle},
    {NodeOf(kTitleRow), kTitleStyle},
    {NodeOf(kHintRow), kHintStyle},
    {NodeOf(kDateRow), kDateRowStyle},
    {NodeOf(kMonthLabelRow), kLabelStyles[0]},
    {NodeOf(kDayLabelRow), kLabelStyles[1]},
    {NodeOf(kYearLabelRow), kLabelStyles[2]},
    {NodeOf(kMonthFieldRow), kFieldStyles[0]},
    {NodeOf(kDateSeparatorRow), kSeparatorStyles[0]},
    {NodeOf(kDayFieldRow), kFieldStyles[1]},
    {NodeOf(kSecondDateSeparatorRow), kSeparatorStyles[1]},
    {NodeOf(kYearFieldRow), kFieldStyles[2]},
    {NodeOf(kTimeRow), kTimeRowStyle},
    {NodeOf(kHourLabelRow), kLabelStyles[0]},
    {NodeOf(kMinuteLabelRow), kLabelStyles[1]},
    {NodeOf(kSecondLabelRow), kLabelStyles[2]},
    {NodeOf(kHourFieldRow), kFieldStyles[0]},
    {NodeOf(kTimeSeparatorRow), kSeparatorStyles[0]},
    {NodeOf(kMinuteFieldRow), kFieldStyles[1]},
    {NodeOf(kSecondTimeSeparatorRow), kSeparatorStyles[1]},
    {NodeOf(kSecondFieldRow), kFieldStyles[2]},
    {NodeOf(kButtonRow), kButtonRowStyle},
    {NodeOf(kSaveRow), kSaveStyle},
    {NodeOf(kCancelRow), kCancelStyle},
};

std::unique_ptr<UI_ITEM_DATA> MakeItem(const LAYOUT_TABLE_ROW& row) {
  auto item = std::make_unique<UI_ITEM_DATA>();
  if (row.role == UI_ROLE::DateTimeRoot) item->notify = DateTimeRefreshTick;
  if (row.role >= UI_ROLE::DateTimeYear && row.role <= UI_ROLE::DateTimeSecond) {
    item->valueCallback = DateTimeFieldCallback;
  }
  return item;
}

bool IsPopupShown() {
  return gDateTimePopup && gShownPage == &gDateTimePopup.Root();
}

void ShowCurrentPage() {
  ShowUiPage(gCurrentPage, gFocusBinding);
}

uint64_t FieldOf(const EFI_TIME& time, UI_ROLE role) {
  switch (role) {
    case UI_ROLE::DateTimeYear: return time.Year;
    case UI_ROLE::DateTimeMonth: return time.Month;
    case UI_ROLE::DateTimeDay: return time.Day;
    case UI_ROLE::DateTimeHour: return time.Hour;
    case UI_ROLE::DateTimeMinute: return time.Minute;
    default: return time.Second;
  }
}

std::optional<WidgetValue> ReadField(UI_NODE_BINDING& binding) {
  return WidgetValue(FieldOf(gDateTimeRecord, binding.role));
}

// What the field's edit box lets through.
NumberRange TypedRange(UI_ROLE role) {
  switch (role) {
    case UI_ROLE::DateTimeYear: return {kFirstTypedYear, kLastTypedYear};
    case UI_ROLE::DateTimeMonth: return {1, kMonthsInYear};
    case UI_ROLE::DateTimeDay: return {1, DaysInMonth(gDateTimeRecord.Year, gDateTimeRecord.Month)};
    case UI_ROLE::DateTimeHour: return {0, kLastHour};
    case UI_ROLE::DateTimeMinute: return {0, kMinutesInHour - 1};
    default: return {0, kSecondsInMinute - 1};
  }
}

ValueRecord FieldRange(UI_NODE& node) {
  NumberRange range = TypedRange(node.Role());
  range.step = 1;
  range.format = NumberFormat::SignedDecimal;
  return range;
}

bool OnFieldEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Editing) {
    WidgetValue shown(FieldOf(gDateTimeRecord, binding.role));
    CallItemValue(binding, shown);
    return true;
  }
  if (event != WIDGET_EVENT::Activate) return false;
  if (value.IsNumber()) StoreDateTimeField(gDateTimeRecord, binding.role, value.Number());
  WidgetValue none;
  CallItemValue(binding, none);
  return true;
}

// The root is shared by the role with the other popups; only this popup's is taken here.
bool OnRootEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& /*value*/) {
  if (!gDateTimePopup || &binding != gDateTimePopup.Root().Binding()) return false;
  switch (event) {
    case WIDGET_EVENT::Tick:
      if (IsPopupShown()) NotifyItem(binding);
      return true;
    case WIDGET_EVENT::Cancel:
      if (gPopupActive) {
        CDesktop::GetInstance().ExitModal();
      } else {
        ShowCurrentPage();
      }
      return true;
    default: return false;
  }
}

constexpr ROLE_HANDLERS kDateTimeRoles[] = {
    {UI_ROLE::DateTimeYear, UI_ROLE::DateTimeSecond, ReadField, FieldRange, OnFieldEvent},
    {UI_ROLE::DateTimeRoot, UI_ROLE::DateTimeRoot, nullptr, nullptr, OnRootEvent},
};

// The record is left as it was when the clock cannot be read.
bool ReadClockInto(EFI_TIME& record) {
  EFI_TIME now{};
  if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return false;
  record = now;
  return true;
}

uint8_t LimitDay(const EFI_TIME& time, uint64_t day) {
  return static_cast<uint8_t>(std::clamp<uint64_t>(day, 1, DaysInMonth(time.Year, time.Month)));
}

}  // namespace

void StoreDateTimeField(EFI_TIME& time, UI_ROLE role, uint64_t value) {
  switch (role) {
    case UI_ROLE::DateTimeYear:
      time.Year = static_cast<uint16_t>(std::clamp<uint64_t>(value, kFirstYear, kLastYear));
      time.Day = LimitDay(time, time.Day);
      break;
    case UI_ROLE::DateTimeMonth:
      time.Month = static_cast<uint8_t>(std::clamp<uint64_t>(value, 1, kMonthsInYear));
      time.Day = LimitDay(time, time.Day);
      break;
    case UI_ROLE::DateTimeDay: time.Day = LimitDay(time, value); break;
    case UI_ROLE::DateTimeHour:
      time.Hour = value > kLastHour ? 0 : static_cast<uint8_t>(value);
      break;
    case UI_ROLE::DateTimeMinute:
      time.Minute = value >= kMinutesInHour ? 0 : static_cast<uint8_t>(value);
      break;
    case UI_ROLE::DateTimeSecond:
      time.Second = value >= kSecondsInMinute ? 0 : static_cast<uint8_t>(value);
      break;
    default: break;
  }
}

UiNodeBlock BuildDateTimePopup() {
  RegisterRoleHandlers(kDateTimeRoles);
  return BuildLayoutTree(kRows, kStyles, MakeItem);
}

void OpenDateTimePopup(UI_NODE_BINDING& /*binding*/) {
  gDateTimeLive = true;
  // A clock that cannot be read starts the fields at the first date that they keep.
  if (!ReadClockInto(gDateTimeRecord)) gDateTimeRecord = EFI_TIME{kFirstYear, 1, 1};
  if (gDateTimePopup) DetachUiNodeWidgets(gDateTimePopup.Root());
  gDateTimePopup = BuildDateTimePopup();
  ShowUiPage(&gDateTimePopup.Root(), nullptr);
}

void DateTimeRefreshTick(UI_NODE_BINDING& /*binding*/) {
  if (!gDateTimeLive || !gDateTimePopup || !ReadClockInto(gDateTimeRecord)) return;
  MarkAndApply(&gDateTimePopup.Root());
}

void DateTimeFieldCallback(UI_NODE_BINDING& /*binding*/, WidgetValue& value) {
  if (value) {
    gDateTimeLive = false;
  } else if (gDateTimePopup) {
    MarkAndApply(&gDateTimePopup.Root());
  }
}

void DateTimeSaveButton(UI_NODE_BINDING& /*binding*/) {
  gRT->SetTime(&gDateTimeRecord);
  ShowCurrentPage();
}

void DateTimeCancelButton(UI_NODE_BINDING& /*binding*/) {
  ShowCurrentPage();
}

}  // namespace qx
