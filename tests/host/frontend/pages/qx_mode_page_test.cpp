// The QX Mode page: the boot tiles' merge into "BootOrder" and the life of the dragged order, the
// tuning steps and what the panel shows, the memory-profile states, and the page on a small
// simulated mainboard and on none.
#include "frontend/pages/qx_mode_page.h"

#include "core/boot/boot_option.h"
#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/board_texts.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/qx_boot_tiles.h"
#include "frontend/pages/qx_memory_profile.h"
#include "frontend/pages/qx_monitor.h"
#include "frontend/pages/qx_tuning.h"
#include "frontend/popups/date_time_popup.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/screen.h"
#include "runtime/bytes.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/hii.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/imaging/image_manager.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_control.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/fade_image_button.h"
#include "toolkit/widgets/controls/label.h"
#include "toolkit/widgets/controls/layered_image.h"
#include "toolkit/widgets/controls/push_button.h"

namespace qx {
namespace {

using fake::BoardBench;

// These two are boot option numbers, not attribute bits. SetUp gives them to the options that must
// get no tile, and the expected orders use them as entries.
constexpr uint16_t kHidden = 2;
constexpr uint16_t kDisabled = 3;

// The description ends in one digit made from the number, so 4 gives "Option 4". Numbers above 9
// would run past the digits: 10 would give a colon.
BOOT_OPTION Option(uint16_t number, uint32_t attributes) {
  BOOT_OPTION option;
  option.number = number;
  option.attributes = attributes;
  option.description = u"Option " + std::u16string(1, static_cast<char16_t>(u'0' + number));
  return option;
}

// Options 1, 4 and 5 are shown; 2 is hidden, 3 disabled (the cache holds the marker for it).
class BootTiles : public ::testing::Test {
 protected:
  // The order of steps matters. gUnusedBootNumber needs its value before SetOrder writes it as an
  // entry, and the cache needs its size before SetOrder indexes it. The last call drops a dragged
  // order that an earlier test may have left.
  void SetUp() override {
    gBootOptions = {Option(1, LOAD_OPTION_ACTIVE),
                    Option(kHidden, LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN), Option(kDisabled, 0),
                    Option(4, LOAD_OPTION_ACTIVE), Option(5, LOAD_OPTION_ACTIVE)};
    gUnusedBootNumber = 0x00FF;
    // Sized so that the slot at kBootOrder exists. The slots before it stay empty.
    gVariableCache.assign(variable_index::kBootOrder + 1, {});
    // The third entry is where option 3 would stand. The marker 0x00FF matches no option in
    // gBootOptions, so it must neither get a tile nor move.
    SetOrder({1, kHidden, gUnusedBootNumber, 4, 5});
    ForgetEditedBootOrder();
  }
  // The options, the cache and the dragged order are globals that outlive the fixture, so they are
  // emptied here for the tests that follow.
  void TearDown() override {
    ForgetEditedBootOrder();
    gBootOptions.clear();
    gVariableCache.clear();
  }
  // Stores the numbers as the raw bytes of a 16-bit array, the form in which Order reads them
  // back. It replaces the whole entry, so the new order may have another length.
  static void SetOrder(const std::vector<uint16_t>& order) {
    gVariableCache[variable_index::kBootOrder] = CopyOf(BytesOfElements(order));
  }
  static std::vector<uint16_t> Order() {
    return ElementsFrom<uint16_t>(gVariableCache[variable_index::kBootOrder]);
  }
};

// A place counts as a tile's when its number is among the tiles, and those places are refilled
// from left to right. In {2, 1, 4, 3, 5} with tiles {5, 4, 1}, places 1, 2 and 4 take 5, 4 and 1,
// which gives {2, 5, 4, 3, 1}. In {1, 4, 5} with {4, 9, 1, 4}, the 9 and the second 4 drop out, so
// 4 and 1 fill the first two places and 5 stays.
TEST(BootTileMerge, TilesTakeTheirOwnPlacesAndTheRestStays) {
  struct Case {
    std::vector<uint16_t> order;
    std::vector<uint16_t> tiles;
    std::vector<uint16_t> merged;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {4, 1}, {4, 2, 3, 1}},           // Hidden 2 and disabled 3 stay put.
      {{2, 1, 4, 3, 5}, {5, 4, 1}, {2, 5, 4, 3, 1}},  // Places of tiles are refilled in order.
      {{1, 4}, {1, 4}, {1, 4}},                       // Nothing dragged, nothing changes.
      {{1, 4, 5}, {4, 9, 1, 4}, {4, 1, 5}},           // Unknown and repeated numbers are left out.
      {{1, 1, 4}, {4, 1}, {4, 1, 1}},                 // A repeated entry keeps its second place.
      {{}, {1}, {}},
  };
  for (const Case& c : cases) {
    // The printed order tells which row of the table failed.
    EXPECT_EQ(MergeTileOrder(c.order, c.tiles), c.merged) << ::testing::PrintToString(c.order);
  }
}

// From the order {1, 2, 0x00FF, 4, 5} the hidden option and the marker drop out. The numbers and
// the built tiles are checked apart, because a tile carries its option number in its own binding
// item.
TEST_F(BootTiles, OnlyShownOptionsGetATileWithTheirOwnNumber) {
  EXPECT_EQ(BootTileNumbers(Order()), (std::vector<uint16_t>{1, 4, 5}));

  UI_NODE list;
  // The tiles hang on a node that lives on the stack, so FreeBootPriorityItems has to run before
  // the test ends. It must also unlink them, which the null firstChild shows.
  BuildBootPriorityItems(list);
  std::vector<uint16_t> numbers;
  for (UI_NODE* tile = list.firstChild; tile; tile = tile->next) {
    numbers.push_back(tile->Binding()->ItemAs<QX_BOOT_TILE>()->optionNumber);
  }
  EXPECT_EQ(numbers, (std::vector<uint16_t>{1, 4, 5}));
  FreeBootPriorityItems(list);
  EXPECT_EQ(list.firstChild, nullptr);
}

// The tiles 4, 1 and 5 go to places 0, 3 and 4 of {1, 2, 0x00FF, 4, 5}, which gives {4, 2, 0x00FF,
// 1, 5}. The write uses up the dragged order, so a second write has nothing to merge.
TEST_F(BootTiles, TheDraggedOrderReachesTheCacheOnceAndIsThenDropped) {
  KeepDraggedBootOrder(std::vector<uint16_t>{4, 1, 5});
  ASSERT_TRUE(EditedBootOrder());
  WriteBootOrderFromPanel();
  EXPECT_EQ(Order(), (std::vector<uint16_t>{4, kHidden, gUnusedBootNumber, 1, 5}));
  EXPECT_FALSE(EditedBootOrder());

  // Changed on the advanced page afterwards: a later save keeps that order.
  SetOrder({5, kHidden, gUnusedBootNumber, 1, 4});
  WriteBootOrderFromPanel();
  EXPECT_EQ(Order(), (std::vector<uint16_t>{5, kHidden, gUnusedBootNumber, 1, 4}));
}

// Both hooks must have the same effect. Since the write after each one leaves the cache as SetUp
// filled it, the second pass starts from the same order as the first.
TEST_F(BootTiles, DiscardingOrLoadingDefaultsDropsTheDraggedOrder) {
  for (const auto* hook : {&HOOK_CHANGES_DISCARDED, &HOOK_DEFAULTS_APPLIED}) {
    KeepDraggedBootOrder(std::vector<uint16_t>{5, 4, 1});
    DispatchHook(*hook);
    EXPECT_FALSE(EditedBootOrder());
    WriteBootOrderFromPanel();
    EXPECT_EQ(Order(), (std::vector<uint16_t>{1, kHidden, gUnusedBootNumber, 4, 5}));
  }
}

// The order is kept while the cache holds five entries, and then the cache shrinks to two. Merging
// {4, 1} into {1, 4} would give {4, 1}, so the unchanged {1, 4} shows that the write was skipped.
// The kept order is dropped all the same, and cannot come back at a later save.
TEST_F(BootTiles, AnOrderOfAnotherSizeIsNotWritten) {
  KeepDraggedBootOrder(std::vector<uint16_t>{4, 1});
  SetOrder({1, 4});
  WriteBootOrderFromPanel();
  EXPECT_EQ(Order(), (std::vector<uint16_t>{1, 4}));
  EXPECT_FALSE(EditedBootOrder());
}

// Without limits the arrows go round 0, 1 and 2, and choice 3 can be left but is not reached. The
// restricted limit lowers the top to 1, so next from 1 wraps to 0. With skipZero the round starts
// at 1, so next from 2 gives 1 and previous from 1 gives 2. With both limits only 1 is left,
// whatever the start.
TEST(QxTuning, NextAndPreviousFollowTheMonitorsLimits) {
  struct Case {
    QX_TUNING_LIMITS limits;
    std::vector<uint8_t> next;      // From 0, 1, 2, 3.
    std::vector<uint8_t> previous;  // From 0, 1, 2, 3.
  };
  const Case cases[] = {
      {{4, false, false}, {1, 2, 0, 0}, {2, 0, 1, 2}},
      {{4, false, true}, {1, 2, 1, 1}, {2, 2, 1, 2}},
      {{4, true, false}, {1, 0, 0, 0}, {1, 0, 1, 1}},
      {{4, true, true}, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (uint8_t choice = 0; choice < 4; ++choice) {
      // The start choice is the index into both expected lists: next[2] is where the next arrow
      // leads from choice 2.
      EXPECT_EQ(NextTuningChoice(choice, c.limits), c.next[choice])
          << int{choice} << " restricted " << c.limits.restricted << " skip " << c.limits.skipZero;
      EXPECT_EQ(PreviousTuningChoice(choice, c.limits), c.previous[choice])
          << int{choice} << " restricted " << c.limits.restricted << " skip " << c.limits.skipZero;
    }
  }
}

// "Disabled" stands last, so its index depends on the state: 0 when alone, 1 beside one profile, 2
// beside both. State 7 has no profiles of its own and is treated like state 0.
TEST(QxMemoryProfile, EachSupportStateOffersItsOptionsWithDisabledLast) {
  struct Case {
    uint8_t state;
    std::vector<StringId> options;
    uint8_t noSelection;  // The index shown without a selection, and after a reset.
  };
  const Case cases[] = {
      {0, {StringId::QxProfileDisabled}, 0},
      {1, {StringId::QxProfile1, StringId::QxProfileDisabled}, 1},
      {2, {StringId::QxProfile2, StringId::QxProfileDisabled}, 1},
      {3, {StringId::QxProfile1, StringId::QxProfile2, StringId::QxProfileDisabled}, 2},
      {7, {StringId::QxProfileDisabled}, 0},
  };
  for (const Case& c : cases) {
    const auto options = MemoryProfileOptions(c.state);
    EXPECT_EQ(std::vector<StringId>(options.begin(), options.end()), c.options) << int{c.state};
    // 0xFF stands for no selection and must lead to "Disabled", not be used as an index.
    EXPECT_EQ(ShownMemoryProfileIndex(c.state, 0xFF, false), c.noSelection) << int{c.state};
    // Selection 0 would be a real profile in states 1 to 3, but the reset flag overrides it and
    // "Disabled" is shown.
    EXPECT_EQ(ShownMemoryProfileIndex(c.state, 0, true), c.noSelection) << int{c.state};
  }
  // A selection that the state offers is shown as it is: in state 3, index 1 is the second
  // profile.
  EXPECT_EQ(ShownMemoryProfileIndex(3, 1, false), 1);
  EXPECT_EQ(ShownMemoryProfileIndex(0, 0, false), 0);
}

// The page on the desktop.
class QxModePageTest : public FrontEndTest {
 protected:
  // The strings must be there before Enter, because the page's texts are read back through this
  // handle in Shown.
  void SetUp() override { gOwnHiiHandle = fake::AddDriverStrings(); }
  // The protocol pointers are globals. Left set, they would reach the next test, and the one
  // without the board's services expects to find none.
  void TearDown() override {
    ForgetQxModePage();
    gMemoryProfile = nullptr;
    gBoardSetup = nullptr;
  }
  // Takes the board as it is at the call, so a test installs services and sets variables and
  // readings first. The board's data and the system information panel are prepared before the page
  // is entered, and Settle lets the desktop finish before anything is checked.
  void Enter() {
    BoardDataInit();
    BuildSystemInfoPanel();
    EnterQxModePage(0);
    Settle();
  }
  // Both pointers are dereferenced unchecked: the page has to be built, and the id has to be in
  // its tree.
  static UI_NODE& Node(UiNodeId id) { return *FindUiNodeById(*QxModePageRoot(), id); }
  // Reads the string from the HII database, not from the screen. Where the drawn text matters, the
  // tests ask the label itself with GetText.
  static std::u16string Shown(StringId id) { return HiiText(gOwnHiiHandle, IdOf(id)); }

  BoardBench bench_;
};

TEST_F(QxModePageTest, ShowsTheBoardsReadingsInTheirColours) {
  bench_.InstallAll();
  // Set before Enter, because the tuning panel takes the stored mode when the page is entered.
  bench_.Variable<SETUP_DATA>().ocMode = OcMode::PowerSaving;
  // Readings are in millivolts and the text in volts, so 1631 becomes "1.631 V", here with the
  // warning colour's escape in front.
  BoardBench::readings[Sensor::CoreVoltage] = 1631;
  BoardBench::readings[Sensor::ProcessorFan] = 1500;
  // A fan at 0 RPM is shown as a grey "N/A", not as "0 RPM", and its icon must not turn.
  BoardBench::readings[Sensor::ChassisFan1] = 0;
  BoardBench::readings[Sensor::ChassisFan2] = 700;
  Enter();

  EXPECT_EQ(Shown(StringId::QxCoreVoltageValue), std::u16string(kWarningEscape) + u"1.631 V");
  EXPECT_EQ(Shown(StringId::QxChassisFan1Value),
            std::u16string(kGreyEscape) + std::u16string(kNotAvailable));
  EXPECT_EQ(Shown(StringId::QxCpuFanValue), u"1500 RPM");
  EXPECT_EQ(Shown(StringId::QxSpeedLine), u"Speed: 3600 MHz");

  // The stopped fan stands still; the others turn.
  std::vector<bool> turning;
  // The rows are the processor fan and the two chassis fans. With readings of 1500, 0 and 700 only
  // the middle icon stands still.
  for (UI_NODE* row = Node(qx_page::kFanList).firstChild; row; row = row->next) {
    const UI_NODE* icon = FindUiNodeById(*row, qx_page::kFanIcon);
    turning.push_back(static_cast<CAnimatedImage*>(icon->widget)->IsRunning());
  }
  EXPECT_EQ(turning, (std::vector<bool>{true, false, true}));

  // The tuning panel shows the stored mode, and follows the arrows.
  EXPECT_EQ(Shown(StringId(Node(qx_page::kTuningName).Binding()->item->text)), u"Power Saving");
  Click(Node(qx_page::kTuningNext).element);
  Settle();
  EXPECT_EQ(QxTuningChoice(), 1);
  EXPECT_EQ(Shown(StringId(Node(qx_page::kTuningName).Binding()->item->text)), u"Normal");
  EXPECT_EQ(Node(qx_page::kTuningName).style->Get(Property::TextColor), TuningLook(1).color);
  Click(Node(qx_page::kTuningPicture).element);  // The picture steps on too.
  Settle();
  EXPECT_EQ(QxTuningChoice(), 2);
  // Asks the label itself, so a new string id in the binding that never reached the widget would
  // be noticed.
  EXPECT_EQ(static_cast<CLabel*>(Node(qx_page::kTuningName).widget)->GetText(), u"TELV Optimal");
  EXPECT_EQ(Node(qx_page::kTuningPicture).style->Get(Property::Image), TuningLook(2).picture);
  Click(Node(qx_page::kTuningPrevious).element);
  Settle();
  // The clicks went to 1, to 2 and back to 1, so the choice that has to reach the "Setup" variable
  // is Normal, not the Power Saving it held at the start.
  StoreQxModeChoices();
  EXPECT_EQ(bench_.Variable<SETUP_DATA>().ocMode, OcMode::Normal);
  fake::SaveScreen("qx_mode_page");
}

// The cast is unchecked: the id must name an animated image in a page that is already built.
CAnimatedImage& Strip(UiNodeId id) {
  return *static_cast<CAnimatedImage*>(FindUiNodeById(*QxModePageRoot(), id)->widget);
}

// The bar's animator steps both strips, 28 pictures a round, and only while the page is in front.
TEST_F(QxModePageTest, TheHeaderAnimatesWhileThePageIsInFront) {
  // The popup roles are registered because the test later opens the date and time popup and closes
  // it with Esc.
  bench_.InstallAll();
  RegisterPopupRoles();
  Enter();
  CAnimatedImage& bar = Strip(qx_page::kBarGlow);
  CAnimatedImage& header = Strip(qx_page::kHeaderGlow);
  ASSERT_TRUE(bar.IsRunning());
  ASSERT_TRUE(header.IsRunning());
  // The picture is the strip's first one plus the frame number modulo 28. Frame 27 gives 2385 + 27
  // = 2412, frame 28 starts again at 2385, and frame 69 (56 + 13) gives 2398 for the bar and 2428
  // for the header.
  const struct {
    uint64_t frame;
    uint16_t bar;
    uint16_t header;
  } kFrames[] = {{0, 2385, 2415},  {1, 2386, 2416},  {27, 2412, 2442},
                 {28, 2385, 2415}, {29, 2386, 2416}, {56 + 13, 2398, 2428}};
  for (const auto& frame : kFrames) {
    // Called directly with a frame number, so the pictures can be checked without waiting for the
    // animator.
    QxHeaderFrameCallback(frame.frame);
    EXPECT_EQ(static_cast<uint16_t>(bar.CurrentImage()), frame.bar) << frame.frame;
    EXPECT_EQ(static_cast<uint16_t>(header.CurrentImage()), frame.header) << frame.frame;
  }
  EXPECT_EQ(bar.GetAngle(), 0) << "the strips do not turn";
  Wait(200);  // Three cycles of 62 ms.
  EXPECT_NE(bar.CurrentImage(), PictureId::QxBarGlow);
  // The strips have different picture ids, so each is measured from its own first picture. Equal
  // distances mean that they run in step.
  EXPECT_EQ(
      static_cast<uint16_t>(header.CurrentImage()) - static_cast<uint16_t>(PictureId::QxHeaderGlow),
      static_cast<uint16_t>(bar.CurrentImage()) - static_cast<uint16_t>(PictureId::QxBarGlow));
  fake::SaveScreen("qx_mode_header");

  // A popup in the page's place stops both at their first pictures, and back in front the page's
  // next tick starts them again.
  Click(Node(qx_page::kClock).element);
  Settle();
  ASSERT_EQ(gShownPage, &gDateTimePopup.Root());
  // Longer than one 62 ms cycle, so a strip that was still being stepped would have moved on from
  // its first picture.
  Wait(100);
  EXPECT_FALSE(bar.IsRunning());
  EXPECT_FALSE(header.IsRunning());
  EXPECT_EQ(bar.CurrentImage(), PictureId::QxBarGlow);
  EXPECT_EQ(header.CurrentImage(), PictureId::QxHeaderGlow);
  Press(KEY_ACTION::Escape);
  Settle();
  ASSERT_EQ(gShownPage, QxModePageRoot());
  Wait(1100);
  EXPECT_TRUE(bar.IsRunning());
  EXPECT_TRUE(header.IsRunning());

  // Nothing is waited for after this call: leaving for the advanced page has to stop the strips
  // and reset their pictures before it returns.
  EnterAdvancedPage();
  EXPECT_FALSE(bar.IsRunning());
  EXPECT_FALSE(header.IsRunning());
  EXPECT_EQ(header.CurrentImage(), PictureId::QxHeaderGlow);
}

// Each stored mode shows its own name, picture and gauge at once, and a step cross-fades both
// pictures from the old ones, the new picture coming in from the side of the step.
TEST_F(QxModePageTest, TheTuningPanelShowsBothPicturesOfTheCurrentChoice) {
  bench_.InstallAll();
  // The front layer holds the current picture, and the back layer the old one during a fade. The
  // node is looked up at each call because the page is forgotten and built again in the loop
  // below.
  const auto front = [](UiNodeId id) {
    return static_cast<CFadeImageButton*>(Node(id).widget)->FrontLayer();
  };
  const auto back = [](UiNodeId id) {
    return static_cast<CFadeImageButton*>(Node(id).widget)->BackLayer();
  };
  for (const OcMode mode :
       {OcMode::PowerSaving, OcMode::Normal, OcMode::Optimal, OcMode::Customized}) {
    // The mode is written before the page is entered, and the page is forgotten at the end of the
    // pass. Each mode is thus the first one its page shows, with no old picture to fade from, and
    // the back layer must draw nothing.
    bench_.Variable<SETUP_DATA>().ocMode = mode;
    Enter();
    const QX_TUNING_LOOK look = TuningLook(static_cast<uint8_t>(mode));
    EXPECT_EQ(Shown(StringId(Node(qx_page::kTuningName).Binding()->item->text)), Shown(look.name));
    EXPECT_EQ(front(qx_page::kTuningGauge)->GetImage(), GetImage(look.gauge).Get())
        << static_cast<int>(mode);
    EXPECT_EQ(front(qx_page::kTuningPicture)->GetImage(), GetImage(look.picture).Get())
        << static_cast<int>(mode);
    EXPECT_FALSE(back(qx_page::kTuningPicture)->DrawsImage());
    ForgetQxModePage();
  }

  bench_.Variable<SETUP_DATA>().ocMode = OcMode::Normal;
  Enter();
  Click(Node(qx_page::kTuningNext).element);
  // Short enough to catch the fade halfway. The checks below need the old picture's alpha strictly
  // between 0 and 255, while the new picture is already opaque.
  Wait(100);
  const QX_TUNING_LOOK from = TuningLook(1);
  const QX_TUNING_LOOK to = TuningLook(2);
  for (const UiNodeId id : {qx_page::kTuningGauge, qx_page::kTuningPicture}) {
    EXPECT_TRUE(static_cast<CFadeImageButton*>(Node(id).widget)->IsRunning()) << id;
    EXPECT_TRUE(back(id)->DrawsImage()) << id;
    EXPECT_GT(back(id)->GetAlpha(), 0) << id;
    EXPECT_LT(back(id)->GetAlpha(), 255) << id;
    EXPECT_EQ(front(id)->GetAlpha(), 255) << id;
  }
  EXPECT_EQ(back(qx_page::kTuningGauge)->GetImage(), GetImage(from.gauge).Get());
  EXPECT_EQ(back(qx_page::kTuningPicture)->GetImage(), GetImage(from.picture).Get());
  // The picture changes at once at the start of the step. Only its position and the old picture's
  // alpha follow over time.
  EXPECT_EQ(front(qx_page::kTuningPicture)->GetImage(), GetImage(to.picture).Get());
  EXPECT_GT(front(qx_page::kTuningPicture)->GetX(), 0) << "from the right";
  EXPECT_EQ(front(qx_page::kTuningGauge)->GetX(), 0) << "the gauge stays";
  fake::SaveScreen("qx_mode_tuning_fade");
  // By 500 ms after the click the fade has to be over: the old pictures are no longer drawn and
  // the new ones stand at their own place.
  Wait(400);
  for (const UiNodeId id : {qx_page::kTuningGauge, qx_page::kTuningPicture}) {
    EXPECT_FALSE(static_cast<CFadeImageButton*>(Node(id).widget)->IsRunning()) << id;
    EXPECT_FALSE(back(id)->DrawsImage()) << id;
    EXPECT_EQ(front(id)->GetX(), 0) << id;
    EXPECT_EQ(front(id)->GetY(), 0) << id;
  }
  EXPECT_EQ(front(qx_page::kTuningGauge)->GetImage(), GetImage(to.gauge).Get());

  // The step back from 2 to 1 mirrors the first one, so the picture starts at a negative X.
  Click(Node(qx_page::kTuningPrevious).element);
  Wait(100);
  EXPECT_LT(front(qx_page::kTuningPicture)->GetX(), 0) << "from the left";
}

TEST_F(QxModePageTest, TheLanguageListOpensBelowItsButtonWithinTheScreen) {
  // The language button opens its list through this page service. It is a global, so the test
  // clears it again at the end.
  gPageServices.openLanguagePopup = [] { OpenLanguagePopup(); };
  Enter();
  const CViewElement& button = *Node(qx_page::kLanguage).element;
  Pointer(CentreOf(&button));  // Its hint shows while the pointer rests on the button.
  Settle();
  const CViewElement& hint = *CRootController::GetInstance().GetTooltip()->GetElement();
  EXPECT_TRUE(hint.IsVisible());

  Click(&button);
  Settle();
  ASSERT_TRUE(IsLanguagePopupOpen());
  const CViewElement& list = *gShownPage->element;
  // The list starts three pixels below the button's lower edge.
  EXPECT_EQ(list.GetAbsoluteY(), button.GetAbsoluteY() + button.GetHeight() + 3);
  // The button stands near the right edge, and the list is wider: it stays on the screen.
  ASSERT_GT(button.GetAbsoluteX() + list.GetWidth(), gScreenWidth);
  // Placed at the button's left edge, the list would run past the screen, so it has to be moved
  // left until its right edge fits. That also puts its left edge before the button's.
  EXPECT_LE(list.GetAbsoluteX() + list.GetWidth(), gScreenWidth);
  EXPECT_LT(list.GetAbsoluteX(), button.GetAbsoluteX());
  EXPECT_FALSE(hint.IsVisible()) << "the hint would cover the list";
  fake::SaveScreen("qx_mode_language_list");
  CancelLanguagePopup();
  gPageServices.openLanguagePopup = nullptr;
}

// The same button works both ways, so the second click has to bring back exactly the bounds the
// page started with.
TEST_F(QxModePageTest, SwitchAllGivesTheBootListTheColumnAndTakesItBack) {
  bench_.InstallAll();
  Enter();
  CViewElement* tuning = Node(qx_page::kTuningPanel).element;
  CViewElement* boot = Node(qx_page::kBootPanel).element;
  // Copied as values before the first click, because the elements themselves are moved and resized
  // by it.
  const Rect tuningBefore = tuning->GetBounds();
  const Rect bootBefore = boot->GetBounds();
  const Rect listBefore = Node(qx_page::kBootList).element->GetBounds();

  Click(Node(qx_page::kSwitchAll).element);
  Settle();
  EXPECT_FALSE(tuning->IsVisible());
  // Y is measured within the parent, so 0 means that the boot panel has taken the top of the
  // column.
  EXPECT_EQ(boot->GetY(), 0);
  EXPECT_GT(boot->GetHeight(), bootBefore.Height());

  Click(Node(qx_page::kSwitchAll).element);
  Settle();
  EXPECT_TRUE(tuning->IsVisible());
  EXPECT_EQ(tuning->GetBounds(), tuningBefore);
  EXPECT_EQ(boot->GetBounds(), bootBefore);
  EXPECT_EQ(Node(qx_page::kBootList).element->GetBounds(), listBefore);
}

// Every part of the tuning panel stands inside it, clear of the others but the mode's picture,
// which stands in its gauge, and the three words under the picture show their texts.
TEST_F(QxModePageTest, TheTuningPanelsPartsStandApartWithinIt) {
  bench_.InstallAll();
  Enter();
  const struct {
    UiNodeId node;
    const char16_t* text;
  } kWords[] = {{qx_page::kTuningQuiet, u"Quiet"},
                {qx_page::kTuningPerformance, u"Performance"},
                {qx_page::kTuningEnergySaving, u"Energy Saving"}};
  for (const auto& word : kWords) {
    const UI_NODE& node = Node(word.node);
    ASSERT_NE(node.element, nullptr);
    EXPECT_TRUE(node.element->IsVisible());
    EXPECT_EQ(static_cast<CLabel*>(node.widget)->GetText(), word.text);
  }
  const UI_NODE& panel = Node(qx_page::kTuningPanel);
  std::vector<const UI_NODE*> parts;
  for (const UI_NODE* part = panel.firstChild; part; part = part->next) parts.push_back(part);
  // Keeps the test from passing on a panel that was built empty or with only a few parts, where
  // the loops below would have little to compare.
  ASSERT_GE(parts.size(), 10u);
  // True only with the gauge first and the picture second. The callers ask both ways round, so the
  // order of the children in the tree does not matter.
  const auto inGauge = [](const UI_NODE* a, const UI_NODE* b) {
    return a->id == qx_page::kTuningGauge && b->id == qx_page::kTuningPicture;
  };
  // The inner loop starts behind the outer one, so each pair is compared once and no part with
  // itself.
  for (size_t i = 0; i < parts.size(); ++i) {
    const Rect bounds = parts[i]->element->GetBounds();
    EXPECT_TRUE(panel.element->GetBounds().Contains(bounds)) << parts[i]->id;
    for (size_t j = i + 1; j < parts.size(); ++j) {
      const Rect other = parts[j]->element->GetBounds();
      if (inGauge(parts[i], parts[j]) || inGauge(parts[j], parts[i])) {
        // Whichever of the two is the gauge is taken as the outer rectangle and must contain the
        // picture. The overlap check is then skipped, because this pair is meant to overlap.
        EXPECT_TRUE((inGauge(parts[i], parts[j]) ? bounds : other)
                        .Contains(inGauge(parts[i], parts[j]) ? other : bounds));
        continue;
      }
      EXPECT_FALSE(bounds.Intersects(other)) << parts[i]->id << " and " << parts[j]->id;
    }
  }
  fake::SaveScreen("qx_mode_tuning_words");
}

// The FAQ box shows while the pointer rests on its button and after a click, over the page's
// corner, and a new entry of the page starts with it hidden.
TEST_F(QxModePageTest, TheFaqBoxFollowsItsButton) {
  // No board services are installed here, as the box needs none of them.
  Enter();
  const CViewElement& button = *Node(qx_page::kFaq).element;
  const CViewElement& box = *Node(qx_page::kFaqBox).element;
  EXPECT_EQ(static_cast<CLabel*>(Node(qx_page::kFaqText).widget)->GetText(),
            u"Search for more answers in the FAQ page.");
  EXPECT_FALSE(box.IsVisible());
  EXPECT_TRUE(Rect::At({}, {gScreenWidth, gScreenHeight}).Contains(button.GetBounds()));

  Pointer(CentreOf(&button));
  Settle();
  EXPECT_TRUE(box.IsVisible());
  EXPECT_TRUE(Rect::At({}, {gScreenWidth, gScreenHeight}).Contains(box.GetBounds()));
  // The box lies over the page, but has to leave the bottom bar free.
  EXPECT_FALSE(box.GetBounds().Intersects(Node(qx_page::kBottomBar).element->GetBounds()));
  // Its sign and text stand apart within it, and it stays off the fan panel beside it.
  const Rect sign = Node(qx_page::kFaqPicture).element->GetBounds();
  const Rect text = Node(qx_page::kFaqText).element->GetBounds();
  EXPECT_TRUE(box.GetBounds().Contains(sign));
  EXPECT_TRUE(box.GetBounds().Contains(text));
  EXPECT_FALSE(sign.Intersects(text));
  EXPECT_FALSE(box.GetBounds().Intersects(Node(qx_page::kFans).element->GetBounds()));
  // The sign is drawn by the lower layer of a layered image, so that layer is asked for its
  // picture.
  EXPECT_EQ(
      static_cast<CLayeredImage*>(Node(qx_page::kFaqPicture).widget)->LowerLayer()->GetImage(),
      GetImage(PictureId::FaqSign).Get());
  fake::SaveScreen("qx_mode_faq_box");
  // Moves the pointer to the screen's corner, off the button, which has to hide the box again.
  Pointer({1, 1});
  Settle();
  EXPECT_FALSE(box.IsVisible());

  Click(&button);
  Settle();
  EXPECT_TRUE(box.IsVisible());
  EXPECT_EQ(gFocusBinding, Node(qx_page::kFaq).Binding());
  // The page is entered again without being forgotten first. The references to the button and the
  // box are still used afterwards, so the elements have to outlive a new entry.
  EnterQxModePage(0);
  Settle();
  EXPECT_FALSE(box.IsVisible());
}

TEST_F(QxModePageTest, ALongOptionNameTakesTwoLinesWithinItsTile) {
  bench_.InstallAll();
  // Options and order replace what the bench gave, and must be in place before Enter builds the
  // tiles. The order {1, 4} puts the short name on the first tile and the long one on the next.
  gBootOptions = {Option(1, LOAD_OPTION_ACTIVE), Option(4, LOAD_OPTION_ACTIVE)};
  gBootOptions[1].description = u"UEFI: QEMU USB HARDDRIVE 1-0000:00:1D.0-1";
  gVariableCache.assign(variable_index::kBootOrder + 1, {});
  gVariableCache[variable_index::kBootOrder] = CopyOf(BytesOfElements(std::vector<uint16_t>{1, 4}));
  Enter();
  const UI_NODE* shortTile = Node(qx_page::kBootList).firstChild;
  const UI_NODE* longTile = shortTile->next;
  const auto nameOf = [](const UI_NODE* tile) {
    return static_cast<CPushButton*>(tile->widget)->GetTitleView()->GetElement()->GetBounds();
  };
  const Rect tile = longTile->element->GetBounds();
  const Rect name = nameOf(longTile);
  EXPECT_LE(name.right, tile.right) << "past the tile's edge";
  EXPECT_GE(name.top, tile.top);
  EXPECT_LE(name.bottom, tile.bottom);
  // Both names use the same kind of tile, so a taller title means that the long name was wrapped
  // and not cut to one line.
  EXPECT_GT(name.Height(), nameOf(shortTile).Height()) << "on one line";
  EXPECT_EQ(name.left, nameOf(shortTile).left);
  // The fixture's TearDown does not empty these two globals, so the test does it.
  gBootOptions.clear();
  gVariableCache.clear();
}

// The clock opens the date and time popup, and Esc brings the page back. The message box's root
// has the same role as the popup's, and must not take its Esc, shown or not.
TEST_F(QxModePageTest, EscapeClosesTheDateAndTimePopupOverThePage) {
  bench_.InstallAll();
  Enter();
  RegisterPopupRoles();
  Click(Node(qx_page::kClock).element);
  Settle();
  ASSERT_TRUE(gDateTimePopup);
  ASSERT_EQ(gShownPage, &gDateTimePopup.Root());
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(gShownPage, QxModePageRoot());
  // Esc must be used up by the popup. If it also reached the desktop, the run would be ending
  // here.
  EXPECT_FALSE(Desktop().IsRunExiting());
}

TEST_F(QxModePageTest, WithoutTheBoardsServicesTheTextsStayNotAvailable) {
  // Nothing is installed on the bench before this, so the page has to come up without sensors,
  // clocks or stored settings.
  Enter();
  EXPECT_EQ(Shown(StringId::QxCoreVoltageValue), u"N/A");
  EXPECT_EQ(Shown(StringId::QxCpuFanValue), u"N/A");
  EXPECT_EQ(Shown(StringId::QxStoragePort1), u"P1: N/A");
  // No memory-profile protocol: support state 0, and only "Disabled".
  EXPECT_EQ(MemoryProfileSupportState(), 0);
  EXPECT_EQ(MemoryProfileIndex(), 0);
  EXPECT_EQ(Shown(StringId::QxMemoryProfileText), u"Disabled");
  // Enough calls for two rounds at one item a call, so a later refresh must not replace "N/A" with
  // a made-up value either.
  for (size_t tick = 0; tick < 2 * kQxMonitorItems; ++tick) RefreshQxMonitor(*QxModePageRoot());
  EXPECT_EQ(Shown(StringId::QxBoardTemperatureValue), u"N/A");
}

// A board without one of its services or variables: every part of the page and the fan page is
// used, and each reading shows "N/A", a zero or its value, never a crash or a hang.
struct MISSING_PART {
  const char* what;
  // A plain function pointer, so the lambdas in the table capture nothing and get the bench of the
  // running test as their argument.
  void (*install)(BoardBench& bench);
  // The expected texts are compared whole, so a colour escape in front belongs to them.
  std::u16string voltage;
  std::u16string fan;
};

// The returned references are not used: the calls are made for the variables they leave on the
// bench.
void Variables(BoardBench& bench) {
  bench.Variable<SETUP_DATA>();
  bench.Variable<FAN_SETTINGS>();
  bench.Variable<FAN_CONFIGURATION>();
  bench.Variable<TUNING_SETTINGS>();
}

// The variable is taken out after everything is installed. In the other order, InstallAll could
// put it back.
void AllBut(BoardBench& bench, std::u16string_view variable) {
  bench.InstallAll();
  BoardBench::cache.erase(std::u16string(variable));
}

// Has to stand before kMissingParts, which copies it: objects at namespace scope in one source
// file are initialised from top to bottom.
const std::u16string kGreyNotAvailable =
    std::u16string(kGreyEscape) + std::u16string(kNotAvailable);
// The fan controller, the clocks, "AiroConfig" and the tuning store do not affect the two texts.
// Without the sensors the readings count as zero, which gives "0.000 V" and a stopped fan's grey
// "N/A". Without the board-setup protocol, "Setup" or "Airo" both texts stay at the plain "N/A"
// without a colour.
const MISSING_PART kMissingParts[] = {
    {"nothing", [](BoardBench& bench) { bench.InstallAll(); }, u"1.200 V", u"900 RPM"},
    {"the sensors",
     [](BoardBench& bench) {
       Variables(bench);
       bench.InstallSetup();
       bench.InstallSio();
       bench.InstallClocks();
     },
     u"0.000 V", kGreyNotAvailable},
    {"the fan controller",
     [](BoardBench& bench) {
       Variables(bench);
       bench.InstallSetup();
       bench.InstallSensors();
       bench.InstallClocks();
     },
     u"1.200 V", u"900 RPM"},
    {"the clocks",
     [](BoardBench& bench) {
       Variables(bench);
       bench.InstallSetup();
       bench.InstallSensors();
       bench.InstallSio();
     },
     u"1.200 V", u"900 RPM"},
    {"the board-setup protocol",
     [](BoardBench& bench) {
       // Variables is not called here either, so this case starts with neither the protocol nor
       // the four variables that it would add.
       bench.InstallSensors();
       bench.InstallSio();
       bench.InstallClocks();
     },
     u"N/A", u"N/A"},
    {"\"Setup\"", [](BoardBench& bench) { AllBut(bench, SETUP_DATA::kName); }, u"N/A", u"N/A"},
    {"\"Airo\"", [](BoardBench& bench) { AllBut(bench, FAN_SETTINGS::kName); }, u"N/A", u"N/A"},
    {"\"AiroConfig\"", [](BoardBench& bench) { AllBut(bench, FAN_CONFIGURATION::kName); },
     u"1.200 V", u"900 RPM"},
    {"the tuning store", [](BoardBench& bench) { AllBut(bench, TUNING_SETTINGS::kName); },
     u"1.200 V", u"900 RPM"},
};

// Takes the page, the bench and the clean-up from QxModePageTest and adds one row of the table as
// the parameter.
class QxModeWithoutAPart : public QxModePageTest,
                           public ::testing::WithParamInterface<MISSING_PART> {};

TEST_P(QxModeWithoutAPart, ShowsNotAvailableOrZerosAndKeepsWorking) {
  const MISSING_PART& part = GetParam();
  // The cache is static and shared by all cases. It is emptied before the install step, so that a
  // variable from an earlier case cannot stand in for the one left out.
  BoardBench::cache.clear();
  // Set in every case, also in the one without sensors, where these values must not show through.
  BoardBench::readings[Sensor::CoreVoltage] = 1200;
  BoardBench::readings[Sensor::ProcessorFan] = 900;
  part.install(bench_);
  Enter();
  for (size_t tick = 0; tick < 2 * kQxMonitorItems; ++tick) RefreshQxMonitor(*QxModePageRoot());
  EXPECT_EQ(Shown(StringId::QxCoreVoltageValue), part.voltage) << part.what;
  EXPECT_EQ(Shown(StringId::QxCpuFanValue), part.fan) << part.what;

  // Calls the drop-down's handler directly with index 0, which must work even when no
  // memory-profile service was found.
  MemoryProfileChanged(*Node(qx_page::kProfileDropDown).Binding(), 0);
  Click(Node(qx_page::kTuningNext).element);
  Settle();

  OpenFanControlPage();
  Settle();
  // Each button is looked up just before its click, and Settle lets the page finish reacting
  // before the next one.
  for (const UiNodeId button : {fan_page::kManual, fan_page::kApply, fan_page::kSilent}) {
    Click(FindUiNodeById(*FanControlPageRoot(), button)->element);
    Settle();
  }
  LeaveFanControlPage();
  Settle();
  // Storing is part of the test: it runs in the cases whose variables are absent too, and has to
  // return without a crash.
  StoreQxModeChoices();
  EXPECT_EQ(gShownPage, QxModePageRoot());
  // TearDown forgets only the QX Mode page, so the fan page is dropped here before the next case.
  ForgetFanControlPage();
}

// The cases are named by index, because the descriptions contain spaces and quotes, which test
// names may not. Case 0 is the full board and case 1 the one without sensors.
INSTANTIATE_TEST_SUITE_P(EachPart, QxModeWithoutAPart, ::testing::ValuesIn(kMissingParts),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace qx
