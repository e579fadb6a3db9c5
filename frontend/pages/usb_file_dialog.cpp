#include "frontend/pages/usb_file_dialog.h"

#include <algorithm>

#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "frontend/board/board_facts.h"
#include "frontend/bound_events.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/drives/directory_entry_text.h"
#include "frontend/drives/oc_profile.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/tool_header.h"
#include "frontend/popups/edit_box_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/role_handlers.h"
#include "frontend/screen.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/format.h"
#include "runtime/key_action.h"
#include "runtime/services.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/text/text_style.h"
#include "toolkit/widgets/widget_event.h"
#include "uefi/simple_text_input.h"

namespace qx {
namespace {

enum : UiTableId {
  kRootRow = 700416,
  kHeaderBandRow = 700417,
  kTitleRow = 700418,
  kHeaderImageRow = 700419,
  kAccentBarRow = 700420,
  kFlashIconRow = 700421,
  kFactsRow = 700440,
  kFlashRow = 700422,
  kModelRow = 700423,
  kVersionRow = 700424,
  kDateRow = 700425,
  kPathRow = 700426,
  kPathPanelRow = 700439,
  kDriveLabelRow = 700427,
  kFolderLabelRow = 700428,
  kDriveHolderRow = 700429,
  kFileHolderRow = 700430,
  kDriveListRow = 700431,
  kFileListRow = 700432,
  kHelpRow = 700433,
  kHelpIconRow = 700434,
  kHelpTitleRow = 700435,
  kHelpTextRow = 700436,
  kButtonsRow = 700437,
  kExitRow = 700438,
};
// Node ids are the rows' own ids moved by this much.
constexpr UiNodeId kNodeOffset = 2048;
constexpr UiNodeId NodeOf(UiTableId row) {
  return static_cast<UiNodeId>(row) + kNodeOffset;
}

void UsbDialogExitButton(UI_NODE_BINDING& binding);

constexpr LAYOUT_TABLE_ROW Text(UiTableId own, UiTableId parent, StringId text) {
  return LabelRow(parent, own, NodeOf(own), UI_ROLE::UsbDialogText, text);
}
constexpr LAYOUT_TABLE_ROW Holder(UiTableId own, UiTableId parent) {
  return {.widget = WIDGET_TYPE::PageContainer, .parent = parent, .own = own, .node = NodeOf(own)};
}
constexpr LAYOUT_TABLE_ROW List(UiTableId own, UiTableId parent, UI_ROLE role) {
  return ChoiceListRow(parent, own, NodeOf(own), role);
}
constexpr LAYOUT_TABLE_ROW Image(UiTableId own, UiTableId parent = kRootRow) {
  return ImageRow(parent, own, NodeOf(own));
}

constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer,
     .own = kRootRow,
     .node = NodeOf(kRootRow),
     .role = UI_ROLE::UsbDialogRoot,
     .reportsEvents = true},
    Image(kHeaderBandRow),
    Image(kHeaderImageRow),
    Image(kAccentBarRow),
    Text(kTitleRow, kRootRow, StringId::UsbDialogTitle),
    Holder(kFactsRow, kRootRow),
    // Over the facts' panel, beside their heading.
    Image(kFlashIconRow),
    Text(kFlashRow, kFactsRow, StringId::FlashFacts),
    Text(kModelRow, kFactsRow, StringId::DialogModel),
    Text(kVersionRow, kFactsRow, StringId::DialogVersion),
    Text(kDateRow, kFactsRow, StringId::DialogDate),
    Holder(kPathPanelRow, kRootRow),
    Text(kPathRow, kPathPanelRow, StringId::DialogPath),
    Text(kDriveLabelRow, kRootRow, StringId::DriveColumn),
    Text(kFolderLabelRow, kRootRow, StringId::FolderColumn),
    Holder(kDriveHolderRow, kRootRow),
    Holder(kFileHolderRow, kRootRow),
    List(kDriveListRow, kDriveHolderRow, UI_ROLE::UsbDriveList),
    List(kFileListRow, kFileHolderRow, UI_ROLE::UsbFileList),
    Holder(kHelpRow, kRootRow),
    Image(kHelpIconRow, kHelpRow),
    Text(kHelpTitleRow, kHelpRow, StringId::DialogHelpTitle),
    Text(kHelpTextRow, kHelpRow, StringId::DialogHelp),
    Holder(kButtonsRow, kRootRow),
    ButtonRow(kButtonsRow, kExitRow, NodeOf(kExitRow), UI_ROLE::UsbDialogButton,
              UsbDialogExitButton, StringId::DialogExit),
};

using namespace Property;
using theme::Join;
using theme::Style;

using tool_header::Box;
using tool_header::Icon;
using tool_header::kIconSize;
using tool_header::kIconTextX;

constexpr int kMargin = theme::kMargin;
constexpr int kFactsY = tool_header::kContentY;
constexpr int kFactsWidth = 320;
constexpr int kFactsHeight = 156;
constexpr int kFactRowY = 40;  // The first fact below the "Flash" heading.
constexpr int kRightX = kMargin + kFactsWidth + 16;
constexpr int kRightWidth = kLayoutWidth - kRightX - kMargin;
constexpr int kColumnLabelY = kFactsY + kFactsHeight + 12;
constexpr int kListY = kColumnLabelY + theme::kRowHeight;
constexpr int kHelpY = 580;
constexpr int kListHeight = kHelpY - 14 - kListY;
constexpr int kHelpWidth = 800;
constexpr int kHelpHeight = 164;
constexpr int kHelpTextHeight = 100;
constexpr int kHelpPadding = 8;
using theme::kButtonHeight;

constexpr auto LabelAt(int x, int y, int width, int height = theme::kRowHeight) {
  return Join(Join(theme::look::kLabel, Box(x, y, width, height)),
              Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
}
constexpr auto HeadingAt(int x, int y, int width) {
  return Join(LabelAt(x, y, width), Style(PROPERTY_RECORD{TextColor, theme::kAccent}));
}

// A heading's picture stands where its text would start, centred on the heading's line; the text
// moves right beside it.
constexpr int kHeadingIconY = (theme::kRowHeight - kIconSize) / 2;
constexpr auto IconHeadingAt(int x, int y, int width) {
  return HeadingAt(x + kIconTextX, y, width - kIconTextX);
}

constexpr auto kRootStyle = Join(theme::look::kPage, Box(0, 0, kLayoutWidth, kLayoutHeight));
// The sentence takes the band's width in every language, so it keeps the text size of the rows.
constexpr auto kTitleStyle =
    Join(Join(theme::look::kTitle,
              Box(tool_header::kTitleX, tool_header::kTitleY,
                  kLayoutWidth - tool_header::kTitleX - kMargin, theme::kTitleHeight)),
         Style(PROPERTY_RECORD{TextSize, theme::kTextSize},
               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
constexpr auto kFactsStyle =
    Join(theme::look::kPanel, Box(kMargin, kFactsY, kFactsWidth, kFactsHeight));
constexpr int kInset = theme::kTextInset;
constexpr int kFactWidth = kFactsWidth - 2 * kInset;
constexpr auto kFlashStyle = IconHeadingAt(kInset, kHelpPadding / 2, kFactWidth);
constexpr auto kFlashIconStyle =
    Icon(PictureId::FlashChip, kMargin + kInset, kFactsY + kHelpPadding / 2 + kHeadingIconY);
constexpr auto kModelStyle = LabelAt(kInset, kFactRowY, kFactWidth);
constexpr auto kVersionStyle = LabelAt(kInset, kFactRowY + theme::kRowHeight, kFactWidth);
constexpr auto kDateStyle = LabelAt(kInset, kFactRowY + 2 * theme::kRowHeight, kFactWidth);
constexpr auto kPathPanelStyle =
    Join(theme::look::kPanel, Box(kRightX, kFactsY, kRightWidth, theme::kRowHeight));
constexpr auto kPathStyle = LabelAt(kInset, 0, kRightWidth - 2 * kInset);
constexpr auto kDriveLabelStyle = HeadingAt(kMargin, kColumnLabelY, kFactsWidth);
constexpr auto kFolderLabelStyle = HeadingAt(kRightX, kColumnLabelY, kRightWidth);
constexpr auto kDriveHolderStyle = Box(kMargin, kListY, kFactsWidth, kListHeight);
constexpr auto kFileHolderStyle = Box(kRightX, kListY, kRightWidth, kListHeight);
constexpr auto ListStyle(int width) {
  return Join(theme::look::kPanelList, Box(0, 0, width, kListHeight));
}
constexpr auto kDriveListStyle = ListStyle(kFactsWidth);
constexpr auto kFileListStyle = ListStyle(kRightWidth);
constexpr auto kHelpStyle =
    Join(theme::look::kPanel, Box(kMargin, kHelpY, kHelpWidth, kHelpHeight));
constexpr auto kHelpIconStyle =
    Icon(PictureId::FlashHelp, theme::kTextInset, kHelpPadding + kHeadingIconY);
constexpr auto kHelpTitleStyle =
    IconHeadingAt(theme::kTextInset, kHelpPadding, kHelpWidth - 2 * theme::kTextInset);
constexpr auto kHelpTextStyle =
    Join(Join(theme::look::kHelp, Box(theme::kTextInset, kHelpPadding + theme::kRowHeight,
                                      kHelpWidth - 2 * theme::kTextInset, kHelpTextHeight)),
         Style(PROPERTY_RECORD{TextX, 0}));
constexpr int kButtonsX = kMargin + kHelpWidth + 16;
constexpr auto kButtonsStyle =
    Box(kButtonsX, kHelpY, kLayoutWidth - kButtonsX - kMargin, kHelpHeight);
constexpr auto kExitStyle = Join(
    theme::look::kControl,
    Join(Box(0, kHelpHeight - kButtonHeight, kLayoutWidth - kButtonsX - kMargin, kButtonHeight),
         Style(PROPERTY_RECORD{TextX, 0}, PROPERTY_RECORD{TextAlignment, Alignment::Centre},
               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
               PROPERTY_RECORD{InputEnabled, true})));

// A row's name stands after the date and the size, at the third tab stop (six ems apart), and
// leaves room for the list's scroll bar.
constexpr int kTabStop = 6 * theme::kTextSize;
constexpr int kScrollBarRoom = 8;
constexpr int kNameWidth = kRightWidth - 2 * theme::look::kPanelListInset - 3 * kTabStop -
                           2 * theme::kTextInset - kScrollBarRoom;
constexpr int kPathWidth = kRightWidth - 2 * kInset - kScrollBarRoom;

constexpr STYLE_RUN kStyles[] = {
    {NodeOf(kRootRow), kRootStyle},
    {NodeOf(kHeaderBandRow), tool_header::kBandStyle},
    {NodeOf(kHeaderImageRow), tool_header::kPictureStyle},
    {NodeOf(kAccentBarRow), tool_header::kAccentStyle},
    {NodeOf(kTitleRow), kTitleStyle},
    {NodeOf(kFactsRow), kFactsStyle},
    {NodeOf(kFlashIconRow), kFlashIconStyle},
    {NodeOf(kFlashRow), kFlashStyle},
    {NodeOf(kModelRow), kModelStyle},
    {NodeOf(kVersionRow), kVersionStyle},
    {NodeOf(kDateRow), kDateStyle},
    {NodeOf(kPathPanelRow), kPathPanelStyle},
    {NodeOf(kPathRow), kPathStyle},
    {NodeOf(kDriveLabelRow), kDriveLabelStyle},
    {NodeOf(kFolderLabelRow), kFolderLabelStyle},
    {NodeOf(kDriveHolderRow), kDriveHolderStyle},
    {NodeOf(kFileHolderRow), kFileHolderStyle},
    {NodeOf(kDriveListRow), kDriveListStyle},
    {NodeOf(kFileListRow), kFileListStyle},
    {NodeOf(kHelpRow), kHelpStyle},
    {NodeOf(kHelpIconRow), kHelpIconStyle},
    {NodeOf(kHelpTitleRow), kHelpTitleStyle},
    {NodeOf(kHelpTextRow), kHelpTextStyle},
    {NodeOf(kButtonsRow), kButtonsStyle},
    {NodeOf(kExitRow), kExitStyle},
};

// What the open dialog works on.
struct USB_DIALOG_STATE {
  DRIVE_TABLE* drives = nullptr;
  BOARD_FILE_CALLBACK callback = nullptr;
  std::u16string path;
  std::vector<std::u16string> fileRows;
  bool leaving = false;
  // A load hands the module the settings that the pages show, which it may have changed.
  bool loadTried = false;
};

UiNodeBlock gDialog;
USB_DIALOG_STATE gState;

constexpr std::u16string_view kCut = u"...";

// A name or a path too wide for its place loses characters from its middle: `head` characters
// stay at the start, and the end (an extension, the folder shown) stays as far as it fits.
std::u16string FitToWidth(std::u16string_view text, int width, size_t head) {
  const TextStyle style{.size = theme::kTextSize};
  if (TextMeasureWidth(text, style) <= width) return std::u16string(text);
  head = std::min(head, text.size());
  std::u16string start = std::u16string(text.substr(0, head)) + std::u16string(kCut);
  for (size_t tail = text.size() - head; tail > 0; --tail) {
    std::u16string fitted = start + std::u16string(text.substr(text.size() - tail));
    if (TextMeasureWidth(fitted, style) <= width) return fitted;
  }
  return start;
}

// The name keeps its first half-column.
std::u16string FitName(std::u16string_view name) {
  const TextStyle style{.size = theme::kTextSize};
  return FitToWidth(name, kNameWidth, TextCountFittingChars(name, style, kNameWidth / 2));
}

// The path keeps its drive and as much of its innermost folders as fits.
std::u16string PathText(std::u16string_view path) {
  const std::u16string label(OwnText(StringId::FilePathLabel));
  const TextStyle style{.size = theme::kTextSize};
  const int room = kPathWidth - TextMeasureWidth(label, style);
  return label + FitToWidth(path, room, path.find(u'\\') + 1);
}
const std::u16string kNoPath;
const std::vector<std::u16string> kNoRows;

UI_NODE* NodeOfRow(UiTableId row) {
  return gDialog ? FindUiNodeById(gDialog.Root(), NodeOf(row)) : nullptr;
}

void SetRowText(UiTableId row, StringId id, std::u16string_view text) {
  PutStringAllLanguages(gOwnHiiHandle, IdOf(id), std::u16string(text));
  if (UI_NODE* node = NodeOfRow(row)) RaiseDirtyLevel(*node, UI_DIRTY_LEVEL::Value);
}

// The running firmware's facts, as the Main tab and the updater show them.
void SetFacts() {
  const ROM_FACTS running = BoardRunningFirmware();
  SetRowText(kModelRow, StringId::DialogModel,
             Format(u"%s %s", OwnText(StringId::ModelLabel), settings::kBoardModel));
  SetRowText(kVersionRow, StringId::DialogVersion,
             Format(u"%s %a", OwnText(StringId::VersionLabel), running.version));
  SetRowText(kDateRow, StringId::DialogDate,
             Format(u"%s%a", OwnText(StringId::DateLabel), running.date));
}

void FocusRow(UiTableId row) {
  UI_NODE* node = NodeOfRow(row);
  if (!node || !node->element) return;
  gFocusBinding = node->Binding();
  CDesktop::GetInstance().SetFocus(node->element);
}

// Lists the dialog's directory again and shows it with the file list focused.
void BuildUsbFileList() {
  const auto listing = ListProfileDirectory(*gState.drives, gState.path);
  gState.fileRows = listing ? UsbFileListRows(*listing) : std::vector<std::u16string>{};
  SetRowText(kPathRow, StringId::DialogPath, PathText(gState.path));
  if (UI_NODE* list = NodeOfRow(kFileListRow)) RaiseDirtyLevel(*list, UI_DIRTY_LEVEL::Display);
  if (!gDialog || !gDialog.Root().element) return;
  ApplyUiNodeDirtyLevel(gDialog.Root());
  FocusRow(kFileListRow);
}

void Tell(const NOTICE& notice) {
  ShowMessageBoxText(IdOf(notice.title), notice.text.c_str(),
                     static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok), nullptr);
}

bool Confirmed(StringId title, StringId question) {
  uint8_t answer = kMessageBoxRefused;
  ShowMessageBoxIds(IdOf(title), IdOf(question), static_cast<uint8_t>(MESSAGE_BOX_KIND::YesNo),
                    &answer);
  return answer == kMessageBoxAccepted;
}

void CloseUsbFileDialog() {
  if (Confirmed(StringId::ExitOcProfileQuestion, StringId::EmptyText)) gState.leaving = true;
  CDesktop::GetInstance().ExitModal();
}

void UsbDialogExitButton(UI_NODE_BINDING& /*binding*/) {
  CloseUsbFileDialog();
}

void UsbDriveSelected(size_t row) {
  if (row >= gState.drives->UsbCount()) return;
  gState.path = gState.drives->names[gState.drives->usbIndex[row]];
  BuildUsbFileList();
}

void UsbFileSelected(size_t row) {
  const DIALOG_STEP step = ChooseListedEntry(*gState.drives, gState.path, row);
  switch (step.kind) {
    case DIALOG_STEP::Kind::Stay: return;
    case DIALOG_STEP::Kind::Folder: gState.path = step.path; return BuildUsbFileList();
    case DIALOG_STEP::Kind::File:
      if (!Confirmed(StringId::OcProfileTitle, StringId::LoadProfileQuestion)) return;
      gState.loadTried = true;
      Tell(LoadOcProfile(*gState.drives, step.path, gState.callback));
      return BuildUsbFileList();
  }
}

EFI_TIME Now() {
  EFI_TIME time{};
  gRT->GetTime(&time, nullptr);
  return time;
}

// The name typed into the edit box; empty when the user cancelled or typed nothing.
std::u16string AskName(StringId question) {
  char16_t name[kProfileNameLength + 1] = {};
  ShowEditBox(gOwnHiiHandle, IdOf(StringId::OcProfileTitle), IdOf(question), name,
              kProfileNameLength);
  return name;
}

void UsbSaveProfile(const KEY_RECORD& key) {
  if (key.scanCode != SCAN_F2) return;
  if (key.shiftState & kEitherControl) {
    const std::u16string name = AskName(StringId::SaveSettingsTextQuestion);
    if (name.empty()) return BuildUsbFileList();
    if (const auto notice = SaveSettingsText(*gState.drives, gState.path, name, Now())) {
      Tell(*notice);
    }
  } else {
    const std::u16string name = AskName(StringId::SaveProfileQuestion);
    if (name.empty()) return BuildUsbFileList();
    Tell(SaveOcProfile(*gState.drives, gState.path, name, gState.callback));
  }
  BuildUsbFileList();
}

// Reports that keys and moves send, which are none of the dialog's business.
bool IsKeyReport(WIDGET_EVENT event) {
  switch (event) {
    case WIDGET_EVENT::FocusWithin:
    case WIDGET_EVENT::Activate:
    case WIDGET_EVENT::Cancel:
    case WIDGET_EVENT::Tick:
    case WIDGET_EVENT::FocusGained:
    case WIDGET_EVENT::FocusLost:
    case WIDGET_EVENT::PointerEntered:
    case WIDGET_EVENT::PointerLeft:
    case WIDGET_EVENT::FocusedItemChanged:
    case WIDGET_EVENT::Editing:
    case WIDGET_EVENT::Clicked: return false;
    default: return true;
  }
}

bool OnDialogEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (!gState.drives) return false;
  if (event == WIDGET_EVENT::Cancel) {
    CloseUsbFileDialog();
    return true;
  }
  if (event == WIDGET_EVENT::Activate && binding.role == UI_ROLE::UsbDriveList) {
    UsbDriveSelected(value.Number());
    return true;
  }
  if (event == WIDGET_EVENT::Activate && binding.role == UI_ROLE::UsbFileList) {
    UsbFileSelected(value.Number());
    return true;
  }
  if (!IsKeyReport(event)) return false;
  const KEY_RECORD key = CDesktop::GetInstance().GetLastKey();
  // Of the hot-key table's keys only the screen capture works here.
  if (key.scanCode == SCAN_F12) return false;
  UsbSaveProfile(key);
  return true;
}

ValueRecord DriveRows(UI_NODE& /*node*/) {
  OptionList rows;
  if (gState.drives)
    rows.options.assign(gState.drives->usbNames.begin(), gState.drives->usbNames.end());
  return rows;
}

ValueRecord FileRows(UI_NODE& /*node*/) {
  OptionList rows;
  rows.options.assign(gState.fileRows.begin(), gState.fileRows.end());
  return rows;
}

// The tree of an earlier opening goes first. The board that hides the header's picture on the
// other pages, as setup read it at its start, hides it here as well.
void BuildUsbDialogPage() {
  std::vector<LAYOUT_TABLE_ROW> rows;
  std::ranges::copy_if(kRows, std::back_inserter(rows), [](const LAYOUT_TABLE_ROW& row) {
    return row.own != kHeaderImageRow || gBoardItemControlFlags == 0;
  });
  RebuildPopupTree(gDialog, rows, kStyles);
}

// Starts at the first USB drive. False without the memory for the tree.
bool BuildUsbFileDialog(DRIVE_TABLE& drives, BOARD_FILE_CALLBACK callback) {
  gState = {&drives, callback, drives.names[drives.usbIndex[0]], {}, false, false};
  BuildUsbDialogPage();
  if (!gDialog) return false;
  SetFacts();
  return true;
}

std::optional<WidgetValue> FirstRow(UI_NODE_BINDING& /*binding*/) {
  return WidgetValue(0);
}

constexpr ROLE_HANDLERS kDialogRoles[] = {
    {UI_ROLE::UsbDialogRoot, UI_ROLE::UsbDialogRoot, nullptr, nullptr, OnDialogEvent},
    {UI_ROLE::UsbDriveList, UI_ROLE::UsbDriveList, FirstRow, DriveRows, OnDialogEvent},
    {UI_ROLE::UsbFileList, UI_ROLE::UsbFileList, FirstRow, FileRows, OnDialogEvent},
    {UI_ROLE::UsbDialogButton, UI_ROLE::UsbDialogButton, nullptr, nullptr, nullptr},
};

}  // namespace

std::vector<std::u16string> UsbFileListRows(const DIRECTORY_LISTING& listing) {
  std::vector<std::u16string> rows;
  rows.reserve(listing.entries.size());
  for (DIRECTORY_LISTING::Entry entry : listing.entries) {
    entry.name = FitName(entry.name);
    rows.push_back(DirectoryEntryText(entry));
  }
  return rows;
}

UI_NODE* UsbFileDialogRoot() {
  return gState.drives && gDialog ? &gDialog.Root() : nullptr;
}

const std::u16string& UsbDialogPath() {
  return gState.drives ? gState.path : kNoPath;
}

const std::vector<std::u16string>& UsbDialogFileRows() {
  return gState.drives ? gState.fileRows : kNoRows;
}

void RunUsbFileDialog(DRIVE_TABLE& drives, BOARD_FILE_CALLBACK callback) {
  if (drives.UsbCount() == 0 || !callback || !BuildUsbFileDialog(drives, callback)) return;
  UI_NODE* const page = gCurrentPage;
  UI_NODE_BINDING* const focus = gFocusBinding;
  // The dialog is the page that its message boxes and edit box return to.
  gCurrentPage = &gDialog.Root();
  ShowUiPage(gCurrentPage, nullptr);
  BuildUsbFileList();
  MarkAndApply(gCurrentPage);
  FocusRow(kFileListRow);
  CDesktop& desktop = CDesktop::GetInstance();
  while (!gState.leaving) {
    desktop.RunModal();
    if (desktop.IsRunExiting()) break;
  }
  if (gState.loadTried) MarkAllPagesDirty();
  gState = {};
  gCurrentPage = page;
  gFocusBinding = focus;
  if (page) {
    ShowUiPage(page, focus);
  } else {
    DetachUiNodeWidgets(gDialog.Root());
  }
}

void ShowUsbDialogNotice(const NOTICE& notice) {
  Tell(notice);
}

void RegisterUsbFileDialog() {
  RegisterRoleHandlers(kDialogRoles);
  gUsbFileDialog.run = RunUsbFileDialog;
  gUsbFileDialog.showNotice = ShowUsbDialogNotice;
}

}  // namespace qx
