// The start page: the panel order that "FPLayoutOrder" gives, what dragging the buttons stores,
// and how the page looks.
#include "frontend/pages/start_page.h"

#include "frontend/bound_events.h"
#include "frontend/popups/bbs_menu_popup.h"
#include "frontend/popups/boot_order_popup.h"
#include "runtime/text.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/popups/boot_popup_fixture.h"
#include "tests/host/support/storage.h"

namespace qx {
namespace {

// The node ids of the page are its layout rows above this base.
constexpr UiNodeId kFirstNode = 256;
constexpr UiNodeId kPanelNode = kFirstNode + 2;
constexpr uint32_t kLayoutOrderAttributes = 7;

using Order = std::vector<uint16_t>;

Bytes BytesOfOrder(const Order& order) {
  return Bytes(reinterpret_cast<const uint8_t*>(order.data()),
               reinterpret_cast<const uint8_t*>(order.data() + order.size()));
}

TEST(StartPanelOrder, OnlyAnOrderNamingEachButtonOnceIsUsed) {
  const Order defaults{5, 6, 7, 8, 9};
  ASSERT_EQ(Order(StartPanelRows().begin(), StartPanelRows().end()), defaults);
  const struct {
    const char* name;
    std::optional<Bytes> stored;
    Order shown;
  } kCases[] = {
      {"absent", std::nullopt, defaults},
      {"reversed", BytesOfOrder({9, 8, 7, 6, 5}), {9, 8, 7, 6, 5}},
      {"rotated", BytesOfOrder({7, 8, 9, 5, 6}), {7, 8, 9, 5, 6}},
      {"shorter than the panel", BytesOfOrder({9, 8, 7, 6}), defaults},
      {"longer than the panel", BytesOfOrder({9, 8, 7, 6, 5, 5}), defaults},
      {"a row twice", BytesOfOrder({9, 9, 7, 6, 5}), defaults},
      {"a row beyond the table", BytesOfOrder({9, 8, 7, 6, 10}), defaults},
      {"a row outside the panel", BytesOfOrder({9, 8, 7, 6, 2}), defaults},
      {"an odd size", Bytes{9, 0, 8, 0, 7, 0, 6, 0, 5}, defaults},
      {"empty", Bytes{}, defaults},
  };
  for (const auto& c : kCases) {
    const std::optional<ByteView> stored =
        c.stored ? std::optional<ByteView>(*c.stored) : std::nullopt;
    EXPECT_EQ(ResolvePanelOrder(stored, StartPanelRows()), c.shown) << c.name;
  }
}

class StartPageTest : public BootPopupTest {
 protected:
  static Order PanelRows() {
    Order rows;
    const UI_NODE* panel = FindUiNodeById(*StartPageRoot(), kPanelNode);
    for (const UI_NODE* child = panel->firstChild; child; child = child->next) {
      rows.push_back(static_cast<uint16_t>(child->id - kFirstNode));
    }
    return rows;
  }

  static Bytes StoredOrder() {
    uint32_t attributes = 0;
    const Result<Bytes> stored = ReadVariableAllocated(kLayoutOrderVariable, &attributes);
    EXPECT_TRUE(!stored || attributes == kLayoutOrderAttributes);
    return stored ? *stored : Bytes();
  }

  // What the panel reports when a drag ends.
  static void ReportPanelOrder(const Order& order) {
    UI_NODE* panel = FindUiNodeById(*StartPageRoot(), kPanelNode);
    WidgetValue value{TileOrder(order)};
    HandleBoundWidgetEvent(panel->Binding(), WIDGET_EVENT::Activate, value);
  }
};

TEST_F(StartPageTest, TheStoredOrderIsShownAndADragIsSavedWithTheSettings) {
  BuildStartPage();
  EXPECT_EQ(PanelRows(), (Order{5, 6, 7, 8, 9})) << "the first boot";
  SaveLayoutOrder();
  EXPECT_EQ(StoredOrder(), BytesOfOrder({5, 6, 7, 8, 9}));

  BuildStartPage();
  EXPECT_EQ(PanelRows(), (Order{5, 6, 7, 8, 9}));
  ReportPanelOrder({9, 8, 7, 6, 5});
  ReportPanelOrder({5, 5, 7, 8, 9});  // No drag gives this; it changes nothing.
  SaveLayoutOrder();
  EXPECT_EQ(StoredOrder(), BytesOfOrder({9, 8, 7, 6, 5}));
  SaveLayoutOrder();
  EXPECT_EQ(StoredOrder(), BytesOfOrder({9, 8, 7, 6, 5})) << "a second save has nothing new";

  BuildStartPage();
  EXPECT_EQ(PanelRows(), (Order{9, 8, 7, 6, 5}));

  // The operating system may write anything; setup shows and saves the default instead.
  WriteVariable(kLayoutOrderVariable, kStoredRuntimeVariable, BytesOfOrder({9, 9, 9, 9, 9}));
  BuildStartPage();
  EXPECT_EQ(PanelRows(), (Order{5, 6, 7, 8, 9}));
  SaveLayoutOrder();
  EXPECT_EQ(StoredOrder(), BytesOfOrder({5, 6, 7, 8, 9}));
}

TEST_F(StartPageTest, TheButtonsFollowTheOrderOnScreen) {
  WriteVariable(kLayoutOrderVariable, kStoredRuntimeVariable, BytesOfOrder({9, 8, 7, 6, 5}));
  BuildStartPage();
  ShowStartPage(true);
  Settle();
  std::printf("The start page: %s\n", fake::SaveScreen("frontend_start_page").c_str());
  const UI_NODE* panel = FindUiNodeById(*StartPageRoot(), kPanelNode);
  int previousX = -1;
  for (const UI_NODE* child = panel->firstChild; child; child = child->next) {
    ASSERT_NE(child->element, nullptr);
    const int x = CentreOf(child->element).x;
    EXPECT_GT(x, previousX) << "node " << child->id;
    previousX = x;
  }

  // The panel's popup buttons open their popups over the page, which stays the current one.
  BuildBootOrderPopup();
  BuildBbsMenuPopup();
  const struct {
    UiNodeId button;
    UI_NODE* popup;
    const char* screen;
  } kPopups[] = {
      {kFirstNode + 8, BootOrderPopupRoot(), "frontend_start_page_boot_order"},
      {kFirstNode + 9, BbsMenuPopupRoot(), "frontend_start_page_bbs_menu"},
  };
  for (const auto& c : kPopups) {
    ShowStartPage(true);
    Settle();
    UI_NODE* button = FindUiNodeById(*StartPageRoot(), c.button);
    Click(button->element);
    Settle();
    std::printf("The popup: %s\n", fake::SaveScreen(c.screen).c_str());
    EXPECT_EQ(gShownPage, c.popup) << c.screen;
    EXPECT_EQ(gCurrentPage, StartPageRoot()) << c.screen;
    // As a boot from the popup returns: the page comes back with the button that opened it.
    ShowUiPage(gCurrentPage, gFocusBinding);
    Settle();
    EXPECT_TRUE(button->widget->IsFocused()) << c.screen;
  }
}

TEST_F(StartPageTest, AShellThatCannotBeStartedLeavesThePageAsItWas) {
  BuildStartPage();
  ShowStartPage(true);
  Settle();
  UI_NODE* shell = FindUiNodeById(*StartPageRoot(), kFirstNode + 7);
  ASSERT_NE(shell, nullptr);
  Click(shell->element);
  EXPECT_TRUE(gBooted.empty());
  EXPECT_EQ(gShownPage, StartPageRoot());
  EXPECT_EQ(gCurrentPage, StartPageRoot());

  // Setup entered again in the same boot builds the page anew over the shown one.
  BuildStartPage();
  ShowStartPage(true);
  Settle();
  EXPECT_NE(FindUiNodeById(*StartPageRoot(), kPanelNode)->firstChild->element, nullptr);
}

TEST_F(StartPageTest, WithoutTheBuiltInShellTheButtonStartsShellEfiFromADrive) {
  fake::AddUsbDrive();
  static std::vector<std::u16string> started;
  started.clear();
  fake::gImageLoader = [](const DevicePath& path, ByteView) -> Result<fake::ImageEntry> {
    const auto file = path.FindNode(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP);
    if (!file) return Failure{EFI_NOT_FOUND};
    started.push_back(TextFromBytes(file->Data()));
    return fake::ImageEntry([](EFI_HANDLE) { return EFI_SUCCESS; });
  };
  BuildStartPage();
  ShowStartPage(true);
  Settle();
  Click(FindUiNodeById(*StartPageRoot(), kFirstNode + 7)->element);
  EXPECT_EQ(started, std::vector<std::u16string>{u"shell.efi"});
  EXPECT_EQ(gShownPage, StartPageRoot());
}

}  // namespace
}  // namespace qx
