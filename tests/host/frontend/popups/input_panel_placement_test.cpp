// Where the on-screen input panel stands as pages come to the front: the popups and the start
// page take it down, and the next other page brings it back.
#include "frontend/popups/input_panel_placement.h"

#include <gtest/gtest.h>

#include "board/input_panel/input_panel.h"
#include "frontend/pages/start_page.h"
#include "frontend/popups/list_popup.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/password_popup.h"
#include "runtime/services.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"

namespace qx {
namespace {

enum class SHOWN : uint8_t { OtherPage, MessageBox, PasswordPopup, ListPopup, StartPage };

class InputPanelPlacementTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    InstallProtocol(InputPanel([](const EFI_INPUT_KEY&) {}));
    BuildMessageBoxLayout();
    BuildPasswordPopupLayout();
    BuildListPopupLayout();
    BuildStartPage();
  }

  void TearDown() override {
    StopPointerDriver();
    FrontEndTest::TearDown();
  }

  const UI_NODE& Root(SHOWN shown) {
    switch (shown) {
      case SHOWN::MessageBox: return *MessageBoxRoot();
      case SHOWN::PasswordPopup: return *PasswordPopupRoot();
      case SHOWN::ListPopup: return *ListPopupRoot();
      case SHOWN::StartPage: return *StartPageRoot();
      case SHOWN::OtherPage: break;
    }
    return otherPage_;
  }

  UI_NODE otherPage_;
};

TEST_F(InputPanelPlacementTest, PopupsHideAnOpenPanelAndTheNextOtherPageBringsItBack) {
  ASSERT_TRUE(MessageBoxRoot() && PasswordPopupRoot() && ListPopupRoot() && StartPageRoot());
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  const struct {
    SHOWN shown;
    bool panelUp;
  } kSteps[] = {
      {SHOWN::OtherPage, true},  {SHOWN::MessageBox, false},    {SHOWN::ListPopup, false},
      {SHOWN::OtherPage, true},  {SHOWN::PasswordPopup, false}, {SHOWN::OtherPage, true},
      {SHOWN::StartPage, false}, {SHOWN::StartPage, false},     {SHOWN::OtherPage, true},
  };
  for (size_t step = 0; step < std::size(kSteps); ++step) {
    PlaceInputPanel(Root(kSteps[step].shown));
    EXPECT_EQ(IsPointerPanelActive(), kSteps[step].panelUp) << "step " << step;
  }
}

// The box that opened the panel closes it when it is left, also after a popup such as
// "Invalid Input Range" has hidden it; left while the popup is up, the panel does not come back.
TEST_F(InputPanelPlacementTest, AnEditBoxsPanelClosesWithTheBoxAfterAPopup) {
  for (const bool leftUnderThePopup : {false, true}) {
    SCOPED_TRACE(leftUnderThePopup);
    OpenPointerPanelForEditing(InputPanelModeDecimal);
    ASSERT_TRUE(IsPointerPanelActive());
    PlaceInputPanel(Root(SHOWN::MessageBox));
    EXPECT_FALSE(IsPointerPanelActive());
    if (leftUnderThePopup) StopPointerPanel();
    PlaceInputPanel(Root(SHOWN::OtherPage));
    EXPECT_EQ(IsPointerPanelActive(), !leftUnderThePopup);
    StopPointerPanel();
    EXPECT_FALSE(IsPointerPanelActive());
  }
}

// A box of the password popup opens the panel again under that popup; the message that the popup
// shows next, such as "Invalid Password", still takes it down.
TEST_F(InputPanelPlacementTest, AMessageOverAPopupHidesAPanelThatTheBoxOfThePopupOpened) {
  OpenPointerPanelForEditing(InputPanelModeDecimal);
  PlaceInputPanel(Root(SHOWN::PasswordPopup));
  ASSERT_FALSE(IsPointerPanelActive());
  OpenPointerPanelForEditing(InputPanelModeHexadecimalAndText);
  ASSERT_TRUE(IsPointerPanelActive());
  PlaceInputPanel(Root(SHOWN::MessageBox));
  EXPECT_FALSE(IsPointerPanelActive());
  PlaceInputPanel(Root(SHOWN::PasswordPopup));
  EXPECT_FALSE(IsPointerPanelActive());
  // The popup's box, still not left, has its panel back once the popup has gone.
  PlaceInputPanel(Root(SHOWN::OtherPage));
  EXPECT_TRUE(IsPointerPanelActive());
  StopPointerPanel();
  EXPECT_FALSE(IsPointerPanelActive());
}

// Setup ends with a popup in front of the panel; the next entry shows no panel of the last one.
TEST_F(InputPanelPlacementTest, APanelHiddenWhenSetupEndsStaysClosed) {
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  PlaceInputPanel(Root(SHOWN::MessageBox));
  StopPointerDriver();
  PlaceInputPanel(Root(SHOWN::OtherPage));
  EXPECT_FALSE(IsPointerPanelActive());
}

TEST_F(InputPanelPlacementTest, APanelThatWasNeverOpenStaysClosed) {
  for (const SHOWN shown : {SHOWN::MessageBox, SHOWN::OtherPage, SHOWN::StartPage}) {
    PlaceInputPanel(Root(shown));
    EXPECT_FALSE(IsPointerPanelActive()) << static_cast<int>(shown);
  }
}

}  // namespace
}  // namespace qx
