#include <algorithm>

#include "forms/expression/evaluator.h"
#include "runtime/text.h"
#include "tests/host/forms/test_driver.h"

namespace qx {
namespace {

using namespace ifr;

const std::vector<std::u16string> kTexts = {u"abcdef", u"B", u"a,b,c", u",",       u"ab12",
                                            u"09",     u"",  u"true",  u"abc0x1F", u"42"};

Ifr Str(std::u16string_view text) {
  const auto id =
      static_cast<uint16_t>(std::ranges::find(kTexts, text) - kTexts.begin() + kFirstText);
  return Op(EFI_IFR_STRING_REF1_OP, id);
}

Ifr Rule(uint8_t id) {
  return Op(EFI_IFR_RULE_REF_OP, id);
}

std::string Describe(const Result<EXPRESSION_VALUE>& value) {
  if (!value) return "fails";
  if (value->text) return "'" + UnicodeToAscii(*value->text) + "'";
  if (value->IsBoolean()) return value->number ? "true" : "false";
  return value->IsInteger() ? FormatAscii("%lX", value->number) : "other";
}

TEST(Expressions, GiveWhatTheirOpcodesSay) {
  const auto rule = [](uint8_t id, const Ifr& expression) {
    return Op(EFI_IFR_RULE_OP, id)(expression);
  };
  const TestDriver driver(
      FormSet()(
          EfiVarStore(16),
          Form(1)(rule(1, Number(2)(Number(3), Op(EFI_IFR_ADD_OP))), rule(2, Rule(2)),
                  Op(EFI_IFR_RESET_BUTTON_OP, kPrompt, kPrompt, uint16_t{2}), Numeric({1, 0})),
          Form(2)(Numeric<uint32_t>({2, 4}))),
      kTexts);
  Build();
  SetValue(1, 7);
  SetValue(2, 0x10001);

  const Ifr ones = Op(EFI_IFR_ONES_OP);
  const Ifr big = Number(1ull << 32);
  const uint16_t one = 1;
  const std::pair<Ifr, std::string> cases[] = {
      {Equals(1, 7), "true"},
      {Equals(2, 1), "false"},
      {Equals(99, 0), "fails"},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, one, uint16_t{2}, one, uint16_t{7}), "true"},
      {Op(EFI_IFR_EQ_ID_VAL_LIST_OP, uint16_t{2}, uint16_t{900}, one), "false"},
      {Op(EFI_IFR_EQ_ID_ID_OP, one, uint16_t{2}), "false"},
      {Op(EFI_IFR_THIS_OP), "7"},
      {Number(2) + Op(EFI_IFR_QUESTION_REF2_OP), "10001"},
      {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP), "7"},
      {Number(1) + Op(EFI_IFR_QUESTION_REF3_OP, uint16_t{0}, kOtherGuid), "fails"},
      {True(False, Op(EFI_IFR_OR_OP), Op(EFI_IFR_NOT_OP)) + Number(1), "false"},
      {True + Number(1) + Op(EFI_IFR_AND_OP), "fails"},
      {True + True, "fails"},
      {Op(EFI_IFR_NOT_OP), "fails"},
      {True + Op(EFI_IFR_SECURITY_OP, kOtherGuid) + Op(EFI_IFR_AND_OP), "fails"},
      {True + Number(5) + Number(7) + Op(EFI_IFR_CONDITIONAL_OP), "5"},
      {ones + Number(0) + Op(EFI_IFR_GREATER_THAN_OP), "true"},
      {Number(3) + Op(EFI_IFR_DUP_OP) + Op(EFI_IFR_LESS_EQUAL_OP), "true"},
      {Number(3) + big + Op(EFI_IFR_MULTIPLY_OP), "300000000"},
      {ones + big + Op(EFI_IFR_DIVIDE_OP), "FFFFFFFF"},
      {big + Number(0) + Op(EFI_IFR_MODULO_OP), "fails"},
      {Number(9) + Number(4) + Op(EFI_IFR_SUBTRACT_OP), "5"},
      {Number(1) + Number(68) + Op(EFI_IFR_SHIFT_LEFT_OP), "10"},
      {Number(1) + Rule(1) + Op(EFI_IFR_ADD_OP), "6"},
      {Rule(2), "fails"},
      {Rule(3), "fails"},
      {Str(u"abc0x1F") + Op(EFI_IFR_TO_UINT_OP), "1F"},
      {Str(u"42") + Op(EFI_IFR_TO_UINT_OP), "2A"},
      {Number(255) + Op(EFI_IFR_TO_STRING_OP, EFI_IFR_STRING_UPPERCASE_HEX), "'FF'"},
      {ones + Op(EFI_IFR_TO_STRING_OP, EFI_IFR_STRING_UNSIGNED_DEC), "'-1'"},
      {Str(u"true") + Op(EFI_IFR_TO_BOOLEAN_OP), "true"},
      {True + Op(EFI_IFR_TO_STRING_OP, uint8_t{0}) + Op(EFI_IFR_TO_BOOLEAN_OP), "other"},
      {Str(u"B") + Str(u"09") + Op(EFI_IFR_CATENATE_OP), "'B09'"},
      {Str(u"B") + Str(u"ab12") + Op(EFI_IFR_LESS_THAN_OP), "true"},
      {Str(u"B") + Number(1) + Op(EFI_IFR_EQUAL_OP), "fails"},
      {Str(u"") + Op(EFI_IFR_LENGTH_OP), "0"},
      {Str(u"missing") + Op(EFI_IFR_LENGTH_OP), "fails"},
      {Str(u"abcdef") + Number(2) + Number(3) + Op(EFI_IFR_MID_OP), "'cde'"},
      {Str(u"abcdef") + Number(2) + ones + Op(EFI_IFR_MID_OP), "'cdef'"},
      {Str(u"abcdef") + Str(u"B") + Number(0) + Op(EFI_IFR_FIND_OP, uint8_t{1}), "1"},
      {Str(u"abcdef") + Str(u"B") + Number(0) + Op(EFI_IFR_FIND_OP, uint8_t{0}),
       "FFFFFFFFFFFFFFFF"},
      {Str(u"a,b,c") + Str(u",") + Number(1) + Op(EFI_IFR_TOKEN_OP), "'b'"},
      {Str(u"a,b,c") + Str(u",") + ones + Op(EFI_IFR_TOKEN_OP), "''"},
      {Str(u"ab12") + Str(u"09") + Number(0) + Op(EFI_IFR_SPAN_OP, uint8_t{0}), "2"},
      {Str(u"ab12") + Str(u"09") + Number(2) + Op(EFI_IFR_SPAN_OP, uint8_t{1}), "4"},
  };
  for (const auto& [expression, expected] : cases) {
    const Ifr condition = SuppressIf(expression);
    EXPECT_EQ(Describe(EvaluateIfrExpression(QuestionOf(1), IfrOp(condition.bytes))), expected)
        << testing::PrintToString(expression.bytes);
  }

  Ifr doubling = Str(u"B");
  for (int times = 0; times < 64; ++times) doubling += Op(EFI_IFR_DUP_OP) + Op(EFI_IFR_CATENATE_OP);
  EXPECT_FALSE(EvaluateIfrExpression(QuestionOf(1), IfrOp(SuppressIf(doubling).bytes)));
}

TEST(Expressions, AFormMapQuestionReadsAndWritesThroughItsExpressions) {
  const auto access = [](uint8_t code, uint16_t offset) {
    return Op(code, kStoreId, offset, EFI_IFR_TYPE_NUM_SIZE_8);
  };
  const Ifr map = Op(EFI_IFR_MAP_OP)(Number(1), Number(10), Number(2), Number(20));
  const TestDriver driver(FormSet()(
      EfiVarStore(4),
      Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}, kPrompt, EFI_HII_STANDARD_FORM_GUID)(
          Numeric({1, 0}), Numeric({2, 1})(Op(EFI_IFR_READ_OP), access(EFI_IFR_GET_OP, 0)(map)),
          Numeric({3, 2})(Op(EFI_IFR_WRITE_OP), Op(EFI_IFR_THIS_OP)(access(EFI_IFR_SET_OP, 3))),
          Numeric({4, 3})(Op(EFI_IFR_READ_OP), Number(5)(Op(EFI_IFR_BITWISE_NOT_OP))))));
  Build();
  const auto after = [](EFI_QUESTION_ID source, uint64_t value, EFI_QUESTION_ID result) {
    SetValue(source, value);
    for (const SETUP_CONTROL* control : PageOf(1).controls) EvaluateControlConditions(*control);
    return ValueOf(result);
  };
  EXPECT_EQ(after(1, 2, 2), 20u);
  EXPECT_EQ(after(1, 3, 2), 20u) << "no pair matches, so nothing is written";
  EXPECT_EQ(after(3, 9, 4), 9u) << "and neither by an expression with an unknown opcode";
}

}  // namespace
}  // namespace qx
