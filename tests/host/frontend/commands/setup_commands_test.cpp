// The message box's commands on the reference board's settings: what each one saves, discards or
// loads, whether setup is left, and the flags that the reset after setup depends on.

#include "frontend/commands/setup_commands.h"

#include "core/boot/boot_option.h"
#include "core/boot/enumeration.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_index.h"
#include "forms/editing/changes.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/change_log/change_list.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/password_popup.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/one_button_page.h"
#include "tests/host/support/setup_questions.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/widgets/controls/list_box.h"

namespace qx {
namespace {

constexpr uint64_t kTurnMicroseconds = 10000;
// The message box's two buttons.
constexpr UiNodeId kBoxOkNode = 4101;
constexpr UiNodeId kBoxCancelNode = 4102;
constexpr uint8_t kOn = 1;
constexpr uint8_t kOff = 0;

using fake::Question;

void Set(const SETUP_CONTROL& control, uint8_t value) {
  ASSERT_EQ(SetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), Bytes{value}),
            EFI_SUCCESS);
}

uint8_t Cached(const SETUP_CONTROL& control) {
  Bytes value(1);
  GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), value);
  return value[0];
}

uint8_t Stored(const SETUP_CONTROL& control) {
  const Bytes stored = ReadSetupVariableById(control.variableIndex);
  const size_t offset = IfrGetVarOffset(control);
  return offset < stored.size() ? stored[offset] : 0xEE;
}

class SetupCommands : public FrontEndTest {
 protected:
  SetupCommands() {
    fake::StartDriverOnBoard();
    fake::OpenSettings();
    KeepVariableCache();
    RegisterPopupRoles();
    BuildMessageBoxLayout();
    page_ = fake::BuildOneButtonPage();
    gCurrentPage = &page_.Root();
    gFocusBinding = nullptr;
    ShowUiPage(gCurrentPage, nullptr);
    gResetRequired = false;
    gChangesSaved = false;
  }
  ~SetupCommands() override {
    gCurrentPage = nullptr;
    gPageServices.takeEditedBootOrder = nullptr;
  }

  struct OUTCOME {
    EFI_STATUS status = EFI_NOT_READY;
    bool left = true;  // The desktop loop ended at the turn that answered the box.
  };

  // As the box's button does it in the desktop loop: shown first, then answered.
  static OUTCOME Answer(UI_COMMAND command, bool ok) {
    static OUTCOME outcome;
    outcome = {};
    fake::Keyboard().whenIdle = [command, ok] {
      fake::Keyboard().whenIdle = [] {
        outcome.left = false;
        Desktop().ExitRun();
      };
      ShowPromptBox(StringId::SaveValuesTitle, StringId::SaveValuesText,
                    static_cast<uint32_t>(command));
      EXPECT_EQ(gShownPage, MessageBoxRoot());
      outcome.status = RunMessageBoxCommand(static_cast<uint32_t>(command), ok);
    };
    Desktop().Run();
    fake::Keyboard().whenIdle = nullptr;
    return outcome;
  }

  // Both settings off in storage and in the cache, and no reset asked for.
  static void StartAfresh() {
    Set(Question(u"Performance Boost"), kOff);
    Set(Question(u"Power Saving Mode"), kOff);
    ASSERT_EQ(SaveAllSetupChanges(), EFI_SUCCESS);
    gResetRequired = false;
    gChangesSaved = false;
  }

  UiNodeBlock page_;
};

TEST_F(SetupCommands, EachCommandSavesOrDiscardsAndLeavesOnlyAsItSays) {
  const struct {
    const char* name;
    UI_COMMAND command;
    bool ok;
    bool refused;      // Both settings on: the board's no-submit check stops a save.
    bool savedBefore;  // "Save Setup Values" earlier in this visit, which asked for a reset.
    uint8_t stored, cached;
    bool left, reset, saved;
  } kCases[] = {
      {"save and exit", UI_COMMAND::SaveAndExit, true, false, false, kOn, kOn, true, false, false},
      {"save and exit, refused", UI_COMMAND::SaveAndExit, true, true, false, kOff, kOn, false,
       false, false},
      {"save and reset", UI_COMMAND::SaveAndReset, true, false, false, kOn, kOn, true, true, false},
      {"save and reset, refused", UI_COMMAND::SaveAndReset, true, true, false, kOff, kOn, false,
       false, false},
      {"save", UI_COMMAND::Save, true, false, false, kOn, kOn, false, false, true},
      {"save, refused", UI_COMMAND::Save, true, true, false, kOff, kOn, false, false, false},
      {"exit discarding", UI_COMMAND::ExitDiscard, true, false, false, kOff, kOff, true, false,
       false},
      {"exit discarding after a save", UI_COMMAND::ExitDiscard, true, false, true, kOff, kOff, true,
       true, false},
      {"reset discarding", UI_COMMAND::ResetDiscard, true, false, false, kOff, kOn, true, true,
       false},
      {"previous values", UI_COMMAND::LoadPrevious, true, false, false, kOff, kOff, false, false,
       false},
      {"cancel of save and exit", UI_COMMAND::SaveAndExit, false, false, false, kOff, kOn, false,
       false, false},
      {"cancel of exit discarding", UI_COMMAND::ExitDiscard, false, false, false, kOff, kOn, false,
       false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    ShowUiPage(gCurrentPage, nullptr);
    gChangesSaved = gResetRequired = c.savedBefore;
    const SETUP_CONTROL& boost = Question(u"Performance Boost");
    Set(boost, kOn);
    if (c.refused) Set(Question(u"Power Saving Mode"), kOn);

    const OUTCOME outcome = Answer(c.command, c.ok);
    EXPECT_EQ(EFI_ERROR(outcome.status), c.refused);
    EXPECT_EQ(Stored(boost), c.stored);
    EXPECT_EQ(Cached(boost), c.cached);
    EXPECT_EQ(outcome.left, c.left);
    EXPECT_EQ(gResetRequired, c.reset);
    EXPECT_EQ(gChangesSaved, c.saved);
    if (!c.left) {
      EXPECT_EQ(gShownPage, gCurrentPage);
    }
  }
}

TEST_F(SetupCommands, DefaultsAndUserDefaultsChangeTheCacheOnly) {
  const SETUP_CONTROL& boost = Question(u"Performance Boost");
  const uint8_t standard = Cached(boost);
  const uint8_t other = standard == kOn ? kOff : kOn;
  Set(boost, other);
  EXPECT_EQ(Answer(UI_COMMAND::LoadDefaults, true).status, EFI_SUCCESS);
  EXPECT_EQ(Cached(boost), standard);

  // The snapshot keeps the value; it is no save, and a later discard clears the reset.
  Set(boost, other);
  EXPECT_EQ(Answer(UI_COMMAND::SaveUserDefaults, true).status, EFI_SUCCESS);
  EXPECT_FALSE(gChangesSaved);
  Set(boost, standard);
  const OUTCOME restored = Answer(UI_COMMAND::RestoreUserDefaults, true);
  EXPECT_EQ(restored.status, EFI_SUCCESS);
  EXPECT_FALSE(restored.left);
  EXPECT_EQ(Cached(boost), other);
  EXPECT_EQ(Stored(boost), standard);
  EXPECT_EQ(gShownPage, gCurrentPage);
}

// F10's box answered by its own Ok while the board's no-submit check refuses the save: the
// check's box comes up from inside the first box's button, while that button still has the focus
// and its callback still runs. Both boxes are driven by keys, as a user answers them.
TEST_F(SetupCommands, ABoxShownFromAnotherBoxsButtonLeavesThatBoxWhole) {
  StartAfresh();
  ShowUiPage(gCurrentPage, nullptr);
  const SETUP_CONTROL& boost = Question(u"Performance Boost");
  Set(boost, kOn);
  Set(Question(u"Power Saving Mode"), kOn);
  auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  ASSERT_TRUE(services);
  const auto earlierBox = std::exchange(services->MessageBox, ShowMessageBoxStrings);
  gPageServices.messageBoxCommand = MessageBoxCommand;

  struct STEPS {
    int turns = 0;
    bool promptShown = false;
    bool refusalShown = false;
    bool refusalOverPrompt = false;
    bool endedHere = false;
  };
  static STEPS steps;
  steps = {};
  constexpr int kMostTurns = 2000;
  fake::Keyboard().whenIdle = [] {
    fake::AdvanceTime(kTurnMicroseconds);
    if (++steps.turns > kMostTurns) return Desktop().ExitRun();
    if (!steps.promptShown) {
      steps.promptShown = true;
      ShowPromptBox(StringId::SaveAndExitTitle, StringId::SaveAndExitText,
                    static_cast<uint32_t>(UI_COMMAND::SaveAndExit));
      return QueueKey(KEY_ACTION::Enter);
    }
    if (gPopupActive && !steps.refusalShown) {
      steps.refusalShown = true;
      steps.refusalOverPrompt = gShownPage != gCurrentPage && MessageBoxRoot() != nullptr;
      CCompositor::GetInstance().Flush();
      std::printf("The refusal: %s\n", fake::SaveScreen("frontend_nested_message_box").c_str());
      return QueueKey(KEY_ACTION::Enter);
    }
    if (steps.refusalShown && !gPopupActive) {
      steps.endedHere = true;
      Desktop().ExitRun();
    }
  };
  Desktop().Run();
  fake::Keyboard().whenIdle = nullptr;
  services->MessageBox = earlierBox;
  gPageServices.messageBoxCommand = nullptr;

  EXPECT_TRUE(steps.refusalShown);
  EXPECT_TRUE(steps.refusalOverPrompt);
  EXPECT_TRUE(steps.endedHere) << "setup was left, or the boxes took " << steps.turns << " turns";
  EXPECT_EQ(Stored(boost), kOff);
  EXPECT_EQ(gShownPage, gCurrentPage);
  // The shared box is whole for the next prompt: both its buttons are there.
  ASSERT_TRUE(MessageBoxRoot());
  EXPECT_TRUE(FindUiNodeById(*MessageBoxRoot(), kBoxOkNode));
  EXPECT_TRUE(FindUiNodeById(*MessageBoxRoot(), kBoxCancelNode));
}

class BootOrderCommand : public SetupCommands {
 protected:
  static constexpr uint16_t kDisabled = 2;

  // Three loaders, the second of them disabled.
  static void PlantLoaders() {
    for (uint16_t number = 1; number <= 3; ++number) {
      const LoadOption option{number == kDisabled ? 0u : LOAD_OPTION_ACTIVE,
                              Format(u"Disk %u", number), BuildFileDevicePath(nullptr, u"\\a.efi")};
      const std::u16string variable = OptionVariableName(u"Boot", number);
      fake::Plant({variable.c_str(), EFI_GLOBAL_VARIABLE}, SerializeLoadOption(option));
    }
    fake::Plant(kBootOrderVariable, Bytes{1, 0, 2, 0, 3, 0});
    EnumerateBootOptions();
    fake::OpenSettings();
  }

  static inline std::vector<uint16_t> edited;
  static std::optional<std::vector<uint16_t>> TakeEdited() { return edited; }
};

TEST_F(BootOrderCommand, StoresRealNumbersAndTheCacheFollows) {
  const struct {
    const char* name;
    std::vector<uint16_t> edited;  // A marker stands for the disabled option.
    Bytes stored;
  } kCases[] = {
      {"real numbers", {3, 2, 1}, {3, 0, 2, 0, 1, 0}},
      {"a marker in place of the disabled one", {3, 0xFFFF, 1}, {3, 0, 1, 0, 2, 0}},
      {"the disabled one left out", {3, 1}, {3, 0, 1, 0, 2, 0}},
  };
  gPageServices.takeEditedBootOrder = TakeEdited;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PlantLoaders();
    edited = c.edited;
    std::ranges::replace(edited, uint16_t{0xFFFF}, gUnusedBootNumber);
    EXPECT_EQ(Answer(UI_COMMAND::SaveBootOrder, true).status, EFI_SUCCESS);
    EXPECT_EQ(fake::Stored(kBootOrderVariable), c.stored);
    // A later save stores the same order, with the disabled option still inactive.
    ASSERT_EQ(SaveAllSetupChanges(), EFI_SUCCESS);
    EXPECT_EQ(fake::Stored(kBootOrderVariable), c.stored);
    EXPECT_EQ(FindBootOption(kDisabled)->attributes & LOAD_OPTION_ACTIVE, 0u);
  }
}

TEST_F(SetupCommands, PasswordCommandsClearOrShowThePopupAgain) {
  RegisterPasswordPopup();
  SETUP_CONTROL& password = const_cast<SETUP_CONTROL&>(Question(u"User Password"));
  const size_t width = IfrGetStorageWidth(password.ifr);
  const auto open = [&] {
    Bytes field(width, 0);
    field[0] = 'A';
    ASSERT_EQ(SetVariableCacheRange(password.variableIndex, IfrGetVarOffset(password), field),
              EFI_SUCCESS);
    auto binding = NewControlBinding(BoundControl::OfEngine(password), UI_ROLE::Value);
    OpenPasswordPopup(*binding);
  };
  const struct {
    const char* name;
    UI_COMMAND command;
    bool ok;
    bool popupShown;
    bool cleared;
  } kCases[] = {
      {"clear", UI_COMMAND::ClearPassword, true, false, true},
      {"cancel of clear", UI_COMMAND::ClearPassword, false, true, false},
      {"retry", UI_COMMAND::RetryPassword, true, true, false},
      {"cancel of retry", UI_COMMAND::RetryPassword, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    open();
    Answer(c.command, c.ok);
    Bytes field(width, 0xEE);
    GetVariableCacheRange(password.variableIndex, IfrGetVarOffset(password), field);
    EXPECT_EQ(field == Bytes(width, 0), c.cleared);
    EXPECT_EQ(gShownPage, c.popupShown ? PasswordPopupRoot() : gCurrentPage);
  }
}

TEST_F(SetupCommands, ACodeWithoutACaseStartsTheShellOrGoesToTheStartPage) {
  static std::vector<bool> startPages;
  startPages.clear();
  gPageServices.showStartPage = [](bool makeCurrent) { startPages.push_back(makeCurrent); };
  constexpr auto kNoCase = static_cast<UI_COMMAND>(8);
  // Neither the shell nor a default loader is there: the box stays, and Cancel leaves it.
  const OUTCOME ok = Answer(kNoCase, true);
  EXPECT_TRUE(EFI_ERROR(ok.status));
  EXPECT_FALSE(ok.left);
  EXPECT_EQ(gShownPage, MessageBoxRoot());
  EXPECT_TRUE(startPages.empty());
  EXPECT_EQ(Answer(kNoCase, false).status, EFI_SUCCESS);
  EXPECT_EQ(startPages, std::vector{true});
  gPageServices.showStartPage = nullptr;
}

TEST(ExitActions, EachActionFindsItsPromptByTheLowByte) {
  EXPECT_NE(FindExitAction(1), nullptr);
  EXPECT_EQ(FindExitAction(0x101), FindExitAction(1));
  EXPECT_EQ(FindExitAction(0x27), gExitActionTable[0].handler);
  EXPECT_EQ(FindExitAction(8), nullptr);
  EXPECT_EQ(FindExitAction(kEndOfExitActions), nullptr);
}

}  // namespace
}  // namespace qx
