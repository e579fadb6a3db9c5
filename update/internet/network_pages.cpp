#include "update/internet/network_pages.h"

#include <algorithm>
#include <array>

#include "core/strings/hii_strings.h"
#include "frontend/binding_value.h"
#include "frontend/hii_formatted_string.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_loop.h"
#include "frontend/popups/popup_style.h"
#include "frontend/role_handlers.h"
#include "frontend/theme.h"
#include "frontend/ui_passes.h"
#include "runtime/text.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "update/pages/flash_page.h"

namespace qx {
namespace {

using namespace Property;
using theme::Join;
using theme::Style;
namespace look = theme::look;
namespace node = internet_node;

// Every tree's own table ids are its node ids less this.
constexpr UiTableId kTableOffset = 2048;

constexpr UiTableId Own(UiNodeId id) {
  return static_cast<UiTableId>(id) - kTableOffset;
}

// The geometry, in the 1024 x 768 layout. Every part shares the band and its first rows.
constexpr int kBandY = 184;
constexpr int kBandHeight = 400;
constexpr int kContentX = popup_style::kFormX;
constexpr int kContentWidth = popup_style::kFormWidth;
constexpr int kContentRight = kContentX + kContentWidth;
constexpr int kTitleY = kBandY + theme::kMargin;
constexpr int kPromptY = kTitleY + theme::kTitleHeight + theme::kGap;
constexpr int kDividerY = kPromptY + theme::kRowHeight + theme::kGap;
constexpr int kContentY = kDividerY + theme::kMargin;
constexpr int kBigButtonHeight = 44;
constexpr int kButtonY = kBandY + kBandHeight - theme::kMargin - popup_style::kButtonHeight;
constexpr int kSecondButtonX = kContentRight - popup_style::kButtonWidth;
constexpr int kFirstButtonX = kSecondButtonX - 2 * theme::kGap - popup_style::kButtonWidth;
constexpr int kFieldLabelWidth = 220;
constexpr int kFieldX = kContentX + kFieldLabelWidth + theme::kGap;
constexpr int kFieldWidth = kContentRight - kFieldX;
constexpr int kFieldPitch = theme::kRowHeight + theme::kGap;
constexpr int kTwoLineHeight = 2 * theme::kRowHeight;
// An address's four octet boxes fill the field's width, with a "." between each two.
constexpr int kDotWidth = 20;
constexpr int kOctetWidth = (kFieldWidth - 3 * kDotWidth) / 4;
constexpr int kOctetPitch = kOctetWidth + kDotWidth;

// Ids of the rows that every part has beside its own, above the ids of its own rows.
struct SHARED_IDS {
  UiNodeId root, shade, band, title, prompt, divider;
};
constexpr UiNodeId kSharedIdOffset = 40;
constexpr SHARED_IDS SharedIds(UiNodeId root) {
  const UiNodeId first = root + kSharedIdOffset;
  return {root, first, first + 1, first + 2, first + 3, first + 4};
}

constexpr LAYOUT_TABLE_ROW Root(UiNodeId id, UI_ROLE role) {
  return {.widget = WIDGET_TYPE::AnimatedPageContainer,
          .own = Own(id),
          .node = id,
          .role = role,
          .reportsEvents = true};
}

constexpr LAYOUT_TABLE_ROW Image(UiNodeId root, UiNodeId id) {
  return ImageRow(Own(root), Own(id), id);
}

constexpr LAYOUT_TABLE_ROW Divider(UiNodeId root, UiNodeId id) {
  return {.widget = WIDGET_TYPE::DividerLine, .parent = Own(root), .own = Own(id), .node = id};
}

constexpr LAYOUT_TABLE_ROW Text(UiNodeId root, StringId text, UiNodeId id) {
  return LabelRow(Own(root), Own(id), id, UI_ROLE::InternetPageText, text);
}

constexpr LAYOUT_TABLE_ROW Button(UiNodeId root, ItemCallback activate, StringId text,
                                  UiNodeId id) {
  return ButtonRow(Own(root), Own(id), id, UI_ROLE::InternetPageButton, activate, text);
}

// An edit box whose role ties it to a field of the flow; its range or length comes from the role.
constexpr LAYOUT_TABLE_ROW EditBox(UiNodeId root, VALUE_KIND kind, VALUE_RECORD_KIND record,
                                   UI_ROLE role, UiNodeId id) {
  return {.valueKind = kind,
          .widget = WIDGET_TYPE::EditBox,
          .parent = Own(root),
          .own = Own(id),
          .node = id,
          .role = role,
          .record = record,
          .reportsEvents = true};
}

// The styles.
// The arrows move among the buttons and wrap at the ends.
constexpr auto kRootStyle = popup_style::kWrappingRoot;
constexpr auto kShadeStyle = popup_style::kShade;
constexpr auto kBandStyle = popup_style::BandAt(kBandY, kBandHeight);
constexpr auto kTitleStyle = popup_style::TitleAt(kContentX, kTitleY, kContentWidth);
constexpr auto kPromptStyle = popup_style::PromptAt(kContentX, kPromptY, kContentWidth);
constexpr auto kDividerStyle = Style(
    PROPERTY_RECORD{X, kContentX}, PROPERTY_RECORD{Y, kDividerY},
    PROPERTY_RECORD{Width, kContentWidth}, PROPERTY_RECORD{Height, 1},
    PROPERTY_RECORD{Background, theme::kDivider}, PROPERTY_RECORD{LineColor, theme::kDivider});

template <int kX, int kY, int kWidth, int kHeight>
constexpr auto kButtonStyle = Join(look::kControl,
                                   Style(PROPERTY_RECORD{X, kX}, PROPERTY_RECORD{Y, kY},
                                         PROPERTY_RECORD{Width, kWidth},
                                         PROPERTY_RECORD{Height, kHeight},
                                         PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                         PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                                         PROPERTY_RECORD{InputEnabled, true}));
constexpr auto kFirstButtonStyle = popup_style::ButtonAt(kFirstButtonX, kButtonY);
constexpr auto kSecondButtonStyle = popup_style::ButtonAt(kSecondButtonX, kButtonY);

template <int kY, int kHeight>
constexpr auto kTextStyle = popup_style::TextAt(kContentX, kY, kContentWidth, kHeight);
template <int kRow>
constexpr auto kFieldLabelStyle =
    Join(popup_style::TextAt(kContentX, kContentY + kRow * kFieldPitch, kFieldLabelWidth,
                             theme::kRowHeight),
         Style(PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
// An edit box's text alignment is vertical.
template <int kX, int kRow, int kWidth>
constexpr auto kBoxStyle = Join(
    look::kControl,
    Style(PROPERTY_RECORD{X, kX}, PROPERTY_RECORD{Y, kContentY + kRow* kFieldPitch},
          PROPERTY_RECORD{Width, kWidth}, PROPERTY_RECORD{Height, theme::kRowHeight},
          PROPERTY_RECORD{TextAlignment, Alignment::Centre}, PROPERTY_RECORD{InputEnabled, true}));
template <int kRow>
constexpr auto kFieldStyle = kBoxStyle<kFieldX, kRow, kFieldWidth>;
// An octet box commits when it is left, and the first digit typed replaces its number.
template <int kRow, int kOctet>
constexpr auto kOctetStyle = Join(kBoxStyle<kFieldX + kOctet * kOctetPitch, kRow, kOctetWidth>,
                                  Style(PROPERTY_RECORD{CommitOnLeave, true}));
template <int kRow, int kOctet>
constexpr auto kDotStyle = Join(popup_style::TextAt(kFieldX + kOctet * kOctetPitch + kOctetWidth,
                                                    kContentY + kRow * kFieldPitch, kDotWidth,
                                                    theme::kRowHeight),
                                Style(PROPERTY_RECORD{TextX, 0},
                                      PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                                      PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));

// A choice that a first press made keeps the accent frame until it is acted on. The title's
// alignment is given again, since a button lays its title out anew with the properties.
constexpr PROPERTY_RECORD kChosenLook[] = {{FrameColor, theme::kAccent},
                                           {HoverFrameColor, theme::kAccent},
                                           {TextAlignment, Alignment::Centre},
                                           {VerticalTextAlignment, Alignment::Centre}};
constexpr PROPERTY_RECORD kUnchosenLook[] = {{FrameColor, theme::kFrame},
                                             {HoverFrameColor, theme::kHoverFrame},
                                             {TextAlignment, Alignment::Centre},
                                             {VerticalTextAlignment, Alignment::Centre}};

// A part's table: the shared root, shade, band, title, prompt and divider, then its own rows.
constexpr size_t kSharedRowCount = 6;
struct PART_HEADER {
  SHARED_IDS ids;
  UI_ROLE role;
  StringId title;
  StringId prompt;
};

template <size_t kOwnCount>
constexpr auto PartRows(const PART_HEADER& part,
                        const std::array<LAYOUT_TABLE_ROW, kOwnCount>& own) {
  const SHARED_IDS& ids = part.ids;
  std::array<LAYOUT_TABLE_ROW, kSharedRowCount + kOwnCount> rows = {
      Root(ids.root, part.role),
      Image(ids.root, ids.shade),
      Image(ids.root, ids.band),
      Text(ids.root, part.title, ids.title),
      Text(ids.root, part.prompt, ids.prompt),
      Divider(ids.root, ids.divider)};
  std::ranges::copy(own, rows.begin() + kSharedRowCount);
  return rows;
}

template <size_t kOwnCount>
constexpr auto PartStyles(const SHARED_IDS& ids, const std::array<STYLE_RUN, kOwnCount>& own) {
  std::array<STYLE_RUN, kSharedRowCount + kOwnCount> styles = {{
      {ids.root, kRootStyle},
      {ids.shade, kShadeStyle},
      {ids.band, kBandStyle},
      {ids.title, kTitleStyle},
      {ids.prompt, kPromptStyle},
      {ids.divider, kDividerStyle},
  }};
  std::ranges::copy(own, styles.begin() + kSharedRowCount);
  return styles;
}

struct CHOICE_BUTTON {
  UiNodeId node;
  uint64_t choice;
};
constexpr CHOICE_BUTTON kMethodButtons[] = {
    {node::kMethodStorage, static_cast<uint64_t>(UPDATE_METHOD::Storage)},
    {node::kMethodInternet, static_cast<uint64_t>(UPDATE_METHOD::Internet)},
};
constexpr CHOICE_BUTTON kConnectionButtons[] = {
    {node::kDhcp, static_cast<uint64_t>(CONNECTION_TYPE::Dhcp)},
    {node::kPppoe, static_cast<uint64_t>(CONNECTION_TYPE::Pppoe)},
    {node::kFixedIp, static_cast<uint64_t>(CONNECTION_TYPE::FixedIp)},
};

void MarkChoice(UI_NODE* root, std::span<const CHOICE_BUTTON> buttons, uint64_t chosen) {
  for (const CHOICE_BUTTON& button : buttons) {
    UI_NODE* found = root ? FindUiNodeById(*root, button.node) : nullptr;
    if (!found || !found->widget) continue;
    CWidget& widget = *found->widget;
    widget.ApplyProperties(
        BuildPropertyList(button.choice == chosen ? kChosenLook : kUnchosenLook));
    // The title is laid out again, as a new value would lay it out.
    widget.SetValueData(WidgetValue(widget.GetValueData()));
    widget.UpdateVisualState();
  }
}

UI_NODE* UpdateMethodRoot();

void PressMethod(UPDATE_METHOD method) {
  PressUpdateMethod(method);
  MarkChoice(UpdateMethodRoot(), kMethodButtons,
             static_cast<uint64_t>(gInternetFlow.updateMethodChoice));
}

void PressConnection(CONNECTION_TYPE type) {
  PressConnectionType(type);
  MarkChoice(InternetPageRoot(NETWORK_SUB_PAGE::ConnectionType), kConnectionButtons,
             static_cast<uint64_t>(gInternetFlow.connectionChoice));
}

// The callbacks.
void UpdateMethodStorage(UI_NODE_BINDING&) {
  PressMethod(UPDATE_METHOD::Storage);
}
void UpdateMethodInternet(UI_NODE_BINDING&) {
  PressMethod(UPDATE_METHOD::Internet);
}
void OnMethodNext(UI_NODE_BINDING&) {
  UpdateMethodNext();
}
void SelectDhcpConnection(UI_NODE_BINDING&) {
  PressConnection(CONNECTION_TYPE::Dhcp);
}
void SelectPppoeConnection(UI_NODE_BINDING&) {
  PressConnection(CONNECTION_TYPE::Pppoe);
}
void SelectFixedIpConnection(UI_NODE_BINDING&) {
  PressConnection(CONNECTION_TYPE::FixedIp);
}
void OnConnectionNext(UI_NODE_BINDING&) {
  ConnectionTypeNext();
}
void OnConnect(UI_NODE_BINDING&) {
  ConnectWithSettings();
}
void OnBack(UI_NODE_BINDING&) {
  ConnectionSettingsBack();
}
void OnCancel(UI_NODE_BINDING&) {
  CancelInternetUpdate();
}
void OnStatusOk(UI_NODE_BINDING&) {
  CloseNetworkStatus();
}
void OnDownload(UI_NODE_BINDING&) {
  DownloadAndFlash();
}

// The update-method popup.
constexpr SHARED_IDS kMethod = SharedIds(node::kMethodRoot);
constexpr auto kMethodRows = PartRows<3>(
    {kMethod, UI_ROLE::UpdateMethodRoot, StringId::UpdateMethodTitle, StringId::UpdateMethodPrompt},
    {Button(kMethod.root, UpdateMethodStorage, StringId::UpdateViaStorage, node::kMethodStorage),
     Button(kMethod.root, UpdateMethodInternet, StringId::UpdateViaInternet, node::kMethodInternet),
     Button(kMethod.root, OnMethodNext, StringId::NetworkNext, node::kMethodNext)});
constexpr int kMethodWidth = (kContentWidth - 2 * theme::kGap) / 2;
constexpr int kMethodY = kContentY + theme::kMargin;
constexpr auto kMethodStyles = PartStyles<3>(
    kMethod,
    {{{node::kMethodStorage, kButtonStyle<kContentX, kMethodY, kMethodWidth, kBigButtonHeight>},
      {node::kMethodInternet,
       kButtonStyle<kContentRight - kMethodWidth, kMethodY, kMethodWidth, kBigButtonHeight>},
      {node::kMethodNext, kSecondButtonStyle}}});

// The connection type.
constexpr SHARED_IDS kConnection = SharedIds(node::kConnectionRoot);
constexpr auto kConnectionRows = PartRows<5>(
    {kConnection, UI_ROLE::NetworkPageRoot, StringId::NetworkConnectionTitle,
     StringId::ConnectionTypePrompt},
    {Button(kConnection.root, SelectDhcpConnection, StringId::ConnectionDhcp, node::kDhcp),
     Button(kConnection.root, SelectPppoeConnection, StringId::ConnectionPppoe, node::kPppoe),
     Button(kConnection.root, SelectFixedIpConnection, StringId::ConnectionFixedIp, node::kFixedIp),
     Button(kConnection.root, OnConnectionNext, StringId::NetworkNext, node::kConnectionNext),
     Button(kConnection.root, OnCancel, StringId::NetworkCancel, node::kConnectionCancel)});
constexpr int kTypeWidth = (kContentWidth - 4 * theme::kGap) / 3;
constexpr int kTypePitch = kTypeWidth + 2 * theme::kGap;
constexpr auto kConnectionStyles = PartStyles<5>(
    kConnection,
    {{{node::kDhcp, kButtonStyle<kContentX, kMethodY, kTypeWidth, kBigButtonHeight>},
      {node::kPppoe, kButtonStyle<kContentX + kTypePitch, kMethodY, kTypeWidth, kBigButtonHeight>},
      {node::kFixedIp,
       kButtonStyle<kContentX + 2 * kTypePitch, kMethodY, kTypeWidth, kBigButtonHeight>},
      {node::kConnectionNext, kFirstButtonStyle},
      {node::kConnectionCancel, kSecondButtonStyle}}});

// The PPPoE account.
constexpr SHARED_IDS kPppoePage = SharedIds(node::kPppoeRoot);
constexpr UiNodeId kAccountLabel = node::kAccount - 1;
constexpr UiNodeId kPasswordLabel = node::kPassword - 1;
constexpr auto kPppoeRows =
    PartRows<6>({kPppoePage, UI_ROLE::NetworkPageRoot, StringId::PppoeTitle, StringId::PppoePrompt},
                {Text(kPppoePage.root, StringId::PppoeAccount, kAccountLabel),
                 EditBox(kPppoePage.root, VALUE_KIND::Text, VALUE_RECORD_KIND::TextLength,
                         UI_ROLE::PppoeAccount, node::kAccount),
                 Text(kPppoePage.root, StringId::PppoePassword, kPasswordLabel),
                 EditBox(kPppoePage.root, VALUE_KIND::Password, VALUE_RECORD_KIND::TextLength,
                         UI_ROLE::PppoePassword, node::kPassword),
                 Button(kPppoePage.root, OnBack, StringId::NetworkBack, node::kPppoeBack),
                 Button(kPppoePage.root, OnConnect, StringId::NetworkOk, node::kPppoeOk)});
constexpr auto kPppoeStyles = PartStyles<6>(kPppoePage, {{{kAccountLabel, kFieldLabelStyle<0>},
                                                          {node::kAccount, kFieldStyle<0>},
                                                          {kPasswordLabel, kFieldLabelStyle<1>},
                                                          {node::kPassword, kFieldStyle<1>},
                                                          {node::kPppoeBack, kFirstButtonStyle},
                                                          {node::kPppoeOk, kSecondButtonStyle}}});

// The fixed addresses: for each a label and four octet boxes, with a "." label between each two.
constexpr SHARED_IDS kFixedPage = SharedIds(node::kFixedRoot);
constexpr size_t kDotsPerAddress = kAddressOctetCount - 1;
constexpr size_t kRowsPerAddress = 1 + kAddressOctetCount + kDotsPerAddress;
constexpr UiNodeId AddressLabel(size_t address) {
  return node::AddressOctet(address, 0) - 1;
}
constexpr UiNodeId AddressDot(size_t address, size_t octet) {
  return node::AddressOctet(address, octet) + 1;
}
constexpr UI_ROLE OctetRole(size_t address, size_t octet) {
  return static_cast<UI_ROLE>(static_cast<uint32_t>(UI_ROLE::FirstAddressOctet) +
                              kAddressOctetCount * address + octet);
}
static_assert(OctetRole(kFixedAddressCount - 1, kAddressOctetCount - 1) ==
              UI_ROLE::LastAddressOctet);
constexpr std::array<StringId, kFixedAddressCount> kAddressLabels = {
    StringId::FixedIpAddress, StringId::FixedIpSubnetMask, StringId::FixedIpGateway,
    StringId::FixedIpDnsServer};
// In page order, the way back and on last.
constexpr auto kFixedOwnRows = [] {
  std::array<LAYOUT_TABLE_ROW, kRowsPerAddress * kFixedAddressCount + 2> rows{};
  size_t row = 0;
  for (size_t address = 0; address < kFixedAddressCount; ++address) {
    rows[row++] = Text(kFixedPage.root, kAddressLabels[address], AddressLabel(address));
    for (size_t octet = 0; octet < kAddressOctetCount; ++octet) {
      if (octet != 0) {
        rows[row++] =
            Text(kFixedPage.root, StringId::AddressSeparator, AddressDot(address, octet - 1));
      }
      rows[row++] = EditBox(kFixedPage.root, VALUE_KIND::Signed16, VALUE_RECORD_KIND::FieldRange,
                            OctetRole(address, octet), node::AddressOctet(address, octet));
    }
  }
  rows[row++] = Button(kFixedPage.root, OnBack, StringId::NetworkBack, node::kFixedBack);
  rows[row] = Button(kFixedPage.root, OnConnect, StringId::NetworkOk, node::kFixedOk);
  return rows;
}();
constexpr auto kFixedRows = PartRows(
    {kFixedPage, UI_ROLE::NetworkPageRoot, StringId::FixedIpTitle, StringId::FixedIpPrompt},
    kFixedOwnRows);

template <int kRow>
constexpr auto AddressStyles() {
  constexpr size_t kAddress = kRow;
  return std::array<STYLE_RUN, kRowsPerAddress>{{
      {AddressLabel(kAddress), kFieldLabelStyle<kRow>},
      {node::AddressOctet(kAddress, 0), kOctetStyle<kRow, 0>},
      {AddressDot(kAddress, 0), kDotStyle<kRow, 0>},
      {node::AddressOctet(kAddress, 1), kOctetStyle<kRow, 1>},
      {AddressDot(kAddress, 1), kDotStyle<kRow, 1>},
      {node::AddressOctet(kAddress, 2), kOctetStyle<kRow, 2>},
      {AddressDot(kAddress, 2), kDotStyle<kRow, 2>},
      {node::AddressOctet(kAddress, 3), kOctetStyle<kRow, 3>},
  }};
}
constexpr auto kFixedOwnStyles = [] {
  std::array<STYLE_RUN, kRowsPerAddress * kFixedAddressCount + 2> styles{};
  const std::array<std::array<STYLE_RUN, kRowsPerAddress>, kFixedAddressCount> addresses = {
      AddressStyles<0>(), AddressStyles<1>(), AddressStyles<2>(), AddressStyles<3>()};
  auto next = styles.begin();
  for (const auto& address : addresses) next = std::ranges::copy(address, next).out;
  *next++ = {node::kFixedBack, kFirstButtonStyle};
  *next = {node::kFixedOk, kSecondButtonStyle};
  return styles;
}();
constexpr auto kFixedStyles = PartStyles(kFixedPage, kFixedOwnStyles);

// The latest-file notice.
constexpr SHARED_IDS kLatestPage = SharedIds(node::kLatestRoot);
constexpr UiNodeId kQuestion = node::kLatestName + 1;
constexpr auto kLatestRows = PartRows<5>(
    {kLatestPage, UI_ROLE::NetworkPageRoot, StringId::LatestFileNote, StringId::LatestFileLabel},
    {Text(kLatestPage.root, StringId::LatestFileName, node::kLatestName),
     Text(kLatestPage.root, StringId::DownloadQuestion, kQuestion),
     Text(kLatestPage.root, StringId::DownloadingWait, node::kDownloading),
     Button(kLatestPage.root, OnDownload, StringId::DownloadOk, node::kDownloadOk),
     Button(kLatestPage.root, OnCancel, StringId::NetworkCancel, node::kLatestCancel)});
constexpr int kQuestionY = kContentY + kFieldPitch;
constexpr int kDownloadingY = kQuestionY + kTwoLineHeight + theme::kGap;
constexpr auto kNameStyle = Join(kTextStyle<kContentY, theme::kRowHeight>,
                                 Style(PROPERTY_RECORD{TextColor, theme::kAccent}));
constexpr auto kDownloadingStyle = Join(kTextStyle<kDownloadingY, theme::kRowHeight>,
                                        Style(PROPERTY_RECORD{TextColor, theme::kAccent}));
constexpr auto kLatestStyles =
    PartStyles<5>(kLatestPage, {{{node::kLatestName, kNameStyle},
                                 {kQuestion, kTextStyle<kQuestionY, kTwoLineHeight>},
                                 {node::kDownloading, kDownloadingStyle},
                                 {node::kDownloadOk, kFirstButtonStyle},
                                 {node::kLatestCancel, kSecondButtonStyle}}});

// The status: its first line is the title, its second the text below.
constexpr UiNodeId kStatusShade = node::kStatusRoot + 10;
constexpr UiNodeId kStatusBand = node::kStatusRoot + 11;
constexpr LAYOUT_TABLE_ROW kStatusRows[] = {
    Root(node::kStatusRoot, UI_ROLE::NetworkPageRoot),
    Image(node::kStatusRoot, kStatusShade),
    Image(node::kStatusRoot, kStatusBand),
    Text(node::kStatusRoot, StringId::NetworkStatusFirst, node::kStatusFirst),
    Text(node::kStatusRoot, StringId::NetworkStatusSecond, node::kStatusSecond),
    Button(node::kStatusRoot, OnStatusOk, StringId::NetworkOk, node::kStatusOk),
};
constexpr STYLE_RUN kStatusStyles[] = {
    {node::kStatusRoot, kRootStyle},
    {kStatusShade, kShadeStyle},
    {kStatusBand, kBandStyle},
    {node::kStatusFirst, kTitleStyle},
    {node::kStatusSecond, kTextStyle<kPromptY, 3 * theme::kRowHeight>},
    {node::kStatusOk, kSecondButtonStyle},
};

struct PAGE_TABLE {
  std::span<const LAYOUT_TABLE_ROW> rows;
  StyleTable styles;
  UiNodeId focus;
};
constexpr std::array<PAGE_TABLE, 5> kNetworkTables = {{
    {kConnectionRows, kConnectionStyles, node::kDhcp},
    {kPppoeRows, kPppoeStyles, node::kAccount},
    {kFixedRows, kFixedStyles, node::kFirstAddress},
    {kLatestRows, kLatestStyles, node::kDownloadOk},
    {kStatusRows, kStatusStyles, node::kStatusOk},
}};

// What lives between the pages' openings.
struct INTERNET_PAGES {
  UiNodeBlock method;
  std::array<UiNodeBlock, kNetworkTables.size()> network;
  UI_NODE* shown = nullptr;
  // The page and focus that were current when the first of these trees came up.
  UI_NODE* behind = nullptr;
  UI_NODE_BINDING* behindFocus = nullptr;
};
INTERNET_PAGES gPages;

UiNodeBlock& NetworkTree(NETWORK_SUB_PAGE page) {
  return gPages.network[static_cast<size_t>(page)];
}

// Takes the tree that is on the screen away, and shows this one as the current page.
void ShowTree(UI_NODE& root, UiNodeId focus) {
  if (gPages.shown && gPages.shown != &root) DetachUiNodeWidgets(*gPages.shown);
  if (!gPages.shown) {
    gPages.behind = gCurrentPage;
    gPages.behindFocus = gFocusBinding;
  }
  gPages.shown = &root;
  UI_NODE* focused = FindUiNodeById(root, focus);
  gCurrentPage = &root;
  gFocusBinding = focused ? focused->Binding() : nullptr;
  ShowUiPage(&root, gFocusBinding);
}

void HideTrees() {
  if (!gPages.shown) return;
  DetachUiNodeWidgets(*gPages.shown);
  gPages.shown = nullptr;
  gCurrentPage = gPages.behind;
  gFocusBinding = gPages.behindFocus;
  if (gCurrentPage) ShowUiPage(gCurrentPage, gFocusBinding);
}

// A text row shows its string anew.
void Refresh(UI_NODE& root, UiNodeId id) {
  if (UI_NODE* found = FindUiNodeById(root, id)) RaiseDirtyLevel(*found, UI_DIRTY_LEVEL::Value);
  if (root.widget) ApplyUiNodeDirtyLevel(root);
}

void PutText(StringId id, const std::u16string& text) {
  PutStringAllLanguages(gOwnHiiHandle, IdOf(id), text.empty() ? u" " : text);
}

// The boxes' ties to the flow's fields.
std::array<char16_t, kLoginTextLimit + 1>& LoginField(UI_ROLE role) {
  return role == UI_ROLE::PppoePassword ? gInternetFlow.password : gInternetFlow.account;
}

struct OCTET {
  FIXED_ADDRESS address;
  size_t octet;
};
OCTET OctetOf(UI_ROLE role) {
  const size_t index =
      static_cast<uint32_t>(role) - static_cast<uint32_t>(UI_ROLE::FirstAddressOctet);
  return {static_cast<FIXED_ADDRESS>(index / kAddressOctetCount), index % kAddressOctetCount};
}

uint8_t& OctetField(UI_ROLE role) {
  const OCTET octet = OctetOf(role);
  return gInternetFlow.fixedAddresses[static_cast<size_t>(octet.address)].Addr[octet.octet];
}

std::optional<WidgetValue> ReadLogin(UI_NODE_BINDING& binding) {
  return WidgetValue(std::u16string(LoginField(binding.role).data()));
}

ValueRecord LoginLength(UI_NODE& /*node*/) {
  return TextLimits{0, static_cast<uint16_t>(kLoginTextLimit)};
}

// Each character that the password box is about to add; it stands as typed and goes no further,
// so that no hot key sees it.
constexpr KEY_ACTION kPasswordKeys[] = {
    KEY_ACTION::Plus,  KEY_ACTION::Minus,   KEY_ACTION::Backspace, KEY_ACTION::Letter,
    KEY_ACTION::Digit, KEY_ACTION::LetterK, KEY_ACTION::LetterM,   KEY_ACTION::Space};
bool IsPasswordKeyEvent(WIDGET_EVENT event) {
  return std::ranges::any_of(kPasswordKeys,
                             [event](KEY_ACTION key) { return EventOfKey(key) == event; });
}

bool OnLoginEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Activate) {
    if (value.IsText()) SetLoginField(LoginField(binding.role), value.Text());
    return true;
  }
  return event == WIDGET_EVENT::Editing ||
         (binding.role == UI_ROLE::PppoePassword && IsPasswordKeyEvent(event));
}

std::optional<WidgetValue> ReadOctet(UI_NODE_BINDING& binding) {
  return WidgetValue(uint16_t{OctetField(binding.role)});
}

ValueRecord OctetRange(UI_NODE& node) {
  const OCTET octet = OctetOf(node.Role());
  return NumberRange{.minimum = 0,
                     .maximum = LargestAddressOctet(octet.address, octet.octet),
                     .step = 1,
                     .format = NumberFormat::SignedDecimal};
}

// The box has checked the number against its range.
bool OnOctetEvent(UI_NODE_BINDING& binding, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Editing) return true;
  if (event != WIDGET_EVENT::Activate) return false;
  if (value.IsNumber()) OctetField(binding.role) = static_cast<uint8_t>(value.Number());
  return true;
}

// Every edit box of the part on the screen commits what is typed into it.
void CommitShownBoxes() {
  if (!gPages.shown) return;
  ForEachUiNode(*gPages.shown, [](UI_NODE& node) {
    if (node.widgetType == WIDGET_TYPE::EditBox && node.widget) {
      static_cast<CEditBox*>(node.widget)->Commit();
    }
  });
}

// Esc answers as the part's way back does.
constexpr RoleEventHandler OnMethodRootEvent = CloseOnCancel<HideTrees>;

// Storage: the flash page comes back on its drive list.
void CloseUpdateMethodPopup() {
  HideTrees();
  ShowFlashPage(flash_page::kDriveList);
}

bool OnNetworkRootEvent(UI_NODE_BINDING&, WIDGET_EVENT event, WidgetValue&) {
  if (event != WIDGET_EVENT::Cancel) return false;
  if (gPages.shown == InternetPageRoot(NETWORK_SUB_PAGE::Status)) {
    CloseNetworkStatus();
  } else if (gPages.shown == InternetPageRoot(NETWORK_SUB_PAGE::Pppoe) ||
             gPages.shown == InternetPageRoot(NETWORK_SUB_PAGE::FixedIp)) {
    ConnectionSettingsBack();
  } else {
    CancelInternetUpdate();
  }
  return true;
}

constexpr ROLE_HANDLERS kInternetRoles[] = {
    {UI_ROLE::UpdateMethodRoot, UI_ROLE::UpdateMethodRoot, nullptr, nullptr, OnMethodRootEvent},
    {UI_ROLE::NetworkPageRoot, UI_ROLE::NetworkPageRoot, nullptr, nullptr, OnNetworkRootEvent},
    {UI_ROLE::PppoeAccount, UI_ROLE::PppoePassword, ReadLogin, LoginLength, OnLoginEvent},
    {UI_ROLE::FirstAddressOctet, UI_ROLE::LastAddressOctet, ReadOctet, OctetRange, OnOctetEvent},
};

// A tree that comes back is made anew from its table, since its widgets left with it.
void RebuildTree(UiNodeBlock& tree, const PAGE_TABLE& table) {
  RebuildPopupTree(tree, table.rows, table.styles);
}

void BuildNetworkStatusPage() {
  for (size_t page = 0; page < kNetworkTables.size(); ++page) {
    UiNodeBlock& tree = gPages.network[page];
    if (tree && gPages.shown == &tree.Root()) HideTrees();
    RebuildTree(tree, kNetworkTables[page]);
  }
}

// The view that the flow draws through.
void ViewShowNetworkPage(NETWORK_SUB_PAGE page) {
  UiNodeBlock& tree = NetworkTree(page);
  if (!tree) return;
  const PAGE_TABLE& table = kNetworkTables[static_cast<size_t>(page)];
  if (gPages.shown != &tree.Root()) {
    if (gPages.shown) DetachUiNodeWidgets(*gPages.shown);
    RebuildTree(tree, table);
  }
  ShowTree(tree.Root(), table.focus);
  if (page == NETWORK_SUB_PAGE::LatestFile) {
    if (UI_NODE* label = FindUiNodeById(tree.Root(), node::kDownloading)) {
      if (label->element) label->element->SetVisible(false);
    }
  }
}

void ViewSetStatusLines(StringId first, StringId second) {
  SetUpdatePageText(StringId::NetworkStatusFirst, node::kStatusFirst, first);
  SetUpdatePageText(StringId::NetworkStatusSecond, node::kStatusSecond, second);
}

void ViewSetLatestFileName(const std::u16string& name) {
  PutText(StringId::LatestFileName, name);
  if (UI_NODE* root = InternetPageRoot(NETWORK_SUB_PAGE::LatestFile)) {
    Refresh(*root, node::kLatestName);
  }
}

void ViewShowDownloading() {
  UI_NODE* root = InternetPageRoot(NETWORK_SUB_PAGE::LatestFile);
  UI_NODE* label = root ? FindUiNodeById(*root, node::kDownloading) : nullptr;
  if (!label || !label->element) return;
  label->element->SetVisible(true);
  gModalSingleTurn = true;
  CDesktop::GetInstance().RunModal();
  gModalSingleTurn = false;
}

bool ViewAskYesNo(StringId title, const std::u16string& text) {
  uint8_t answer = kMessageBoxRefused;
  ShowMessageBoxText(IdOf(title), text.c_str(), static_cast<uint8_t>(MESSAGE_BOX_KIND::YesNo),
                     &answer);
  return answer == kMessageBoxAccepted;
}

void ViewTell(StringId title, const std::u16string& text) {
  ShowMessageBoxText(IdOf(title), text.c_str(), static_cast<uint8_t>(MESSAGE_BOX_KIND::Ok),
                     nullptr);
}

constexpr INTERNET_VIEW kPagesView = {
    .buildNetworkPage = BuildNetworkStatusPage,
    .showNetworkPage = ViewShowNetworkPage,
    .closeNetworkPage = HideTrees,
    .closeUpdateMethodPopup = CloseUpdateMethodPopup,
    .setStatusLines = ViewSetStatusLines,
    .setLatestFileName = ViewSetLatestFileName,
    .showDownloading = ViewShowDownloading,
    .askYesNo = ViewAskYesNo,
    .tell = ViewTell,
    .commitSettings = CommitShownBoxes,
};

UI_NODE* UpdateMethodRoot() {
  return gPages.method ? &gPages.method.Root() : nullptr;
}

void BuildUpdateMethodPage() {
  if (gPages.method && gPages.shown == &gPages.method.Root()) HideTrees();
  RebuildPopupTree(gPages.method, kMethodRows, kMethodStyles);
}

}  // namespace

void OpenUpdateMethodPopup() {
  BuildUpdateMethodPage();
  gInternetFlow.updateMethodChoice = UPDATE_METHOD::None;
  ShowTree(gPages.method.Root(), node::kMethodStorage);
}

void RunInternetUpdate() {
  ChooseUpdateServer();
}

void SetUpdatePageText(StringId target, UiNodeId id, StringId source) {
  // A line without text would fold the label's row away.
  const std::u16string text = OwnText(source);
  (void)HiiSetFormattedString(gOwnHiiHandle, IdOf(target), u"%s", text.empty() ? u" " : text);
  for (UiNodeBlock& tree : gPages.network) {
    UI_NODE* found = tree ? FindUiNodeById(tree.Root(), id) : nullptr;
    if (!found) continue;
    // Made anew, so that the label is laid out for its new text.
    MarkUiNodesDirty(*found);
    RaiseDirtyLevel(*found, UI_DIRTY_LEVEL::Rebuild);
    if (found->widget) ApplyUiNodeDirtyLevel(*found);
    return;
  }
}

UI_NODE* InternetPageRoot(NETWORK_SUB_PAGE page) {
  UiNodeBlock& tree = NetworkTree(page);
  return tree ? &tree.Root() : nullptr;
}

void RegisterInternetPages() {
  RegisterRoleHandlers(kInternetRoles);
  SetInternetView(&kPagesView);
}

}  // namespace qx
