/*
 * Builds the QX Mode page from a constant row table and runs its life: entry, refresh, animation,
 * leaving and teardown. The node tree is built at the first entry and lives in gPage; gQxModePage
 * points at its root while it exists. EnterQxModePage refreshes the data, shows the page, and then
 * does the work that needs laid-out elements. LeaveQxModePage stops the animations and stores the
 * boot order and the tuning choice; EnterAdvancedPage calls it before switching. ForgetQxModePage
 * undoes the build, after which the next entry builds anew.
 */
#include "frontend/pages/qx_mode_page.h"

#include <deque>

#include "core/strings/hii_strings.h"
#include "frontend/binding_value.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/fan_model.h"
#include "frontend/board/storage_list.h"
#include "frontend/bound_events.h"
#include "frontend/commands/hot_keys.h"
#include "frontend/hover_tooltip.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/pages/faq_box.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_memory_profile.h"
#include "frontend/pages/qx_mode_roles.h"
#include "frontend/pages/qx_mode_styles.h"
#include "frontend/pages/qx_monitor.h"
#include "frontend/pages/qx_tuning.h"
#include "frontend/popups/date_time_popup.h"
#include "frontend/screen.h"
#include "frontend/ui_passes.h"
#include "runtime/pool.h"
#include "runtime/variable.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/containers/stack_container.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/push_button.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

using namespace qx_page;

constexpr auto kText = VALUE_KIND::Text;
constexpr auto kLabel = WIDGET_TYPE::Label;
constexpr auto kTextRole = UI_ROLE::QxModeText;
constexpr auto kButtonRole = UI_ROLE::QxModeButton;
constexpr auto kPage = WIDGET_TYPE::PageContainer;
// The "Setup" byte that hides the SATA port lines.
constexpr uint8_t kSataLinesHidden = 1;
constexpr int kTileTextMargin = 8;  // Screen pixels between a tile's name and its right edge.
constexpr int kWrappedTileTextSize = 14;
constexpr int kWrappedTileLines = 2;

// kRows and QxModeBuildPage take the addresses of these handlers before their bodies appear.
void OnLanguage(UI_NODE_BINDING& binding);
void OnLanguageHover(UI_NODE_BINDING& binding, WidgetValue& value);
void OnAiroControl(UI_NODE_BINDING& binding);
void OnBootMenu(UI_NODE_BINDING& binding);
void OnDefault(UI_NODE_BINDING& binding);
void OnSaveAndExit(UI_NODE_BINDING& binding);
void OnAdvancedMode(UI_NODE_BINDING& binding);
void OnFaq(UI_NODE_BINDING& binding);
void OnFaqHover(UI_NODE_BINDING& binding, WidgetValue& value);

constexpr LAYOUT_TABLE_ROW Text(StringId text, UiTableId parent, UiTableId own, UiNodeId node) {
  return {.text = text,
          .valueKind = kText,
          .widget = kLabel,
          .parent = parent,
          .own = own,
          .node = node,
          .role = kTextRole};
}
constexpr LAYOUT_TABLE_ROW Button(ItemCallback activate, StringId text, UiTableId parent,
                                  UiTableId own, UiNodeId node) {
  return ButtonRow(parent, own, node, kButtonRole, activate, text);
}
// A row without text, callback or role; besides panels it serves lists, charts and images that are
// filled or driven elsewhere.
constexpr LAYOUT_TABLE_ROW Holder(WIDGET_TYPE widget, UiTableId parent, UiTableId own,
                                  UiNodeId node) {
  return {.widget = widget, .parent = parent, .own = own, .node = node};
}

// Rows name their parent by these numbers, so a number may stand for one row alone. Its size says
// nothing about order: the header's glow, 45063, is listed before the logo, 45060.
constexpr UiTableId kRootRow = 45056;
constexpr UiTableId kHeaderRow = 45064;
constexpr UiTableId kInformationRow = 45082;
constexpr UiTableId kTemperatureRow = 45089;
constexpr UiTableId kVoltageRow = 45093;
constexpr UiTableId kStorageRow = 45099;
constexpr UiTableId kDimmListRow = 45100;
constexpr UiTableId kSataListRow = 45116;
constexpr UiTableId kFansRow = 45133;
constexpr UiTableId kRightRow = 45146;
constexpr UiTableId kTuningRow = 45148;
constexpr UiTableId kBootRow = 45168;
constexpr UiTableId kBootMenuRow = 45173;
constexpr UiTableId kBottomRow = 45176;

// A parent's row stands above the rows that name it. The texts are string ids, so a line changes
// when its string is rewritten. Both DIMM rows share kDimm and the five port rows share kSataPort,
// so those ids do not single out one line; QxModeBuildPage reaches the port lines as children of
// kSataList.
constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = kPage,
     .own = kRootRow,
     .node = kRoot,
     .role = UI_ROLE::QxModeRoot,
     .reportsEvents = true},
    Holder(kPage, kRootRow, kHeaderRow, kHeader),
    // The animated strips come first in their holders, so that the rest is drawn over them.
    Holder(WIDGET_TYPE::AnimatedImage, kHeaderRow, 45063, kHeaderGlow),
    Holder(WIDGET_TYPE::StateImage, kHeaderRow, 45060, kLogo),
    Text(StringId::QxModeTitle, kHeaderRow, 45061, kTitle),
    {.activate = OpenDateTimePopup,
     .widget = WIDGET_TYPE::ClockDisplay,
     .parent = kHeaderRow,
     .own = 45066,
     .node = kClock,
     .role = kButtonRole},
    {.activate = OnLanguage,
     .text = StringId::LanguageButton,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kHeaderRow,
     .own = 45074,
     .node = kLanguage,
     .role = UI_ROLE::QxModeLanguage},

    Holder(kPage, kRootRow, kInformationRow, kInformation),
    Text(StringId::QxInformation, kInformationRow, 45084, kInformationTitle),
    Text(StringId::QxBoardLine, kInformationRow, 45085, kBoardLine),
    Text(StringId::QxProcessorLine, kInformationRow, 45086, kProcessorLine),
    Text(StringId::QxSpeedLine, kInformationRow, 45087, kSpeedLine),
    Text(StringId::QxMemoryLine, kInformationRow, 45088, kMemoryLine),
    Holder(kPage, kInformationRow, kTemperatureRow, kTemperatureColumn),
    Text(StringId::QxCpuTemperature, kTemperatureRow, 45090, kCpuTemperatureTitle),
    Holder(WIDGET_TYPE::Chart, kTemperatureRow, 45091, kCpuChart),
    Text(StringId::QxCpuTemperatureValue, kTemperatureRow, 45092, kCpuTemperature),
    Holder(kPage, kInformationRow, kVoltageRow, kVoltageColumn),
    Text(StringId::QxCoreVoltage, kVoltageRow, 45095, kCoreVoltageTitle),
    Text(StringId::QxCoreVoltageValue, kVoltageRow, 45096, kCoreVoltage),
    Text(StringId::QxBoardTemperature, kVoltageRow, 45097, kBoardTemperatureTitle),
    Text(StringId::QxBoardTemperatureValue, kVoltageRow, 45098, kBoardTemperature),

    Holder(kPage, kRootRow, kStorageRow, kStorage),
    Text(StringId::QxDramStatus, kStorageRow, 45101, kDramTitle),
    Holder(WIDGET_TYPE::VerticalListContainer, kStorageRow, kDimmListRow, kDimmList),
    Text(StringId::QxDimmSlot1, kDimmListRow, 45102, kDimm),
    Text(StringId::QxDimmSlot2, kDimmListRow, 45103, kDimm),
    Text(StringId::QxSataInformation, kStorageRow, 45117, kSataTitle),
    Holder(WIDGET_TYPE::VerticalListContainer, kStorageRow, kSataListRow, kSataList),
    Text(StringId::QxStoragePort1, kSataListRow, 45118, kSataPort),
    Text(StringId::QxStoragePort2, kSataListRow, 45119, kSataPort),
    Text(StringId::QxStoragePort3, kSataListRow, 45120, kSataPort),
    Text(StringId::QxStoragePort4, kSataListRow, 45121, kSataPort),
    Text(StringId::QxStoragePort5, kSataListRow, 45122, kSataPort),
    Text(StringId::QxMemoryProfile, kStorageRow, 45112, kProfileTitle),
    {.valueKind = VALUE_KIND::Choice,
     .widget = WIDGET_TYPE::DropDown,
     .parent = kStorageRow,
     .own = 45113,
     .node = kProfileDropDown,
     .role = UI_ROLE::QxMemoryProfile,
     .record = VALUE_RECORD_KIND::Options,
     .reportsEvents = true},
    Text(StringId::QxMemoryProfileText, kStorageRow, 45114, kProfileText),

    Holder(kPage, kRootRow, kFansRow, kFans),
    Text(StringId::QxFanProfile, kFansRow, 45134, kFanTitle),
    Holder(WIDGET_TYPE::VerticalListContainer, kFansRow, 45136, kFanList),
    Text(StringId::QxFanCurvesTitle, kFansRow, 45141, kFanCurvesTitle),
    {.widget = WIDGET_TYPE::Chart, .parent = kFansRow, .own = 45143, .node = kFanCurves},
    {.activate = OnAiroControl,
     .text = StringId::QxAiroControl,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kFansRow,
     .own = 45144,
     .node = kAiroControl,
     .role = UI_ROLE::QxModeHover},

    Holder(kPage, kRootRow, kRightRow, kRightColumn),
    Holder(kPage, kRightRow, kTuningRow, kTuningPanel),
    Text(StringId::QxSystemTuning, kTuningRow, 45149, kTuningTitle),
    Text(StringId::QxSystemTuningHelp, kTuningRow, 45150, kTuningHelp),
    // The gauge first: the mode's picture stands in its ring.
    {.activate = QxTuningNext,
     .widget = WIDGET_TYPE::FadeImageButton,
     .parent = kTuningRow,
     .own = 45151,
     .node = kTuningGauge,
     .role = kButtonRole},
    {.activate = QxTuningNext,
     .widget = WIDGET_TYPE::FadeImageButton,
     .parent = kTuningRow,
     .own = 45155,
     .node = kTuningPicture,
     .role = kButtonRole},
    Text(StringId::QxTuningQuiet, kTuningRow, 45160, kTuningQuiet),
    Text(StringId::QxTuningPerformance, kTuningRow, 45162, kTuningPerformance),
    Text(StringId::QxTuningEnergySaving, kTuningRow, 45164, kTuningEnergySaving),
    Text(StringId::QxModeName, kTuningRow, 45165, kTuningName),
    {.activate = QxTuningPrevious,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kTuningRow,
     .own = 45166,
     .node = kTuningPrevious,
     .role = kButtonRole},
    {.activate = QxTuningNextButton,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kTuningRow,
     .own = 45167,
     .node = kTuningNext,
     .role = kButtonRole},

    Holder(kPage, kRightRow, kBootRow, kBootPanel),
    Text(StringId::QxBootPriority, kBootRow, 45169, kBootTitle),
    Text(StringId::QxBootPriorityHelp, kBootRow, 45170, kBootHelp),
    Button(SwitchAllBootPriority, StringId::QxSwitchAll, kBootRow, 45171, kSwitchAll),
    {.valueKind = VALUE_KIND::Tiles,
     .widget = WIDGET_TYPE::StackContainer,
     .parent = kBootRow,
     .own = 45172,
     .node = kBootList,
     .role = UI_ROLE::QxBootList,
     .reportsEvents = true},
    Holder(kPage, kRightRow, kBootMenuRow, kBootMenuPanel),
    Button(OnBootMenu, StringId::QxBootMenuButton, kBootMenuRow, 45175, kBootMenu),

    Holder(kPage, kRootRow, kBottomRow, kBottomBar),
    Holder(WIDGET_TYPE::AnimatedImage, kBottomRow, 45062, kBarGlow),
    Button(OnDefault, StringId::QxDefaultButton, kBottomRow, 45178, kDefault),
    Button(OnSaveAndExit, StringId::QxSaveAndExitButton, kBottomRow, 45179, kSaveAndExit),
    Button(OnAdvancedMode, StringId::QxAdvancedModeButton, kBottomRow, 45180, kAdvancedMode),
    {.activate = OnFaq,
     .text = StringId::SearchOnFaq,
     .valueKind = kText,
     .widget = WIDGET_TYPE::PushButton,
     .parent = kBottomRow,
     .own = 45181,
     .node = kFaq,
     .role = UI_ROLE::QxModeHover},
};

// The header's two strips: the bar's animator steps both.
struct HEADER_STRIP {
  UiNodeId node;
  // The strip's pictures have consecutive ids from this one on, kHeaderFrames of them.
  PictureId firstFrame;
};
constexpr HEADER_STRIP kHeaderStrips[] = {{kBarGlow, PictureId::QxBarGlow},
                                          {kHeaderGlow, PictureId::QxHeaderGlow}};
constexpr uint64_t kHeaderFrames = 28;

// An empty block means that the page is not built, which is what Node and the entry points test.
// The deque keeps the addresses of added nodes stable while it grows, and the tree's links rely on
// that.
struct QX_MODE_PAGE {
  // Declared before the block, so that the block, which links them, goes first.
  std::deque<UI_NODE> addedNodes;
  UiNodeBlock block;
  bool enteredBefore = false;
  bool bootListTakesColumn = false;
};
QX_MODE_PAGE gPage;

// Heights are scaled and cut to whole pixels: 25 at a scale of 1.5 gives 37.
int ScaledHeight(int height) {
  return static_cast<int>(static_cast<float>(height) * gUiScaleY);
}

// Null before the build, after ForgetQxModePage, and for a node that was taken out of the tree,
// such as a hidden logo; callers have to test the result.
UI_NODE* Node(UiNodeId id) {
  return gPage.block ? FindUiNodeById(gPage.block.Root(), id) : nullptr;
}

// Null while the node has no widget. The cast relies on kRows giving both strip nodes an
// AnimatedImage row.
CAnimatedImage* Strip(const HEADER_STRIP& strip) {
  UI_NODE* node = Node(strip.node);
  return node && node->widget ? static_cast<CAnimatedImage*>(node->widget) : nullptr;
}

void SetString(StringId id, const std::u16string& text) {
  PutStringAllLanguages(gOwnHiiHandle, IdOf(id), text);
}

// Texts that the board cannot give leave the string as it is.
void SetInfoString(StringId id, int32_t code, StringId prefix = StringId{}) {
  char16_t* text = nullptr;
  BoardGetInfoText(code, &text, nullptr);
  if (!text) return;
  // Copied first, because the text is a pool allocation that is freed on the next line.
  const std::u16string value(text);
  PoolDeleter{}(text);
  SetString(id, prefix == StringId{} ? value : OwnText(prefix) + value);
}

// Runs before the tree is built, and writes into the string ids that the rows of kRows show.
void FillInformationStrings() {
  SetInfoString(StringId::QxBoardLine, kInfoBoard);
  SetInfoString(StringId::QxProcessorLine, kInfoProcessorName);
  SetInfoString(StringId::QxSpeedLine, kInfoProcessorClock, StringId::QxSpeedPrefix);
  SetInfoString(StringId::QxMemoryLine, kInfoMemory, StringId::QxMemoryPrefix);
  SetInfoString(StringId::QxCpuTemperatureValue, kInfoProcessorTemperature);
  for (const QX_MONITOR_ITEM& item : kQxMonitor) SetInfoString(item.value, item.infoCode);
  constexpr StringId kDimms[] = {StringId::QxDimmSlot1, StringId::QxDimmSlot2};
  // The low byte of the count, cut to the lines that the page has: four slots fill two lines,
  // while one slot leaves the second string as it was.
  const size_t slots = std::min<size_t>(gBoardFacts.dimmSlotCount & 0xFF, std::size(kDimms));
  for (size_t slot = 0; slot < slots; ++slot) {
    char16_t* text = nullptr;
    BoardGetDimmText(static_cast<uint8_t>(slot), &text);
    if (!text) continue;
    SetString(kDimms[slot], text);
    PoolDeleter{}(text);
  }
  constexpr StringId kPorts[] = {StringId::QxStoragePort1, StringId::QxStoragePort2,
                                 StringId::QxStoragePort3, StringId::QxStoragePort4,
                                 StringId::QxStoragePort5};
  const size_t ports = std::min<size_t>(gBoardFacts.storagePortCount & 0xFF, std::size(kPorts));
  for (size_t port = 0; port < ports; ++port) {
    uint64_t address = 0;
    if (EFI_ERROR(BoardGetStorageText(static_cast<uint8_t>(port), &address)) || !address) continue;
    SetString(kPorts[port], reinterpret_cast<const char16_t*>(address));
  }
}

constexpr VariableId kBoardItemControl{BOARD_ITEM_CONTROL::kName, BOARD_ITEM_CONTROL::kGuid};

// A board whose variable cannot be read shows the logo.
bool HeaderLogoHidden() {
  const Result<BOARD_ITEM_CONTROL> items = GetEfiVariable<BOARD_ITEM_CONTROL>(kBoardItemControl);
  return items && items->hideHeaderLogo != 0;
}

// Compares one byte of the raw variable; when the variable is not found, the port lines stay.
bool SataLinesHidden() {
  const uint8_t* setup =
      FindBoardVariable(SETUP_DATA::kName, SETUP_DATA::kGuid, sizeof(SETUP_DATA));
  return setup && setup[offsetof(SETUP_DATA, sataMode)] == kSataLinesHidden;
}

// Builds the tree, then trims and completes it. Lines that the board's settings hide are unlinked
// here, at build time, so a later change of those settings does not show until the page is built
// anew.
void QxModeBuildPage() {
  RegisterQxModeRoles();
  gPage.block = BuildLayoutTree(kRows, QxModeStyles());
  if (UI_NODE* logo = Node(kLogo); logo && HeaderLogoHidden()) {
    RemoveUiNodeChild(*logo->parent, *logo);
  }
  if (SataLinesHidden()) {
    if (UI_NODE* list = Node(kSataList)) {
      while (UI_NODE* line = list->firstChild) RemoveUiNodeChild(*list, *line);
    }
  }
  // The table rows carry the click callback alone, so the hover callbacks are put on the built
  // items.
  if (UI_NODE* language = Node(kLanguage))
    language->Binding()->item->valueCallback = OnLanguageHover;
  if (UI_NODE* airo = Node(kAiroControl)) airo->Binding()->item->valueCallback = FanControlEntry;
  if (UI_NODE* faq = Node(kFaq)) faq->Binding()->item->valueCallback = OnFaqHover;
  gQxModePage = &gPage.block.Root();
  AddStandingPage(*gQxModePage);
  if (UI_NODE* fans = Node(kFanList)) BuildQxFanRows(*fans);
}

// The language button's hint, below the pointer; near the right edge it ends at the edge.
constexpr Size kLanguageHintSize{200, 25};
constexpr int kLanguagePopupDrop = 3;

void OnLanguageHover(UI_NODE_BINDING& /*binding*/, WidgetValue& value) {
  // The hint would cover the list that the button opened.
  if (IsLanguagePopupOpen()) return HideHoverTooltip();
  HoverTooltip(value.Number(), StringId::LanguageHint, kLanguageHintSize, TooltipFit::KeepInside);
}

// Opens the popup first and places it afterwards. A button at y 10 with height 30 puts the list at
// 10 + 30 + 3 = 43, level with the button's left edge. If the button has no element, no place is
// set here.
void OnLanguage(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  UI_NODE* button = gShownPage ? FindUiNodeByBinding(&binding, *gShownPage) : nullptr;
  if (!gPageServices.openLanguagePopup) return;
  gPageServices.openLanguagePopup();
  // The list hangs below its button, and the button's hint would cover it.
  HideHoverTooltip();
  if (button && button->element) {
    const CViewElement& place = *button->element;
    PlaceLanguagePopup(
        {place.GetAbsoluteX(), place.GetAbsoluteY() + place.GetHeight() + kLanguagePopupDrop});
  }
}

void OnAiroControl(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  OpenFanControlPage();
}

void OnBootMenu(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  if (gPageServices.openBootMenu) gPageServices.openBootMenu();
}

void OnDefault(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  HotKeyLoadOptimizedDefaults();
}

void OnSaveAndExit(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  HotKeySaveAndReset();
}

void OnAdvancedMode(UI_NODE_BINDING& /*binding*/) {
  EnterAdvancedPage();
}

void OnFaq(UI_NODE_BINDING& binding) {
  FaqButtonCallback(binding, nullptr);
}

void OnFaqHover(UI_NODE_BINDING& binding, WidgetValue& value) {
  const uint64_t hover = value.Number();
  FaqButtonCallback(binding, &hover);
}

// Passed to BuildFaqBox as its node factory. The nodes live in gPage.addedNodes, outside the
// block, although they are linked into the block's tree.
UI_NODE& AddFaqNode(UI_NODE& parent, WIDGET_TYPE type, UiNodeId id) {
  UI_NODE& node = gPage.addedNodes.emplace_back();
  node.widgetType = type;
  node.id = id;
  node.dirty = UI_DIRTY_LEVEL::Display;
  AppendUiNodeChild(parent, node);
  return node;
}

// A long option name takes a second line of its tile rather than run past its edge.
void WrapTileNames() {
  // Works on laid-out bounds, so the page must be shown and the column placed first.
  UI_NODE* list = Node(kBootList);
  for (UI_NODE* tile = list ? list->firstChild : nullptr; tile; tile = tile->next) {
    if (!tile->widget) continue;
    CTextView* title = static_cast<CPushButton*>(tile->widget)->GetTitleView();
    CViewElement* text = title->GetElement();
    const Rect tileBounds = tile->element->GetBounds();
    // With the tile's right edge at 1000 and the text starting at 900, room is 100 - 8 = 92, so a
    // name 120 wide is wrapped and one 90 wide keeps its size and place.
    const int room = tileBounds.right - text->GetBounds().left - kTileTextMargin;
    title->SetMultiLine(true);
    title->SetWordBreak(true);
    if (CViewElement* holder = text->GetParent(); holder && room > 0 && text->GetWidth() > room) {
      // The name keeps the room that the tile has, and its lines stand in the tile's middle.
      text->SetFitBoth(false);
      text->SetFitWidth(false);
      text->SetFitHeight(false);
      // The size is set before measuring, since the measured height and the line height both
      // depend on it.
      title->SetTextSize(ScaledHeight(kWrappedTileTextSize));
      const int height =
          std::min(title->MeasureHeight(room), kWrappedTileLines * title->GetLineHeight());
      // GetBounds and GetY count from different origins, so the holder is moved by the difference
      // of the two tops. Its top is then the tile's top, and the text's Y below counts from there.
      holder->SetY(holder->GetY() + tileBounds.top - holder->GetBounds().top);
      holder->SetSize({text->GetX() + room, tileBounds.Height()});
      // A tile 60 high with a name 32 high puts the text at (60 - 32) / 2 = 14.
      text->SetPosition({text->GetX(), (tileBounds.Height() - height) / 2});
      text->SetSize({room, height});
    }
  }
}

// Applies gPage.bootListTakesColumn to the right column. The tuning panel is hidden, not removed,
// so switching back needs no rebuild. Panels without an element are passed over, which is why
// EnterQxModePage calls this after showing the page.
void PlaceColumn() {
  const QX_COLUMN_GEOMETRY geometry = QxColumnGeometry(gPage.bootListTakesColumn);
  if (UI_NODE* tuning = Node(kTuningPanel); tuning && tuning->element) {
    tuning->element->SetVisible(!gPage.bootListTakesColumn);
    tuning->element->SetSize({tuning->element->GetWidth(), ScaledHeight(geometry.tuningHeight)});
  }
  UI_NODE* boot = Node(kBootPanel);
  if (boot && boot->element) {
    boot->element->SetPosition({boot->element->GetX(), ScaledHeight(geometry.bootY)});
    boot->element->SetSize({boot->element->GetWidth(), ScaledHeight(geometry.bootHeight)});
  }
  UI_NODE* list = Node(kBootList);
  if (list && list->element) {
    list->element->SetSize({list->element->GetWidth(), ScaledHeight(geometry.listHeight)});
    // A scroll offset from the old height need not fit the new one.
    static_cast<CStackContainer*>(list->widget)->ResetScroll();
  }
  if (gQxModePage && gQxModePage->element) gQxModePage->element->Invalidate();
}

}  // namespace

std::deque<UI_NODE>& QxModeAddedNodes() {
  return gPage.addedNodes;
}

// The order matters: the strings are filled before the rows that show them are built, and the FAQ
// box needs the finished root to hang under.
void BuildSystemInfoPanel() {
  FillInformationStrings();
  SyncOcModeWithOcSettings();
  ReadQxTuningChoice();
  QxModeBuildPage();
  BuildFaqPopupLayout();
}

void BuildFaqPopupLayout() {
  if (gPage.block)
    BuildFaqBox(gPage.block.Root(),
                {AddFaqNode, kFaqBox, kFaqText, kFaqPicture, kTextRole, kButtonRole},
                QxModeStyles());
}

// A click comes with a null pointer: it takes the focus and opens the box. Hover codes leave the
// focus as it is, and a code other than kPointerEntered hides the box.
void FaqButtonCallback(UI_NODE_BINDING& binding, const uint64_t* hover) {
  if (!hover) gFocusBinding = &binding;
  ShowFaqBox(Node(kFaqBox), !hover || *hover == kPointerEntered);
}

// Serves the first entry, later entries and the reload alike. Nodes and data are prepared before
// ShowUiPage; PlaceColumn, WrapTileNames and the header animation come after it because they work
// on elements and widgets.
void EnterQxModePage(uint32_t /*returning*/) {
  if (!gPage.block) BuildSystemInfoPanel();
  UI_NODE& page = gPage.block.Root();
  // The tiles are rebuilt on each entry, before the page is shown, so that changed boot options
  // appear and the new nodes are laid out with the rest.
  if (UI_NODE* list = Node(kBootList)) BuildBootPriorityItems(*list);
  UpdateMemoryProfileDropDown(false);
  SyncOcModeWithOcSettings();
  ReadQxTuningChoice();
  MarkUiNodesDirty(page);
  RaiseDirtyLevel(page, UI_DIRTY_LEVEL::Display);
  gCurrentPage = &page;
  ShowUiPage(&page, nullptr);
  ShowFaqBox(Node(kFaqBox), false);
  LoadFanModel();
  PrimeQxMonitor(page);
  RefreshQxFanCurves(page);
  SetQxFanAnimations(page, true);
  ShowQxTuningPanel(page);
  // The column's sizes come first, since WrapTileNames measures the tiles as they then stand.
  PlaceColumn();
  WrapTileNames();
  gFocusBinding = page.Binding();
  gPage.enteredBefore = true;
  RunQxHeaderAnimation(true);
}

// Called by the bar strip's animator. Frame 30 gives step 30 % 28 = 2, so both strips show their
// third picture. Once another page is shown, the callback stops the animation itself.
void QxHeaderFrameCallback(uint64_t frame) {
  if (!gQxModePage || gShownPage != gQxModePage) return RunQxHeaderAnimation(false);
  const auto step = static_cast<uint16_t>(frame % kHeaderFrames);
  for (const HEADER_STRIP& strip : kHeaderStrips) {
    if (CAnimatedImage* image = Strip(strip)) {
      image->SetFixedImage(static_cast<PictureId>(static_cast<uint16_t>(strip.firstFrame) + step));
    }
  }
}

void RunQxHeaderAnimation(bool run) {
  for (const HEADER_STRIP& strip : kHeaderStrips) {
    CAnimatedImage* image = Strip(strip);
    // Strips already in the wanted state are skipped, so a repeated call does not restart the
    // animation from its first picture.
    if (!image || run == image->IsRunning()) continue;
    image->SetFixedImage(strip.firstFrame);
    if (run) {
      image->SetRotating(false);
      // Set on one strip, since the callback steps both; set on both, it would step them twice as
      // often.
      if (strip.node == kBarGlow) image->SetCycleCallback(QxHeaderFrameCallback);
      image->SetAnimationKind(AnimationKind::FrameStrip);
    }
    image->SetRunning(run);
  }
}

// Leaves the tree standing for the next entry; the animations, the FAQ box and the pending choices
// are what gets settled.
void LeaveQxModePage() {
  if (gQxModePage) SetQxFanAnimations(*gQxModePage, false);
  RunQxHeaderAnimation(false);
  ShowFaqBox(Node(kFaqBox), false);
  WriteBootOrderFromPanel();
  StoreQxTuningChoice();
}

// Leaving comes first, so that an edited boot order has been dealt with before the advanced page
// is shown.
void EnterAdvancedPage() {
  LeaveQxModePage();
  if (gPageServices.showAdvancedPage) gPageServices.showAdvancedPage();
}

// Compares addresses, so another tree whose root has the same id does not match.
bool IsQxModePage(const UI_NODE& root) {
  return gPage.block && &root == &gPage.block.Root();
}

// The storing half of LeaveQxModePage, for when the page stays up: animations and the FAQ box are
// not touched.
void StoreQxModeChoices() {
  if (!gPage.block) return;
  WriteBootOrderFromPanel();
  StoreQxTuningChoice();
}

// Builds the tiles again from the cached boot order. A dragged order still held as edited is not
// shown by this, so it has to be written or dropped beforehand.
void ReloadQxModePage() {
  if (gPage.block) EnterQxModePage(0);
}

// Can run while another page is shown: the readings are refreshed, but the fan animations run only
// if this page is the shown one.
void RefreshQxFanPanel() {
  if (!gQxModePage) return;
  PrimeQxMonitor(*gQxModePage);
  SetQxFanAnimations(*gQxModePage, gShownPage == gQxModePage);
}

void RefreshQxModeFanCurves() {
  if (gQxModePage) RefreshQxFanCurves(*gQxModePage);
}

UI_NODE* QxModePageRoot() {
  return gPage.block ? &gPage.block.Root() : nullptr;
}

// The header animation is stopped while its widgets still exist, and the boot tiles, whose nodes
// qx_boot_tiles.cpp owns, are unlinked before the list that they hang under is freed.
void ForgetQxModePage() {
  if (!gPage.block) return;
  RunQxHeaderAnimation(false);
  if (UI_NODE* list = Node(kBootList)) FreeBootPriorityItems(*list);
  RemoveStandingPage(gPage.block.Root());
  DetachUiNodeWidgets(gPage.block.Root());
  // Cleared while the root still exists to compare with; the refresh functions would otherwise
  // follow a dangling pointer.
  if (gQxModePage == &gPage.block.Root()) gQxModePage = nullptr;
  gPage.block = {};  // Before the nodes that it links.
  // Assigning gPage alone would replace its members in declaration order, the added nodes before
  // the block that links them; hence the separate step above. This also resets the column switch.
  gPage = {};
  ResetQxMonitor();
}

// The flag outlives leaving the page, so the next entry shows the column as it was left;
// ForgetQxModePage resets it.
void SwitchAllBootPriority(UI_NODE_BINDING& binding) {
  gFocusBinding = &binding;
  gPage.bootListTakesColumn = !gPage.bootListTakesColumn;
  PlaceColumn();
}

}  // namespace qx
