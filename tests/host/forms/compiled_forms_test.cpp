// The forms compiler against the engine: the blob and the IFR must tell the same story.
#include "every_control.h"
#include "forms/controls/conditions.h"
#include "forms/model/setup_blob.h"
#include "forms/model/setup_data.h"
#include "runtime/format.h"
#include "tests/host/support/started_driver.h"

namespace qx {
namespace {

// Puts the properties of a control that both ways of building must agree on into one line of text,
// so that a mismatch can be read in the test output.
std::string Describe(const SETUP_CONTROL& control) {
  const bool isQuestion = control.ifr && control.type != CONTROL_TYPE::Rule;
  // A control with a scratch offset, or without a variable offset, has no place in a variable to
  // compare.
  const bool isStored = !control.scratchOffset && IfrGetVarOffset(control) != kNoVarOffset;
  std::string text =
      FormatAscii("type %d id %d strings %d %d flags %d%d%d%d refresh %d opcode %d state %d",
                  control.type, control.questionId, control.prompt, control.help, control.callback,
                  control.resetRequired, control.readOnly, control.hasRefreshId,
                  control.refreshTicks, isQuestion, EvaluateControlConditions(control));
  if (isStored) text += FormatAscii(" at %d:%d", control.variableIndex, IfrGetVarOffset(control));
  // Zero bytes are skipped, which keeps the line short; the positions of the remaining bytes are
  // not part of the comparison.
  for (const uint8_t byte : control.standardDefault) {
    if (byte != 0) text += FormatAscii(" %02x", byte);
  }
  return text;
}

// Lists the pages and their controls in the engine's order, so a control that moved counts as a
// difference too. Pages without a handle, empty controls and checks are left out.
std::vector<std::string> DescribePages() {
  std::vector<std::string> lines;
  for (const SETUP_PAGE& page : SetupPages()) {
    if (!page.handle) continue;
    lines.push_back(FormatAscii("form %d title %d modal %d parent %d", page.formId, page.title,
                                page.modal, GetPageById(page.parentKey)->formId));
    for (const SETUP_CONTROL* control : page.controls) {
      if (control->type == CONTROL_TYPE::None || control->IsCheck()) continue;
      lines.push_back(Describe(*control));
    }
  }
  return lines;
}

// Opens the settings twice, once from the blob and once by parsing the IFR, and compares the two
// descriptions.
void ExpectTheParserToAgreeWithTheBlob() {
  fake::OpenSettings();
  const auto fromBlob = DescribePages();

  FreeBuiltSetupData();
  SetupBlob outOfDate = GetSetupBlob();
  // A length that no longer matches the installed package marks the blob's last form set as out of
  // date, which makes the engine parse the forms instead.
  ++outOfDate.formSets.back().packageLength;
  InstallSetupBlob(outOfDate);
  fake::OpenSettings();
  // The last page has a form once it has been parsed. Without this check the blob could end up
  // being compared with itself.
  ASSERT_TRUE(SetupPages().back().form);
  const auto parsed = DescribePages();
  // The sizes must match first, as the loop indexes both lists with one counter.
  ASSERT_EQ(parsed.size(), fromBlob.size());
  for (size_t line = 0; line < parsed.size(); ++line) EXPECT_EQ(parsed[line], fromBlob[line]);
}

TEST(CompiledForms, EveryControlIsParsedAsTheBlobHasIt) {
  fake::StartDriverWith(every_control::kForms);
  ExpectTheParserToAgreeWithTheBlob();
}

TEST(CompiledForms, TheBoardsFormsAreParsedAsTheBlobHasThem) {
  fake::StartDriverOnBoard();
  ExpectTheParserToAgreeWithTheBlob();
}

TEST(CompiledForms, ConditionsMeanWhatTheDescriptionSays) {
  using enum CONTROL_STATE;
  fake::StartDriverWith(every_control::kForms);
  fake::OpenSettings();
  const SETUP_CONTROL& number = *FindQuestion(every_control::kNumberQuestion, 1);
  const SETUP_CONTROL& choice = *FindQuestion(every_control::kChoiceQuestion, 1);
  // The check has no question id to search by, so it is found by its kind. Form 1 must contain
  // one, because the result is dereferenced at once.
  const SETUP_CONTROL& check =
      **std::find_if(GetPageById(1)->controls.begin(), GetPageById(1)->controls.end(),
                     [](const SETUP_CONTROL* c) { return c->IsCheck(); });
  const struct {
    Bytes store;  // Flag, hidden and number.
    CONTROL_STATE number, choice, check;
  } cases[] = {
      {{1, 0, 0, 0xF3, 1}, Shown, Shown, Shown},    {{0, 0, 0, 0xF3, 1}, Grayed, Grayed, Shown},
      {{1, 4, 0, 0xF3, 1}, Hidden, Shown, Shown},   {{1, 0, 0, 0xF4, 1}, Shown, Hidden, NoSubmit},
      {{1, 2, 0, 0xF4, 1}, Shown, Shown, NoSubmit},
  };
  // The last two bytes are 0x01F3 or 0x01F4, low byte first, so 499 or 500: that single step turns
  // the check to NoSubmit. A flag of 0 grays number and choice, a second byte of 4 hides the
  // number, and a 2 there keeps the choice visible at 500.
  for (const auto& expected : cases) {
    // The three bytes groups share one variable, so a single write from offset 0 sets up the whole
    // case.
    SetVariableCacheRange(number.variableIndex, 0, expected.store);
    EXPECT_EQ(EvaluateControlConditions(number), expected.number);
    EXPECT_EQ(EvaluateControlConditions(choice), expected.choice);
    EXPECT_EQ(EvaluateControlConditions(check), expected.check);
  }
}

}  // namespace
}  // namespace qx
