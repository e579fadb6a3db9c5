// The reference board's forms and settings driver, as the engine meets them.

#include "core/boot/enumeration.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/controls/options.h"
#include "forms/controls/refresh_events.h"
#include "forms/editing/changes.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/load_option.h"
#include "runtime/record_variable.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/board_sensor.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

using namespace board_forms;
using BoardForms = fake::BoardTest;
using Texts = std::vector<std::u16string>;

SETUP_CONTROL& Question(EFI_QUESTION_ID id) {
  return *FindQuestion(id, FindPageOfFormSet(kBoardFormSetGuid)->key);
}

Texts Choices(EFI_QUESTION_ID id) {
  RefreshSignalledControls();
  const ControlOptionList list = GetControlOptionList(Question(id));
  Texts texts;
  for (const ControlOption& option : list.options)
    texts.push_back(HiiText(list.labelHandle, option.label));
  return texts;
}

TEST(BoardSettings, OnlyMissingVariablesAreCreated) {
  fake::Plant({u"Timeout", EFI_GLOBAL_VARIABLE}, Bytes{9, 0});
  fake::StartDriverOnBoard();
  EXPECT_EQ(GetCachedSetupVariable(variable_index::kBootTimeout), (Bytes{9, 0}));
  EXPECT_EQ(fake::Stored(kVariableOf<SETUP_DATA>).size(), sizeof(SETUP_DATA));
  EXPECT_TRUE(ReadRecordVariable<SETUP_DATA>()->startsInQxMode);
  EXPECT_TRUE(ReadRecordVariable<BOARD_ITEM_CONTROL>()->bootMenuKey);
}

TEST_F(BoardForms, AFreshBoardHasItsDefaultsAndSavesCleanly) {
  fake::OpenSettings();
  const VARIABLE_CACHE fresh = gVariableCache;
  LoadSetupDefaults(gStdDefaults);
  EXPECT_EQ(gVariableCache, fresh);
  EXPECT_EQ(SaveAllSetupChanges(), EFI_SUCCESS);
}

TEST_F(BoardForms, EverySpecialRowIsRecognisedAndNoOtherIs) {
  using enum SPECIAL_VARSTORE_ENTRY::Kind;
  fake::OpenSettings();
  std::vector<SPECIAL_VARSTORE_ENTRY::Kind> templates;
  size_t actions = 0;
  for (const SETUP_PAGE& page : SetupPages()) {
    for (const SETUP_CONTROL* control : page.controls) {
      const ConditionTest test = FindConditionEqualityOpcode(*control);
      if (!test.special) continue;
      if (test.value == kTemplateItem) {
        templates.push_back(test.special->kind);
        continue;
      }
      ++actions;
      EXPECT_EQ(control->targetPageKey, kNoPageKey);
      EXPECT_EQ(EvaluateControlConditions(*control), CONTROL_STATE::Shown);
    }
  }
  EXPECT_EQ(templates,
            (std::vector{Language, DriveSecurity, RunTimePages, HealthDriver, HealthController,
                         BootMenuItem, LegacyGroup, BootMenuItem, LegacyGroup, DriverOptions}));
  EXPECT_GE(actions, 12u);
}

TEST_F(BoardForms, ADeletedOptionLeavesTheChoicesUntilTheChangeIsDiscarded) {
  for (const auto& [name, text] : {std::pair{u"Boot0001", u"Disk"}, {u"Boot001F", u"Stick"}}) {
    const LoadOption option{LOAD_OPTION_ACTIVE, text, BuildFileDevicePath(nullptr, u"\\a.efi")};
    fake::Plant({name, EFI_GLOBAL_VARIABLE}, SerializeLoadOption(option));
  }
  EnumerateBootOptions();
  fake::OpenSettings();
  const Texts all{u"Choose an option", u"Disk", u"Stick"};
  EXPECT_EQ(Choices(kDeleteBootOptionQuestion), all);

  const SETUP_CONTROL& row = Question(kDeleteBootOptionQuestion);
  KeepControlOldValue(&row);
  SetVariableCacheRange(row.variableIndex, 0, Bytes{1, 0});
  EXPECT_EQ(InvokeControlCallback(row, CallbackSelector::Change), EFI_SUCCESS);
  EXPECT_EQ(Choices(kDeleteBootOptionQuestion), (Texts{u"Choose an option", u"Stick"}));

  DiscardSetupChanges();
  EXPECT_EQ(Choices(kDeleteBootOptionQuestion), all);
}

// Its help offers 65535, which waits for a key; the box is as long as the largest value.
TEST_F(BoardForms, BootDelayTakesTheWaitForAKey) {
  fake::OpenSettings();
  const SETUP_CONTROL& delay = Question(kBootDelayQuestion);
  EXPECT_EQ(IfrGetMinimum(delay.ifr), 0u);
  EXPECT_EQ(IfrGetMaximum(delay.ifr), 0xFFFFu);
}

int32_t EFIAPI ReadSensor(Sensor sensor) {
  return sensor == Sensor::Rail12V ? 12048 : 0;
}

TEST_F(BoardForms, ReadingsFollowTheSensors) {
  fake::OpenSettings();
  EXPECT_EQ(Choices(kRail12VQuestion), Texts{u"N/A"});
  static BOARD_SENSOR_PROTOCOL sensors{ReadSensor, ReadSensor, ReadSensor};
  InstallProtocol(sensors);
  InvokeControlCallback(Question(kRail12VQuestion), CallbackSelector::Change);
  EXPECT_EQ(Choices(kRail12VQuestion), Texts{u"12.048 V"});
}

}  // namespace
}  // namespace qx
