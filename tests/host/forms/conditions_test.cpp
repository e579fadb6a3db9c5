/*
 * Builds small forms with conditions around their controls and checks the state that comes out:
 * shown, grayed, hidden or refused on submit. A condition reads the value cache when it is
 * evaluated, so tests change a value with SetValue and ask again without a new Build. StateOf asks
 * for a control and OptionValues for the choices that remain in its list. Later tests cover user
 * access, the message of a failed submit check, and controls copied from a template, whose
 * conditions must change without touching the original.
 */
#include "core/passwords/password_record.h"
#include "forms/controls/control_copy.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "runtime/text.h"
#include "tests/host/forms/test_driver.h"

namespace qx {
namespace {

using namespace ifr;
using enum CONTROL_STATE;

CONTROL_STATE StateOf(EFI_QUESTION_ID id) {
  return EvaluateControlConditions(QuestionOf(id));
}

// The option list is worked out anew on each call, so it follows the values that are in the cache
// at that moment.
std::vector<uint64_t> OptionValues(const SETUP_CONTROL& control) {
  std::vector<uint64_t> values;
  for (const ControlOption& option : GetControlOptionList(control).options) {
    values.push_back(option.value);
  }
  return values;
}

TEST(Conditions, ACheckboxHidesAndGraysDependentRowsAndOptions) {
  // A suppressed option leaves the list, while a grayed one stays in it: with question 1 at 1,
  // option 5 goes and 6 remains.
  const TestDriver driver(OneForm(
      Checkbox({1}), SuppressIf(Equals(1, 1), Numeric({2, 1})),
      GrayOutIf(Equals(1, 1), Numeric({3, 2})),
      OneOf({4, 3})(SuppressIf(Equals(1, 1), Option(5)), GrayOutIf(True, Option(6)), Option(7))));
  Build();
  EXPECT_EQ(std::pair(StateOf(2), StateOf(3)), std::pair(Shown, Shown));
  EXPECT_EQ(OptionValues(QuestionOf(4)), (std::vector<uint64_t>{5, 6, 7}));
  SetValue(1, 1);
  EXPECT_EQ(std::pair(StateOf(2), StateOf(3)), std::pair(Hidden, Grayed));
  EXPECT_EQ(OptionValues(QuestionOf(4)), (std::vector<uint64_t>{6, 7}));
}

// The state comes from the scopes that enclose the control, and hiding wins over graying. A scope
// that closed earlier, such as the empty SuppressIf next to the row, has no effect, nor has a
// condition around another form. An expression that names the missing question 99 fails and hides
// nothing.
TEST(Conditions, OnlyThoseAroundAControlCount) {
  const Ifr row = Checkbox({1});
  Ifr deep = GrayOutIf(True, row);
  // Eighty conditions that are false must not hide the gray one inside them, however deep it lies.
  for (int depth = 0; depth < 80; ++depth) deep = SuppressIf(False, deep);
  const std::tuple<const char*, Ifr, CONTROL_STATE> cases[] = {
      {"gray outside", Form(1)(GrayOutIf(True, SuppressIf(False, row))), Grayed},
      {"hidden inside gray", Form(1)(GrayOutIf(True, SuppressIf(True, row))), Hidden},
      {"disabled", Form(1)(Op(EFI_IFR_DISABLE_IF_OP)(True, row)), Hidden},
      {"failing", Form(1)(SuppressIf(Equals(99, 0), row)), Shown},
      {"empty neighbour", Form(1)(SuppressIf(False, SuppressIf(True), row)), Shown},
      {"in a subtitle", Form(1)(SuppressIf(False, Subtitle()(row), SuppressIf(True, Text()))),
       Shown},
      {"inside a subtitle", Form(1)(SuppressIf(False, Subtitle()(GrayOutIf(True, row)))), Grayed},
      {"very deep", Form(1)(deep), Grayed},
      {"around the form", GrayOutIf(True, SuppressIf(True, Form(2)()), Form(1)(row)), Grayed},
      {"around and inside", GrayOutIf(True, Form(1)(SuppressIf(True, row))), Hidden},
      {"around another form", GrayOutIf(True, Form(2)()) + Form(1)(row), Shown},
  };
  for (const auto& [name, forms, expected] : cases) {
    // The driver lives for one round, so the next case can use form 1 and question 1 again.
    const TestDriver driver(FormSet()(EfiVarStore(1), forms));
    Build();
    EXPECT_EQ(StateOf(1), expected) << name;
  }
}

TEST(Conditions, UserAccessOverrulesThem) {
  const TestDriver driver(OneForm(GrayOutIf(True, Checkbox({1}))));
  Build();
  // With the access level as it is at the start, this setting shows the control and even lifts the
  // constant GrayOutIf. Under restricted access the same setting hides it.
  QuestionOf(1).userAccess = UserAccess::Hidden;
  EXPECT_EQ(StateOf(1), Shown);
  gSystemAccessLevel = AccessLevel::Restricted;
  EXPECT_EQ(StateOf(1), Hidden);
}

TEST(Conditions, ANoSubmitCheckOnItsOwnQuestionShowsItsError) {
  // The message box is a plain function pointer and its lambda cannot capture, so the text goes
  // through a static.
  static std::u16string shown;
  static POST_SERVICES_PROTOCOL services{};
  services.MessageBox = [](const char16_t*, const char16_t* text, MESSAGE_BOX_TYPE, uint8_t*)
                            EFIAPI {
                              shown = text;
                              return EFI_SUCCESS;
                            };
  InstallProtocol(services);
  // Pushes the value of the question that the check belongs to; the operators in its scope work on
  // that value.
  const Ifr self = Op(EFI_IFR_THIS_OP);
  const TestDriver driver(
      OneForm(Numeric({1})(Op(EFI_IFR_NO_SUBMIT_IF_OP,
                              kFirstText)(self(Number(9), Op(EFI_IFR_GREATER_THAN_OP)))),
              String({2, 2}, 4)(Op(EFI_IFR_NO_SUBMIT_IF_OP, uint16_t{kFirstText + 1})(
                  self(Op(EFI_IFR_LENGTH_OP), Number(2), Op(EFI_IFR_LESS_THAN_OP))))),
      {u"Too large", u"Too short"});
  Build();
  // The number is 0 and the text empty, and neither is reported, although an empty text is shorter
  // than 2.
  EXPECT_FALSE(CheckNoSubmitConditions());
  SetValue(2, 'x');
  EXPECT_TRUE(CheckNoSubmitConditions());
  EXPECT_EQ(shown, u"Too short");
  // Now 10 is greater than 9 while the text is still one character long. The last box shown must
  // be the number's, so the text's message may not follow it.
  SetValue(1, 10);
  EXPECT_TRUE(CheckNoSubmitConditions());
  EXPECT_EQ(shown, u"Too large");
}

TEST(Conditions, ACopyOfATemplateChangesApartFromIt) {
  SetupBlob blob = PlaceholderBlob();
  blob.specialVariables.push_back({.guid = kOtherGuid});
  const TestDriver driver(FormSet()(
      EfiVarStore(8),
      Op(EFI_IFR_VARSTORE_OP, kOtherGuid, uint16_t{2}, uint16_t{2}, std::string_view("Count")),
      Form(1)(Checkbox({1}), Numeric<uint16_t>({2, 0, 0, 2}),
              GrayOutIf(Equals(1, 1), SuppressIf(Equals(2, 3), Text()),
                        SuppressIf(Equals(2, kTemplateCompareValue), OneOf({3, 2})(Option(1))),
                        Checkbox({4, 1})))));
  Build(blob);
  // Three comparisons are near the control. The outer one tests question 1 and the neighbour
  // compares with 3, so the search must settle on the enclosing one that holds the template value.
  const ConditionTest test = FindConditionEqualityOpcode(QuestionOf(3));
  EXPECT_EQ(test.value, kTemplateCompareValue);
  EXPECT_EQ(test.variableIndex, QuestionOf(2).variableIndex);
  // Question 4 is inside the gray condition as well, but a comparison without the template value
  // does not count.
  EXPECT_EQ(GetConditionCompareValue(QuestionOf(4)), kNoCompareValue);

  SETUP_CONTROL copy = QuestionOf(3);
  // The copied struct still refers to the template's IFR. It needs IFR of its own before the
  // compare value and the offset are changed, or the template would change with it.
  ASSERT_TRUE(CloneControlIfr(copy));
  SetConditionCompareValue(copy, 5);
  SetControlVarOffset(copy, 6);
  // The second clone replaces the template's option with generated ones and must carry over the 5
  // and the offset 6 set before.
  ASSERT_TRUE(CloneControlIfrForOptions(copy, std::vector<GeneratedOption>{{1, 8}, {2, 9}}));
  SetValue(2, 5);
  EXPECT_EQ(EvaluateControlConditions(copy), Hidden);
  EXPECT_EQ(IfrGetVarOffset(copy), 6);
  EXPECT_EQ(OptionValues(copy), (std::vector<uint64_t>{8, 9}));
  // The template still compares with its own value, so a 5 in question 2 hides the copy alone.
  EXPECT_EQ(StateOf(3), Shown);
  EXPECT_EQ(IfrGetVarOffset(QuestionOf(3)), 2);
}

}  // namespace
}  // namespace qx
