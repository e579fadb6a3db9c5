// The change list and "BiosEventLog", on the reference board's forms and on a small formset of
// every kind of setting that the list compares.

#include <gtest/gtest.h>

#include "change_forms.h"
#include "core/boot/enumeration.h"
#include "core/hooks/hook_table.h"
#include "core/strings/hii_strings.h"
#include "core/variables/defaults.h"
#include "forms/builder/builder.h"
#include "forms/controls/driver_call.h"
#include "forms/editing/changes.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "frontend/board/board_facts.h"
#include "frontend/change_log/change_list.h"
#include "frontend/change_log/event_log.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/drives/settings_text.h"
#include "runtime/load_option.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/setup_questions.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/desktop/desktop.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_variables.h"
#include "uefi/board/tuning_variables.h"

namespace qx {
namespace {

using Lines = std::vector<std::u16string>;

const std::u16string kNoChanges = u"You have not made any changes to the BIOS settings.";

// As when the graphical pages are first entered.
void EnterSetup() {
  // The settings are opened first, because the kept cache is the copy of them that later edits are
  // compared with. The pending log is global and would otherwise carry over from an earlier test.
  fake::OpenSettings();
  KeepVariableCache();
  gPendingLog = {};
}

using fake::Question;

// Writes to the variable cache only, as an edit on a page does before it is saved. The value must
// be given in its stored width, lowest byte first.
void Set(const SETUP_CONTROL& control, ByteView value) {
  ASSERT_EQ(SetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), value),
            EFI_SUCCESS);
}

Bytes StoredLog() {
  return fake::Stored(kBiosEventLogVariable);
}

// Takes a view and not a plain pointer, so that zeros inside the log are kept.
Bytes LogBytes(std::u16string_view text) {
  const ByteView bytes = BytesOfElements(text);
  return Bytes(bytes.begin(), bytes.end());
}

class BoardChangeLog : public fake::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    EnterSetup();
  }
};

TEST_F(BoardChangeLog, AChangedOptionIsListedAndLoggedOnSave) {
  EXPECT_EQ(PendingChangeItems(), Lines{kNoChanges});
  EXPECT_FALSE(gPendingLog.write);

  const SETUP_CONTROL& boost = Question(u"Performance Boost");
  Set(boost, Bytes{1});
  const Lines lines{u"Performance Boost [Disabled]->[Enabled]"};
  EXPECT_EQ(PendingChangeItems(), lines);
  // Building the list also prepares the log: listing a change is what arms the write that the save
  // carries out.
  EXPECT_TRUE(gPendingLog.write);

  // A build after Cancel replaces the pending log; one without changes turns it off only for
  // itself.
  Set(boost, Bytes{0});
  EXPECT_EQ(PendingChangeItems(), Lines{kNoChanges});
  Set(boost, Bytes{1});
  EFI_TIME time{2019, 3, 7, 14, 5, 9};
  // Fixes the clock before the last build and the save, so that the time stamp in the log can be
  // compared exactly.
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
  EXPECT_EQ(PendingChangeItems(), lines);

  ASSERT_EQ(SaveStateOnExit(), EFI_SUCCESS);
  EXPECT_TRUE(gResetRequired);
  EXPECT_TRUE(CDesktop::GetInstance().IsRunExiting());
  // The length is given because the text has zeros inside it: 21 characters of time stamp and 39
  // of the change, each with its terminator, make 62.
  const std::u16string_view log(u"[2019/03/07 14:05:09]\0Performance Boost [Disabled]->[Enabled]\0",
                                62);
  EXPECT_EQ(StoredLog(), LogBytes(log));
  EXPECT_EQ(BiosEventLogItems(), (Lines{u"[2019/03/07 14:05:09]", lines[0]}));
}

TEST_F(BoardChangeLog, NoChangesWriteNoLog) {
  EXPECT_EQ(BiosEventLogItems(), Lines{kNoChanges});
  EXPECT_EQ(PendingChangeItems(), Lines{kNoChanges});
  // A save without changes succeeds and leaves the variable absent, so no log holding only a time
  // stamp is stored.
  ASSERT_EQ(SaveStateOnExit(), EFI_SUCCESS);
  EXPECT_TRUE(StoredLog().empty());
}

// The driver that showed its forms through SendForm gets control back, and resets if it must.
TEST_F(BoardChangeLog, ASaveUnderSendFormLeavesWithoutAReset) {
  Set(Question(u"Performance Boost"), Bytes{1});
  // Cleared first, since an earlier test may have left it on and the check below must show that
  // this save did not set it.
  gResetRequired = false;
  // Stands for forms shown by another driver's call, and puts the old request back when the test
  // ends.
  const ScopedValue shownForms(gSendFormRequest, std::optional(SendFormRequest{}));
  ASSERT_EQ(SaveStateOnExit(), EFI_SUCCESS);
  EXPECT_TRUE(CDesktop::GetInstance().IsRunExiting());
  EXPECT_TRUE(gChangesSaved);
  EXPECT_FALSE(gResetRequired);
}

TEST_F(BoardChangeLog, ARefusedSaveKeepsTheOldLogAndTheChanges) {
  // 21 and 14 characters with their two terminators make 37.
  const Bytes older = LogBytes(std::u16string(u"[2025/01/02 03:04:05]\0Older [A]->[B]\0", 37));
  fake::Plant(kBiosEventLogVariable, older);
  // Both on: the board's no-submit check stops the save.
  Set(Question(u"Performance Boost"), Bytes{1});
  Set(Question(u"Power Saving Mode"), Bytes{1});
  EXPECT_EQ(PendingChangeItems().size(), 2u);
  // Both flags start off, so that finding them off after the save shows that the refusal left them
  // alone.
  gResetRequired = false;
  gChangesSaved = false;

  EXPECT_TRUE(EFI_ERROR(SaveStateOnExit()));
  EXPECT_EQ(StoredLog(), older);
  EXPECT_FALSE(gResetRequired);
  EXPECT_FALSE(gChangesSaved);
  // The edits are still in the cache after the refusal, so the user can correct one and save
  // again.
  EXPECT_EQ(PendingChangeItems().size(), 2u);
}

// Looks for the prompt only on pages with the given title, for prompts that several pages share.
// Pages without a handle have no strings to look up and are skipped.
const SETUP_CONTROL& QuestionOnPage(std::u16string_view title, std::u16string_view prompt) {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle || HiiText(page.handle, page.title) != title) continue;
    for (const SETUP_CONTROL* control : page.controls) {
      if (HiiText(control->handle, control->prompt) == prompt) return *control;
    }
  }
  // This does not end the test, so an empty control that outlives the call is returned to keep the
  // reference valid.
  ADD_FAILURE() << "no question on " << UnicodeToAscii(title);
  static const SETUP_CONTROL none;
  return none;
}

// Each fan's page asks the same questions: a line names the fan by its page's title.
TEST_F(BoardChangeLog, ASharedPromptIsNamedByItsPage) {
  // This prompt already names its fan, so its line gets no page title; the temperature prompt is
  // the same on each fan's page and does.
  Set(QuestionOnPage(u"Chassis Fan 1", u"Chassis Fan 1 Profile"),
      Bytes{static_cast<uint8_t>(FanProfile::Manual)});
  Set(QuestionOnPage(u"Chassis Fan 1", u"Upper Temperature (°C)"), Bytes{75});
  EXPECT_EQ(PendingChangeItems(), (Lines{u"Chassis Fan 1 Profile [Standard]->[Manual]",
                                         u"Chassis Fan 1: Upper Temperature (°C) [70]->[75]"}));
}

template <typename Record>
Bytes& CachedRecord() {
  // Finds the variable by name and GUID together and returns the cached bytes themselves, so a
  // write through the result is an edit. When nothing matches, the expectation fails and entry 0
  // stands in.
  const auto index = FindVariable([](VariableIndex, const SETUP_VARIABLE& variable) {
    return variable.name == Record::kName && variable.guid == Record::kGuid;
  });
  EXPECT_TRUE(index);
  return CacheEntry(gVariableCache, index.value_or(0));
}

uint8_t EFIAPI BothProfiles() {
  return 3;
}

// The QX Mode page changes these outside any question; "Save & reset" stores them all the same.
class QxModeChoices : public fake::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The order matters: the options and their order are stored first, then enumerated, and only
    // then is the setup entered, so that the kept copy already holds the starting boot order.
    for (const auto& [number, name] : {std::pair{1, u"First disk"}, {2, u"Second disk"}}) {
      const LoadOption option{LOAD_OPTION_ACTIVE, name, BuildFileDevicePath(nullptr, u"\\a.efi")};
      const std::u16string variable = OptionVariableName(u"Boot", static_cast<uint16_t>(number));
      fake::Plant({variable.c_str(), EFI_GLOBAL_VARIABLE}, SerializeLoadOption(option));
    }
    // The boot order is a list of 16-bit numbers, lowest byte first: option 1, then option 2.
    fake::Plant(kBootOrderVariable, Bytes{1, 0, 2, 0});
    EnumerateBootOptions();
    EnterSetup();
  }
};

TEST_F(QxModeChoices, TheTuningModeMemoryProfileAndBootPriorityAreListed) {
  MEMORY_PROFILE_PROTOCOL profiles{.SupportState = BothProfiles};
  // The profile protocol is a local object, so the global pointer must be put back before the test
  // returns.
  const ScopedValue board(gMemoryProfile, &profiles);
  EXPECT_EQ(PendingChangeItems(), Lines{kNoChanges});

  // These edits go straight into the cached records, since there is no question to pass to Set.
  CachedRecord<SETUP_DATA>()[offsetof(SETUP_DATA, ocMode)] = 0;
  CachedRecord<TUNING_SETTINGS>()[offsetof(TUNING_SETTINGS, memoryProfile)] = 1;
  CacheEntry(gVariableCache, variable_index::kBootOrder) = Bytes{2, 0, 1, 0};
  EXPECT_EQ(
      PendingChangeItems(),
      (Lines{u"QX System Tuning [Normal]->[Power Saving]", u"K.R.V.T. [Disabled]->[Profile#1]",
             u"Boot Priority [First disk, Second disk]->[Second disk, First disk]"}));
  ASSERT_EQ(SaveStateOnExit(), EFI_SUCCESS);
  // The time stamp and the three changes.
  EXPECT_EQ(ParseBiosEventLog(StoredLog()).size(), 4u);
}

// A boot priority of many options keeps the line whole: both lists and their brackets.
TEST_F(QxModeChoices, ALongBootPriorityShowsTheChangedPlacesWithinOneLine) {
  // The name's digit is made by adding the number to '0', so this can go no higher than 9.
  constexpr uint16_t kOptions = 9;
  Bytes listed;
  for (uint16_t number = 1; number <= kOptions; ++number) {
    const std::u16string name = u"Drive " + std::u16string(1, static_cast<char16_t>(u'0' + number));
    const LoadOption option{LOAD_OPTION_ACTIVE, name, BuildFileDevicePath(nullptr, u"\\a.efi")};
    fake::Plant({OptionVariableName(u"Boot", number).c_str(), EFI_GLOBAL_VARIABLE},
                SerializeLoadOption(option));
    listed.insert(listed.end(), {static_cast<uint8_t>(number), 0});
  }
  // Replaces the order of two that SetUp stored; the options are then enumerated again so that the
  // new names are known.
  fake::Plant(kBootOrderVariable, listed);
  EnumerateBootOptions();
  const auto order = [](std::initializer_list<uint8_t> numbers) {
    Bytes bytes;
    for (const uint8_t number : numbers) bytes.insert(bytes.end(), {number, 0});
    return bytes;
  };
  // In the first case only places 4 and 5 differ, so the equal places on both sides shrink to
  // dots. In the second the change begins at the first place, and what does not fit after four
  // names is cut.
  const struct {
    Bytes now;
    const char16_t* line;
  } kCases[] = {
      {order({1, 2, 3, 5, 4, 6, 7, 8, 9}),
       u"Boot Priority [..., Drive 4, Drive 5, ...]->[..., Drive 5, Drive 4, ...]"},
      {order({9, 8, 7, 6, 5, 4, 3, 2, 1}),
       u"Boot Priority [Drive 1, Drive 2, Drive 3, Drive 4, ...]->"
       u"[Drive 9, Drive 8, Drive 7, Drive 6, ...]"},
  };
  for (const auto& c : kCases) {
    // Sets both sides for each case: the kept cache gives the old list and the variable cache the
    // new one.
    CacheEntry(gKeptVariableCache, variable_index::kBootOrder) = order({1, 2, 3, 4, 5, 6, 7, 8, 9});
    CacheEntry(gVariableCache, variable_index::kBootOrder) = c.now;
    const Lines items = PendingChangeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], c.line);
    EXPECT_LE(items[0].size(), kChangeLineLength);
  }
}

// They have no question, yet F5 gives them their defaults as it gives every question its own.
TEST_F(QxModeChoices, TheDefaultsReachThem) {
  // Both values are moved off their defaults first, as the hook could otherwise do nothing and
  // still pass.
  CachedRecord<SETUP_DATA>()[offsetof(SETUP_DATA, ocMode)] = 0;
  CachedRecord<TUNING_SETTINGS>()[offsetof(TUNING_SETTINGS, memoryProfile)] = 1;
  DispatchHookWithArgs(HOOK_LOAD_DEFAULTS, gStdDefaults);
  EXPECT_EQ(CachedRecord<SETUP_DATA>()[offsetof(SETUP_DATA, ocMode)],
            static_cast<uint8_t>(OcMode::Normal));
  EXPECT_EQ(CachedRecord<TUNING_SETTINGS>()[offsetof(TUNING_SETTINGS, memoryProfile)], 0);
}

TEST(ChangeLog, EachKindOfSettingShowsItsOldAndNewValue) {
  fake::StartDriverWith(change_forms::kForms);
  EnterSetup();
  // One byte of 0xFF in a signed question is listed as -1. Ratio is shown in hexadecimal, so 0x20
  // reads as 20.
  Set(Question(u"Offset"), Bytes{0xFF});
  Set(Question(u"Ratio"), Bytes{0x20, 0});
  Set(Question(u"Twin"), Bytes{1});
  // Same prompt, same texts: one line.
  for (const SETUP_PAGE& page : SetupPages()) {
    // Turns on every checkbox of the formset; those that share prompt and texts must still give a
    // single Twin line.
    for (const SETUP_CONTROL* control : page.controls) {
      if (control->type == CONTROL_TYPE::Checkbox) Set(*control, Bytes{1});
    }
  }
  Set(Question(u"Name"), LogBytes(u"wxyz"));
  EXPECT_EQ(PendingChangeItems(), (Lines{u"Offset [0]->[-1]", u"Ratio [10]->[20]",
                                         u"Twin [Disabled]->[Enabled]", u"Name [abcd]->[wxyz]"}));
  // The settings text prints numbers alike.
  const Lines settings = BuildSettingsText({}).lines;
  // Only the current value appears here, in the same number format as in the change list.
  EXPECT_EQ(settings.at(0), u"Offset [-1]");
  EXPECT_EQ(settings.at(1), u"Ratio [20]");
}

TEST(ChangeLog, NumbersAreShownWholeAndSignedFromTheirWidth) {
  // The bytes are stored lowest first. The two-byte 0x8000 is -32768 because the sign comes from
  // the top bit of the stored width, and the five-byte value, 4294967296, would be lost if it were
  // cut to 32 bits.
  const struct {
    Bytes value;
    unsigned base;
    std::u16string text;
  } cases[] = {
      {{0xFF}, kSignedBase, u"-1"},
      {{0x7F}, kSignedBase, u"127"},
      {{0x00, 0x80}, kSignedBase, u"-32768"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kSignedBase, u"-1"},
      {{0xFF}, kUnsignedBase, u"255"},
      {{0x00, 0x00, 0x00, 0x00, 0x01}, kUnsignedBase, u"4294967296"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kHexBase, u"ffffffffffffffff"},
  };
  for (const auto& [value, base, text] : cases) {
    // The base is needed for the reading as well as the printing: 0xFF widens to -1 when signed
    // and to 255 when unsigned.
    EXPECT_EQ(FormatNumericValueText(base, NumericValueOf(value, base)), text) << base;
  }
}

// A number is listed as its box on the page shows it; the flags' fourth display form, which names
// nothing, reads as unsigned decimal in both.
TEST(ChangeLog, EachDisplayFormOfTheFlagsGivesTheTextThatThePageShows) {
  // The one byte 200 is read in each form: 200 - 256 = -56 when signed, and 0xC8 in hexadecimal.
  const struct {
    uint8_t display;
    unsigned base;
    std::u16string text;
  } cases[] = {
      {0x00, kSignedBase, u"-56"},
      {0x10, kUnsignedBase, u"200"},
      {0x20, kHexBase, u"c8"},
      {0x30, kUnsignedBase, u"200"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.display));
    // Lives for one round of the loop, so each display form is built from a formset of its own.
    const TestDriver driver(OneForm(ifr::NumberShownAs<uint8_t>({1, 0}, test.display)));
    Build();
    const unsigned base = NumericDisplayBase(QuestionOf(1));
    EXPECT_EQ(base, test.base);
    EXPECT_EQ(FormatNumericValueText(base, NumericValueOf(Bytes{200}, base)), test.text);
  }
}

TEST(ChangeLog, ADamagedLogIsShownAsFarAsItIsSound) {
  // The lengths are explicit because of the zeros inside. A last line without its terminator still
  // counts, and half a character at the end is dropped.
  const struct {
    std::u16string_view text;
    size_t extraByte;  // An odd byte at the end.
    Lines items;
  } cases[] = {
      {std::u16string_view(u"[t]\0a\0b\0", 8), 0, {u"[t]", u"a", u"b"}},
      {std::u16string_view(u"[t]\0unended", 11), 0, {u"[t]", u"unended"}},
      {std::u16string_view(u"[t]\0ab", 6), 1, {u"[t]", u"ab"}},
      {std::u16string_view(u"", 0), 1, {}},
  };
  for (const auto& [text, extraByte, items] : cases) {
    Bytes log = LogBytes(text);
    log.resize(log.size() + extraByte, 0x41);
    EXPECT_EQ(ParseBiosEventLog(log), items);
  }

  // Parsing works on the bytes alone, but BiosEventLogItems reads the stored variable and so needs
  // a started driver.
  fake::StartDriverOnBoard();
  fake::Plant(kBiosEventLogVariable, Bytes{0x41});
  // A log with no whole character holds no lines, and is shown like a missing one.
  EXPECT_EQ(BiosEventLogItems(), Lines{kNoChanges});
  fake::Plant(kBiosEventLogVariable, LogBytes(u"[t]"));
  EXPECT_EQ(BiosEventLogItems(), Lines{u"[t]"});
}

TEST(ChangeLog, AVariableThatArrivesLaterKeepsItsStartingValue) {
  fake::StartDriverWith(change_forms::kForms);
  fake::OpenSettings();
  const SETUP_CONTROL& ratio = Question(u"Ratio");
  // Cuts the kept cache to the entries before Ratio's variable, as if that variable had been added
  // after the copy was taken.
  gKeptVariableCache.assign(ratio.variableIndex, {});
  // Copies the present values from this index on, so the late variable has something to be
  // compared with and its starting value is not listed as a change.
  KeepNewVariables(ratio.variableIndex);
  EXPECT_EQ(PendingChangeItems(), Lines{kNoChanges});
}

}  // namespace
}  // namespace qx
