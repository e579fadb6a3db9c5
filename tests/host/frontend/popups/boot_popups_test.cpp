// The boot popups: the device classes of boot options, the "Boot Order" tiles, the "BBS Menu"
// and the setup "Boot Menu" booting what was chosen, and how each popup looks.
#include "core/boot/boot_menu.h"
#include "core/boot/boot_option.h"
#include "frontend/bound_events.h"
#include "frontend/popups/bbs_menu_popup.h"
#include "frontend/popups/boot_menu_list.h"
#include "frontend/popups/boot_option_class.h"
#include "frontend/popups/boot_order_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/popups/boot_popup_fixture.h"
#include "toolkit/widgets/controls/list_box.h"
#include "toolkit/widgets/controls/push_button.h"

namespace qx {
namespace {

// Boot options are planted as variables, enumerated, built into a popup and then driven by clicks
// and keys; the checks read the widget tree, the shown page, BootOrder and the fixture's list of
// started loaders. The order matters: records and BootOrder come before EnumerateBootOptions, and
// that before the popup is built or opened. The loader that the fixture installs notes BootCurrent
// and returns EFI_LOAD_ERROR, so a boot comes back to the page and the test can go on. Two plain
// tests ahead of these check the device classes and the mapping of rows to items without a screen.
constexpr UiNodeId kBootOrderList = 65542;
constexpr UiNodeId kBbsMenuList = 19;
constexpr UiNodeId kBootMenuList = 40976;

using Numbers = std::vector<uint16_t>;

// The cases pin that later nodes do not count: a CD-ROM node alone gives CdRom, but the same node
// behind a file node gives HardDisk. HardDisk is also the answer for whatever has no class of its
// own, such as legacy network or a path with only its end node.
TEST(BootOptionClass, TheFirstNodeGivesTheClass) {
  // The node's body is the 16-bit device type, low byte first, then 16 bits of status flags and a
  // short description string. The cast keeps the low byte only, which is enough for the types used
  // here.
  const auto bbs = [](uint16_t type) {
    const Bytes node{static_cast<uint8_t>(type), 0, 0, 0, 'L', 0};
    return DevicePath().AppendNode(BBS_DEVICE_PATH, BBS_BBS_DP, node);
  };
  const DevicePath cdRom = DevicePath().AppendNode(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Bytes(24));
  const struct {
    const char* name;
    DevicePath path;
    BOOT_OPTION_CLASS expected;
  } kCases[] = {
      {"legacy floppy", bbs(1), BOOT_OPTION_CLASS::Floppy},
      {"legacy hard disk", bbs(2), BOOT_OPTION_CLASS::HardDisk},
      {"legacy CD-ROM", bbs(3), BOOT_OPTION_CLASS::CdRom},
      {"legacy USB", bbs(5), BOOT_OPTION_CLASS::Usb},
      {"legacy network", bbs(6), BOOT_OPTION_CLASS::HardDisk},
      {"media CD-ROM first", cdRom, BOOT_OPTION_CLASS::CdRom},
      {"media CD-ROM behind a file",
       AppendDevicePath(BuildFileDevicePath(nullptr, u"\\a.efi"), cdRom),
       BOOT_OPTION_CLASS::HardDisk},
      {"a file", BuildFileDevicePath(nullptr, u"\\a.efi"), BOOT_OPTION_CLASS::HardDisk},
      {"the end node alone", DevicePath(), BOOT_OPTION_CLASS::HardDisk},
  };
  for (const auto& c : kCases) EXPECT_EQ(ClassifyDevicePath(c.path), c.expected) << c.name;
}

TEST(BootMenuRows, ARowStepsOverTheSkippedItems) {
  BootMenuSkipMap skipped{};
  skipped[0] = skipped[2] = skipped[3] = 1;
  const struct {
    size_t row;
    size_t item;
  } kCases[] = {{0, 1}, {1, 4}, {2, 5}};
  // Items 0, 2 and 3 are skipped, so the visible ones are 1, 4, 5 and on. Row 0 is item 1, row 1
  // jumps over two items to 4, and row 2 is 5.
  for (const auto& c : kCases) EXPECT_EQ(BootMenuItemOfRow(skipped, c.row), c.item) << c.row;
  // With nothing skipped, row and item are the same number.
  EXPECT_EQ(BootMenuItemOfRow(BootMenuSkipMap{}, 7), 7u);
}

// Adds a fixed set of options and helpers for the popups' node trees to the fixture that starts
// the driver and shows a page.
class BootPopupsTest : public BootPopupTest {
 protected:
  // Options 1 and 2 are disks, 3 a CD-ROM and 4 a legacy USB device; 7 is in BootOrder only.
  static void PlantOptions(const Numbers& order) {
    PlantOption(1, u"First disk", FilePath());
    PlantOption(2, u"Second disk", FilePath());
    PlantOption(3, u"Optical drive", CdRomPath());
    PlantOption(4, u"USB stick", BbsPath(5));
    // The order is written as given, apart from the records: a test may name an option that has no
    // record, or leave out one that was planted.
    WriteOptionOrder(kBootOrderVariable, order);
  }

  // A null root counts as a node not found, and the id goes into the failure message. Popups are
  // looked up again after they are built, since the root comes from the popup itself.
  static UI_NODE& Node(UI_NODE* root, UiNodeId id) {
    UI_NODE* node = root ? FindUiNodeById(*root, id) : nullptr;
    EXPECT_NE(node, nullptr) << id;
    return *node;
  }

  // Direct children only, in sibling order. The tests compare this with the order of tiles or
  // buttons, so it must not be sorted or filtered.
  static std::vector<UI_NODE*> Children(UI_NODE& parent) {
    std::vector<UI_NODE*> children;
    for (UI_NODE* child = parent.firstChild; child; child = child->next) children.push_back(child);
    return children;
  }

  // Keeps a picture for a person to look at; nothing here compares it, so a changed look does not
  // fail the test.
  static void Keep(const char* name) {
    std::printf("The popup: %s\n", fake::SaveScreen(name).c_str());
  }
};

TEST_F(BootPopupsTest, EachTileCarriesItsOwnOptionNumberAndIcon) {
  PlantOptions({3, 7, 1, 4});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  // The record that BootOrder names may be gone, as after deleting the option in setup.
  WriteOptionOrder(kBootOrderVariable, {3, 7, 1, 4});
  // The tiles are made from BootOrder as it stands now, so the order with option 7 has to be
  // written back before this.
  BuildBootOrderPopup();
  ShowBootOrderPopup();
  Settle();
  Keep("frontend_boot_order_popup");

  const std::vector<UI_NODE*> tiles = Children(Node(BootOrderPopupRoot(), kBootOrderList));
  ASSERT_EQ(tiles.size(), 4u);
  // The node id tells the kind of tile, not the option: 65543 appears for the disk and also for
  // option 7, which has no record and shows an empty name. Only the option number tells two such
  // tiles apart.
  const struct {
    uint16_t number;
    UiNodeId node;
    std::u16string name;
  } kExpected[] = {
      {3, 65546, u"Optical drive"}, {7, 65543, u""}, {1, 65543, u"First disk"}, {4, 65544, u""}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->Binding()->ItemAs<BOOT_ORDER_ITEM_DATA>()->optionNumber,
              kExpected[i].number);
    EXPECT_EQ(tiles[i]->id, kExpected[i].node);
    // A legacy option goes by its first device, of which there is none here.
    if (kExpected[i].number != 4) {
      EXPECT_EQ(static_cast<CPushButton*>(tiles[i]->widget)->GetValueData().Text(),
                kExpected[i].name);
    }
    // Fatal, because the next line reads the element.
    ASSERT_NE(tiles[i]->element, nullptr);
    // The element carries the option number too, in the low 16 bits of its id.
    EXPECT_EQ(static_cast<uint16_t>(tiles[i]->element->GetId()), kExpected[i].number);
  }

  // Dragging the first tile below the second swaps them.
  const Point first = CentreOf(tiles[0]->element);
  const Point second = CentreOf(tiles[1]->element);
  // The drop lies a quarter of the tiles' distance past the second centre. With centres 40 apart
  // that is 10 below it, so the dragged tile has clearly passed its neighbour.
  Drag(first, {second.x, second.y + (second.y - first.y) / 4});
  Settle();
  ASSERT_TRUE(gBootOrderPopupOrder);
  EXPECT_EQ(*gBootOrderPopupOrder, (Numbers{7, 3, 1, 4}));

  // What the stack reports after a drag is kept for UI command 15; a report that is not the
  // tiles' own numbers is not.
  UI_NODE& list = Node(BootOrderPopupRoot(), kBootOrderList);
  // The list's event is raised by hand here, with the value that it would report after a drag.
  WidgetValue reordered{TileOrder{1, 3, 7, 4}};
  HandleBoundWidgetEvent(list.Binding(), WIDGET_EVENT::Activate, reordered);
  // This report has the right length, but 1 comes twice and 3 is missing. Taking it would lose
  // option 3 from the order, so {1, 3, 7, 4} must stay.
  WidgetValue bogus{TileOrder{1, 1, 7, 4}};
  HandleBoundWidgetEvent(list.Binding(), WIDGET_EVENT::Activate, bogus);
  ASSERT_TRUE(gBootOrderPopupOrder);
  EXPECT_EQ(*gBootOrderPopupOrder, (Numbers{1, 3, 7, 4}));

  // Closing asks whether to save, with the command that stores the order: the real options in
  // their new order, and the one without a record behind them.
  Press(KEY_ACTION::Escape);
  EXPECT_EQ(gShownPage, MessageBoxRoot());
  Settle();
  Keep("frontend_boot_order_close");
  Press(KEY_ACTION::Enter);
  // The popup held {1, 3, 7, 4}. Option 7 has no record, so it moves behind 4 and {1, 3, 4, 7} is
  // stored.
  EXPECT_EQ(ReadOptionOrder(kBootOrderVariable), (OptionOrder{1, 3, 4, 7}));
  // Saving has already taken the edited order, so a second take finds nothing.
  EXPECT_FALSE(TakeEditedBootOrder()) << "the order was handed over once";
}

TEST_F(BootPopupsTest, WithoutBootOrderTheListIsEmpty) {
  PlantOptions({1, 2, 3, 4});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  BuildBootOrderPopup();
  EXPECT_EQ(Children(Node(BootOrderPopupRoot(), kBootOrderList)).size(), 4u);
  DeleteVariable(kBootOrderVariable);
  // The popup was already built with four tiles. A rebuild without BootOrder must empty the list
  // as well as report the error, or stale tiles would stay on the screen.
  EXPECT_EQ(BuildBootOrderItems(), EFI_NOT_FOUND);
  EXPECT_TRUE(Children(Node(BootOrderPopupRoot(), kBootOrderList)).empty());
}

TEST_F(BootPopupsTest, ABbsMenuButtonBootsItsItemAndSetupComesBack) {
  PlantOptions({1, 2, 3});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  BuildBbsMenuPopup();
  ShowBbsMenuPopup();
  Settle();
  Keep("frontend_bbs_menu_popup");

  const std::vector<UI_NODE*> buttons = Children(Node(BbsMenuPopupRoot(), kBbsMenuList));
  // Option 4 has a record but is not in BootOrder, so it gets no button.
  ASSERT_EQ(buttons.size(), 3u);
  Click(buttons[1]->element);
  // The fixture's loader takes the number from BootCurrent, so this also shows that BootCurrent
  // was set before the loader started.
  EXPECT_EQ(gBooted, (Numbers{2}));
  EXPECT_EQ(gShownPage, gCurrentPage) << "the page again, when the loader returns";
}

TEST_F(BootPopupsTest, ALongBbsMenuScrollsTheFocusedButtonIntoView) {
  constexpr uint16_t kOptions = 14;
  constexpr int kScrollTime = 600;
  Numbers numbers;
  for (uint16_t number = 1; number <= kOptions; ++number) {
    // Numbers become letters: 1 is "Disk A" and 14 is "Disk N".
    PlantOption(number, u"Disk " + std::u16string(1, u'A' + number - 1), FilePath());
    numbers.push_back(number);
  }
  WriteOptionOrder(kBootOrderVariable, numbers);
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  BuildBbsMenuPopup();
  ShowBbsMenuPopup();
  Settle();
  // The focus starts on the first button, so thirteen presses reach the fourteenth.
  for (uint16_t i = 1; i < kOptions; ++i) Press(KEY_ACTION::Down);
  // The bounds are right only once the scrolling has come to rest.
  Wait(kScrollTime);
  Keep("frontend_bbs_menu_scrolled");
  UI_NODE& list = Node(BbsMenuPopupRoot(), kBbsMenuList);
  const std::vector<UI_NODE*> buttons = Children(list);
  ASSERT_EQ(buttons.size(), kOptions);
  // The whole button has to lie within the list, not just a part of it.
  EXPECT_TRUE(list.element->GetBounds().Contains(buttons.back()->element->GetBounds()));
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(gBooted, (Numbers{kOptions}));
}

TEST_F(BootPopupsTest, TheBootMenuListsTheEnabledItemsAndBootsTheChosenRow) {
  // Options 1 and 3 are planted without LOAD_OPTION_ACTIVE. The names count from zero like the
  // items, so option 4 is "Item 3".
  for (const uint16_t number : {1, 2, 3, 4}) {
    PlantOption(number, u"Item " + std::u16string(1, u'0' + number - 1), FilePath(),
                number % 2 == 1 ? 0 : LOAD_OPTION_ACTIVE);
  }
  WriteOptionOrder(kBootOrderVariable, {1, 2, 3, 4});
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);

  OpenBootMenu();
  Settle();
  Keep("frontend_boot_menu_list");
  auto* list = static_cast<CListBox*>(Node(BootMenuPopupRoot(), kBootMenuList).widget);
  ASSERT_NE(list, nullptr);
  // Items 0 and 2 are disabled, which leaves item 1 in row 0 and item 3 in row 1.
  ASSERT_EQ(list->GetRowCount(), 2);
  Click(list->GetRow(1)->GetElement());
  EXPECT_EQ(gBooted, (Numbers{4})) << "the second row is item 3";
  EXPECT_EQ(gShownPage, gCurrentPage);

  // By keys: the list takes the focus, and Enter boots the highlighted row.
  gBooted.clear();
  OpenBootMenu();
  Settle();
  // The highlight starts on the first row, so one Down reaches the row that was clicked above.
  Press(KEY_ACTION::Down);
  Press(KEY_ACTION::Enter);
  EXPECT_EQ(gBooted, (Numbers{4}));

  // Esc closes the menu, and a choice made before does not count again.
  gBooted.clear();
  OpenBootMenu();
  Settle();
  Press(KEY_ACTION::Escape);
  EXPECT_EQ(gShownPage, gCurrentPage);
  EXPECT_TRUE(gBooted.empty());
}

TEST_F(BootPopupsTest, WithoutItemsTheBootMenuSaysSo) {
  DeleteVariable(kBootOrderVariable);
  ASSERT_EQ(EnumerateBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(CountBootMenuItems(), 0);
  // OpenBootMenu does not return until the box is answered, so the answer has to be in place
  // before the call. The picture is taken on the first idle turn only, while Enter is queued on
  // each one.
  fake::Keyboard().whenIdle = [] {
    static bool kept = false;
    if (!kept) std::printf("The box: %s\n", fake::SaveScreen("frontend_boot_menu_none").c_str());
    kept = true;
    QueueKey(KEY_ACTION::Enter);
  };
  OpenBootMenu();
  // Without this, later waits would go on receiving Enter keys.
  fake::Keyboard().whenIdle = nullptr;
  EXPECT_EQ(BootMenuPopupRoot(), nullptr);
  EXPECT_TRUE(gBooted.empty());
}

}  // namespace
}  // namespace qx
