#include "forms/popups/input_action.h"

#include "core/console/key_reader.h"
#include "tests/host/forms/popup_fixture.h"

namespace qx {
namespace {

using Kind = UI_ACTION_RECORD::Kind;

class InputAction : public PopupFixture {};

TEST_F(InputAction, TicksComeTogetherAndAPendingActionStaysUntilCleared) {
  const size_t events = fake::OpenEventCount();
  {
    UI_INPUT_ACTION source;
    fake::AdvanceTime(350'000);
    fake::Keyboard().Type(u"a");
    ASSERT_EQ(source.GetAction(), EFI_SUCCESS);
    EXPECT_EQ(source.Action().kind, Kind::Ticks);
    EXPECT_EQ(source.Action().ticks, 3u);
    ASSERT_EQ(source.GetAction(), EFI_SUCCESS);
    EXPECT_EQ(source.Action().ticks, 3u);

    source.ClearAction();
    ASSERT_EQ(source.GetAction(), EFI_SUCCESS);
    EXPECT_EQ(source.Action().kind, Kind::Key);
    EXPECT_EQ(source.Action().key.character, u'a');

    // Without a key the wait is short.
    source.ClearAction();
    const uint64_t start = fake::MicrosecondsSincePowerOn();
    EXPECT_EQ(source.GetAction(), EFI_UNSUPPORTED);
    EXPECT_EQ(source.Action().kind, Kind::None);
    EXPECT_GE(fake::MicrosecondsSincePowerOn() - start, 50'000u);
    EXPECT_LT(fake::MicrosecondsSincePowerOn() - start, 60'000u);
  }
  EXPECT_EQ(fake::OpenEventCount(), events);
}

TEST_F(InputAction, TheKeyReaderTakesOneKeyAndDropsModifiersAndTheQueue) {
  fake::Keyboard().Type(u"xyz");
  const auto key = ReadKeyWithTimeout();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->character, u'x');
  EXPECT_EQ(ReadKeyWithTimeout().Status(), EFI_NOT_READY);
  fake::Keyboard().Press(SCAN_NULL, EFI_LEFT_SHIFT_PRESSED);
  EXPECT_EQ(ReadKeyWithTimeout().Status(), EFI_NOT_READY);
}

}  // namespace
}  // namespace qx
