// The board's on-screen input panel inside the toolkit: its window, the bridge's substitute
// pointer and graphics output, and typing into an edit box with it.
#include "board/input_panel/input_panel.h"

#include "board/input_panel/keyboard.h"
#include "runtime/services.h"
#include "tests/host/support/console.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "toolkit/widgets/input_panel/pointer_image_panel.h"

namespace qx {
namespace {

using namespace Property;

constexpr int kPanelWidth = OnScreenKeyboard::kWidth;
constexpr int kPanelHeight = OnScreenKeyboard::kHeight;
// Where the panel comes up on a screen of 1024 x 768.
constexpr Point kPanelAt{(1024 - kPanelWidth) / 2, 768 - kPanelHeight - 24};
// The title strip lies above the picture and is what the window is dragged by.
constexpr int kTitleHeight = kPanelHeight / 5;
constexpr Color kRed = 0xFFFF0000;

Point Offset(Point point, int x, int y) {
  return {point.x + x, point.y + y};
}

// The pointer as the mouse really has it, button included. GetState fills it and the two mouse
// functions below hand it to the panel, while the toolkit may get the same sample without its
// button.
POINTER_SAMPLE gPointer;
// The output that the bridge passed to the panel, kept so that a test can draw through it as the
// panel does.
EFI_GRAPHICS_OUTPUT_PROTOCOL* gGivenOutput = nullptr;
decltype(INPUT_PANEL_PROTOCOL::SetGraphicsOutput) gBoardSetGraphicsOutput = nullptr;

EFI_STATUS EFIAPI MousePosition(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  *x = gPointer.position.x;
  *y = gPointer.position.y;
  // Callers may pass null for the wheel axis, unlike for x and y.
  if (z) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MouseButtons(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  *state = gPointer.state == PointerState::Left ? MouseLeftButton : MouseNoButton;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI KeepOutput(INPUT_PANEL_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* output,
                             uint32_t count) {
  gGivenOutput = output;
  // Passes the call on, so the board's panel still receives the output and draws its keys.
  return gBoardSetGraphicsOutput(self, output, count);
}

void QueueTypedKey(const EFI_INPUT_KEY& key) {
  // Keys clicked on the panel join the same queue as keys from the fake keyboard, so the edit box
  // receives them by the usual way.
  fake::Keyboard().waiting.push_back({key, {}});
}

class InputPanelTest : public WidgetTest {
 protected:
  // The board's panel and mouse, as the firmware has them.
  static void InstallBoard() {
    // Static, because the installed protocol is used long after this function has returned.
    static MOUSE_PROTOCOL mouse{.GetPosition = MousePosition, .GetButtonState = MouseButtons};
    InstallProtocol(mouse);
    INPUT_PANEL_PROTOCOL& panel = InputPanel(QueueTypedKey);
    // Must be read before the next line replaces it; in the other order KeepOutput would end up
    // calling itself.
    gBoardSetGraphicsOutput = panel.SetGraphicsOutput;
    panel.SetGraphicsOutput = KeepOutput;
    InstallProtocol(panel);
  }

  // As the front end's pointer device does it: over the panel, the toolkit sees no button.
  std::optional<POINTER_SAMPLE> GetState() override {
    auto sample = DesktopTest::GetState();
    if (!sample) return sample;
    // Stored before the button is cleared below. Afterwards the panel would see no press either,
    // and its keys could not be clicked.
    gPointer = *sample;
    if (IsPointerOverPanel(sample->position.x, sample->position.y)) {
      sample->state = PointerState::None;
    }
    return sample;
  }

  static CPointerImagePanel* Window() { return GetPointerPanelWidget(); }
  static Point PanelPosition() {
    int32_t x = 0;
    int32_t y = 0;
    // The driver takes the vertical position before the horizontal one.
    GetPointerPanelDriver()->GetPosition(GetPointerPanelDriver(), 0, &y, &x);
    return {x, y};
  }

  // The middle of the key that types `character` on the screen.
  static Point KeyOnScreen(char16_t character) {
    const OnScreenKeyboard keyboard;
    for (size_t key = 0; key < keyboard.KeyCount(); ++key) {
      // Each key is pressed on a fresh copy, so a key that changes the keyboard's state cannot
      // alter what the next one types.
      OnScreenKeyboard trial = keyboard;
      const auto typed = trial.Press(key);
      if (!typed || typed->UnicodeChar != character) continue;
      const KeyArea area = keyboard.AreaOf(key);
      // Key areas count from the panel's corner. Asking the driver for that corner keeps the
      // result right after the window has been moved.
      const Point panel = PanelPosition();
      return {panel.x + area.x + area.width / 2, panel.y + area.y + area.height / 2};
    }
    ADD_FAILURE() << "no key types " << static_cast<int>(character);
    return {};
  }

  void ClickKeys(std::u16string_view characters) {
    for (const char16_t character : characters) Click(KeyOnScreen(character));
  }

  CEditBox* AddNumberBox(Point at) {
    CEditBox* box = Add<CEditBox>(Content(), {{X, at.x},
                                              {Y, at.y},
                                              {Width, 200},
                                              {Height, 36},
                                              {InputEnabled, true},
                                              {InsetX, 10},
                                              {TextAlignment, Alignment::Centre},
                                              {TextColor, 0xFFECEEF1}});
    Listen(box);
    box->SetValueRecord(NumberRange{0, 255, 1, NumberFormat::UnsignedDecimal});
    box->SetValueKind(VALUE_KIND::Unsigned8);
    // A single digit, so one backspace empties the box before a test types its own number.
    box->SetValueData(7);
    return box;
  }

  std::vector<WidgetValue> TakeCommits() {
    std::vector<WidgetValue> commits;
    // Taking the reports also drops those of other events, so a caller sees committed values and
    // nothing about focus.
    for (const WidgetReport& report : TakeReports()) {
      if (report.event == WIDGET_EVENT::Activate) commits.push_back(report.value);
    }
    return commits;
  }
};

TEST_F(InputPanelTest, WithoutAPanelDriverNothingOpensAndThePointerIsTheToolkits) {
  // InstallBoard has not been called here, so there is no panel protocol to find.
  EXPECT_EQ(StartPointerDriver(), EFI_NOT_FOUND);
  EXPECT_EQ(TogglePointerPanel(), EFI_NOT_FOUND);
  StopPointerPanel();
  EXPECT_FALSE(IsPointerOverPanel(500, 700));

  CEditBox* box = AddNumberBox({100, 100});
  // The focus starts on another box, so that the click really moves it; that is the moment at
  // which a panel would open.
  Focus(AddNumberBox({100, 200}));
  Click(box->GetElement());
  EXPECT_TRUE(box->IsFocused());
  EXPECT_EQ(Window(), nullptr);
  // Backspace removes the 7, and Enter commits the 5 as the one value reported.
  Type(u"\b5\r");
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{5});
}

TEST_F(InputPanelTest, TheToggleFramesThePictureAndTakesItAwayAgain) {
  InstallBoard();
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  Settle();
  ASSERT_TRUE(IsPointerPanelActive());
  const CViewElement* frame = Window()->GetElement();
  // The frame is 2 pixels wide at the left, right and bottom, which gives the 4 extra in width; at
  // the top the title strip takes its place.
  EXPECT_EQ(frame->GetBounds(), Rect::At({kPanelAt.x - 2, kPanelAt.y - kTitleHeight},
                                         {kPanelWidth + 4, kTitleHeight + kPanelHeight + 2}));
  EXPECT_EQ(Window()->GetChildHost()->GetBounds(), Rect::At(kPanelAt, {kPanelWidth, kPanelHeight}));
  // A key's face shows where the panel drew it.
  EXPECT_EQ(ScreenAt(Offset(KeyOnScreen(u'1'), -15, -15)), 0xFF30353Du);
  std::printf("%s\n", fake::SaveScreen("input_panel").c_str());

  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  Settle();
  EXPECT_FALSE(IsPointerPanelActive());
  // The frame is still read after the panel was switched off: the window is hidden and its element
  // lives on.
  EXPECT_FALSE(frame->IsVisible());
}

TEST_F(InputPanelTest, ThePanelTypesIntoTheEditBoxThatOpenedIt) {
  InstallBoard();
  CEditBox* box = AddNumberBox({100, 100});
  // Under the panel, where a click that reached the toolkit would take the focus.
  CEditBox* covered = AddNumberBox({kPanelAt.x + 10, kPanelAt.y + 10});
  // Gives the focus to the covered box first, so clicking the other box is a change of focus and
  // opens the panel.
  Focus(covered);
  Click(box->GetElement());
  ASSERT_TRUE(IsPointerPanelActive());

  // The box starts with 7, so the backspace leaves it empty and 42 is the whole text.
  ClickKeys(u"\b42");
  EXPECT_EQ(box->GetShownText(), u"42");
  EXPECT_TRUE(box->IsFocused());
  EXPECT_FALSE(covered->IsFocused());

  // A held key lights up, and types when it is let go.
  const Point back = KeyOnScreen(u'\b');
  Pointer(back);
  Pointer(back, PointerState::Left);
  EXPECT_EQ(ScreenAt(Offset(back, -30, -15)), kAccentColor);
  std::printf("%s\n", fake::SaveScreen("input_panel_decimal").c_str());
  // The release deletes the 2, and typing it again gives 42. Had the press deleted a digit as
  // well, both would be gone and the text would end as 2.
  Pointer(back);
  ClickKeys(u"2");
  EXPECT_EQ(box->GetShownText(), u"42");

  // Decimal input leaves the letters off.
  Click(KeyOnScreen(u'Q'));
  EXPECT_EQ(box->GetShownText(), u"42");

  ClickKeys(u"\r");
  // Typing and deleting commit nothing; the one value comes from Enter, which also closes the
  // panel.
  EXPECT_EQ(TakeCommits(), std::vector<WidgetValue>{42});
  EXPECT_FALSE(IsPointerPanelActive());
}

TEST_F(InputPanelTest, OnlyThePanelsInsideIsTheDriversAndNotWhileItIsDragged) {
  InstallBoard();
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  // One pixel in from the corner, because the picture's first column and first row do not count as
  // inside. The checks below try each of these edges and the column just past the right one.
  const Point in{kPanelAt.x + 1, kPanelAt.y + 1};
  EXPECT_FALSE(IsPointerOverPanel(kPanelAt.x, in.y));
  EXPECT_FALSE(IsPointerOverPanel(in.x, kPanelAt.y));
  EXPECT_TRUE(IsPointerOverPanel(in.x, in.y));
  EXPECT_FALSE(IsPointerOverPanel(kPanelAt.x + kPanelWidth, in.y));

  Pointer({in.x, kPanelAt.y - 5});
  QueuePointer({in.x, kPanelAt.y - 5}, PointerState::Left);
  Settle();
  EXPECT_TRUE(Window()->IsBeingDragged());
  // While the window is dragged the pointer belongs to the toolkit even over the picture;
  // otherwise the button would be taken away in GetState and the drag would break off.
  EXPECT_FALSE(IsPointerOverPanel(in.x + 10, in.y + 10));
  Pointer({in.x, kPanelAt.y - 5});
  EXPECT_TRUE(IsPointerOverPanel(in.x + 10, in.y + 10));
}

TEST_F(InputPanelTest, ADraggedPanelStaysOnTheScreenAndTheDriverLearnsWhere) {
  InstallBoard();
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  Settle();
  const Point onTitle{kPanelAt.x + 100, kPanelAt.y - kTitleHeight / 2};
  // 400 to the right is further than the screen allows, so the frame stops at 1024. The 100
  // upwards fit and are carried out in full.
  Drag(onTitle, Offset(onTitle, 400, -100));
  const Rect frame = Window()->GetElement()->GetBounds();
  EXPECT_EQ(frame.right, 1024);
  EXPECT_EQ(frame.top, kPanelAt.y - kTitleHeight - 100);
  // The driver finds its keys from its own idea of the position, so it has to agree with where the
  // picture is shown.
  EXPECT_EQ(PanelPosition(), Window()->GetChildHost()->GetBounds().Origin());

  // A drag that starts on the picture belongs to the panel and moves nothing.
  const Point before = PanelPosition();
  Drag(Offset(before, 5, 60), Offset(before, -200, 0));
  EXPECT_EQ(PanelPosition(), before);
}

TEST_F(InputPanelTest, BltsLandOnlyInsideThePicture) {
  InstallBoard();
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  // KeepOutput has caught the output while the panel was being opened; the test cannot go on
  // without it.
  ASSERT_NE(gGivenOutput, nullptr);
  // A copy, because the picture itself is about to change and is compared with this state.
  const std::vector<Pixel32> before(Window()->GetPixels().begin(), Window()->GetPixels().end());

  // Sticks out of the picture by 10 to the right and 12 below.
  const std::vector<Pixel32> red(20 * 20, kRed);
  // Blt takes a buffer that is not const for both directions, but reads from it when the direction
  // is buffer to video.
  auto* redPixels =
      reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<Pixel32*>(red.data()));
  // Positions are those of the screen, not of the picture. The call succeeds although a part is
  // cut off, and the final 0 means that the buffer's rows are exactly 20 pixels wide.
  EXPECT_EQ(
      gGivenOutput->Blt(gGivenOutput, redPixels, EfiBltBufferToVideo, 0, 0,
                        kPanelAt.x + kPanelWidth - 10, kPanelAt.y + kPanelHeight - 8, 20, 20, 0),
      EFI_SUCCESS);
  const auto pixels = Window()->GetPixels();
  size_t changed = 0;
  for (size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != before[i];
  // Of the 20 by 20 pixels, 10 columns and 8 rows lie inside, so 80 change; any other number would
  // mean pixels lost or wrapped into other rows.
  EXPECT_EQ(changed, 10u * 8u);
  EXPECT_EQ(pixels.back(), kRed);

  // Only the part inside the picture is read back; the rest of the buffer stays as it was.
  std::vector<Pixel32> back(20 * 20, 0);
  EXPECT_EQ(
      gGivenOutput->Blt(gGivenOutput, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(back.data()),
                        EfiBltVideoToBltBuffer, kPanelAt.x + kPanelWidth - 10,
                        kPanelAt.y + kPanelHeight - 8, 0, 0, 20, 20, 0),
      EFI_SUCCESS);
  EXPECT_EQ(std::count(back.begin(), back.end(), kRed), 10 * 8);
  // In the first row, entries 0 to 9 come from the picture, while entry 10 is the first one beyond
  // its right edge and keeps its 0.
  EXPECT_EQ(back[0], kRed);
  EXPECT_EQ(back[10], 0u);

  // A blt without a buffer and without a size draws nothing; the bridge answers it by hiding the
  // window.
  gGivenOutput->Blt(gGivenOutput, nullptr, EfiBltBufferToVideo, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(Window()->GetElement()->IsVisible());
}

TEST_F(InputPanelTest, LeavingTheBoxClosesOnlyAPanelThatTheBoxOpened) {
  InstallBoard();
  CEditBox* box = AddNumberBox({100, 100});
  TestItem* other = Add<TestItem>(Content(), {{Y, 300}, {Width, 50}, {Height, 50}});
  Focus(other);
  Click(box->GetElement());
  ASSERT_TRUE(IsPointerPanelActive());
  Click(other->GetElement());
  EXPECT_TRUE(other->IsFocused());
  EXPECT_FALSE(IsPointerPanelActive());

  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  // The panel is already open by the toggle, so this click does not make it the box's own, and
  // leaving the box must not close it.
  Click(box->GetElement());
  Click(other->GetElement());
  EXPECT_TRUE(IsPointerPanelActive());
}

// Setup ends with the panel switched on by a page; in the next entry a click on a box opens it,
// and leaving the box closes it again.
TEST_F(InputPanelTest, TheNextStartForgetsWhoOpenedThePanel) {
  InstallBoard();
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  // Stops the driver while the panel is still open by the toggle. If that were remembered, the box
  // would not count as the opener below, and leaving it would keep the panel open.
  StopPointerDriver();
  CEditBox* box = AddNumberBox({100, 100});
  TestItem* other = Add<TestItem>(Content(), {{Y, 300}, {Width, 50}, {Height, 50}});
  Focus(other);
  Click(box->GetElement());
  EXPECT_TRUE(IsPointerPanelActive());
  Click(other->GetElement());
  EXPECT_FALSE(IsPointerPanelActive());
}

}  // namespace
}  // namespace qx
