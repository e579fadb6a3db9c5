#include "core/strings/hii_strings.h"
#include "forms/builder/builder.h"
#include "forms/editing/changes.h"
#include "forms/front_end.h"
#include "forms/ifr/ifr_fields.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

using namespace ifr;
using Type = CONTROL_TYPE;

std::vector<CONTROL_TYPE> TypesOn(EFI_FORM_ID form) {
  std::vector<CONTROL_TYPE> types;
  for (const SETUP_CONTROL* control : PageOf(form).controls) types.push_back(control->type);
  return types;
}

Ifr Check(uint8_t code) {
  return Op(code, kPrompt)(False);
}

TEST(FormParser, MakesAControlOfEachStatementQuestionAndCheck) {
  const Ifr marker = Op(EFI_IFR_GUID_OP, "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid);
  const TestDriver driver(
      OneForm(Subtitle()(Text(), Checkbox({1})(marker)),
              OneOf({2, 1, EFI_IFR_FLAG_CALLBACK})(Option(0)(), Option(1),
                                                   Op(EFI_IFR_REFRESH_OP, uint8_t{60})),
              Numeric({3, 2, EFI_IFR_FLAG_RESET_REQUIRED})(Check(EFI_IFR_INCONSISTENT_IF_OP),
                                                           Check(EFI_IFR_NO_SUBMIT_IF_OP)),
              Op(EFI_IFR_MODAL_TAG_OP), Op(EFI_IFR_LOCKED_OP),
              QuestionOp(EFI_IFR_TIME_OP, {4, 0xFFFF, 0, 0}, EFI_QF_STORAGE_TIME)));
  Build();

  EXPECT_EQ(TypesOn(1), (std::vector{Type::Subtitle, Type::Text, Type::MarkedCheckbox, Type::OneOf,
                                     Type::Numeric, Type::InconsistencyCheck, Type::NoSubmitCheck,
                                     Type::InconsistencyCheck, Type::NoSubmitCheck, Type::None,
                                     Type::None, Type::Time}));
  EXPECT_TRUE(PageOf(1).modal);
  EXPECT_TRUE(QuestionOf(2).callback);
  EXPECT_EQ(QuestionOf(2).refreshTicks, 255);
  EXPECT_TRUE(QuestionOf(3).resetRequired);
  EXPECT_EQ(QuestionOf(3).ordinal, 2 + 5);
  EXPECT_FALSE(QuestionOf(3).readOnly);
  EXPECT_TRUE(QuestionOf(4).readOnly);
  EXPECT_EQ(QuestionOf(4).refreshTicks, kRefreshTicksPerSecond);
}

TEST(FormParser, HangsFormsBelowThoseThatLinkToThemAndBreaksCircles) {
  gDynamicFormSetParentKey = 77;
  const TestDriver driver(FormSet()(Form(1)(Ref(2), Ref(99)), Form(2)(Ref(3), Ref(1)), Form(3)(),
                                    Form(4)(Ref(5)), Form(5)(Ref(4))));
  Build();

  const SETUP_PAGE& top = PageOf(1);
  EXPECT_TRUE(top.unplaced && top.hidden);
  EXPECT_EQ(top.title, kFormSetTitle);
  EXPECT_EQ(top.parentKey, 77);
  EXPECT_EQ(top.controls[0]->targetPageKey, PageOf(2).key);
  EXPECT_EQ(top.controls[1]->targetPageKey, kRootPageKey);
  EXPECT_EQ(PageOf(2).parentKey, top.key);
  EXPECT_EQ(PageOf(3).parentKey, PageOf(2).key);
  EXPECT_EQ(PageOf(4).parentKey, top.key);
  EXPECT_EQ(PageOf(5).parentKey, PageOf(4).key);
}

TEST(FormParser, AFormMapTakesTheTitleOfTheStandardMethod) {
  const auto map = [](EFI_FORM_ID id, const EFI_GUID& second) {
    return Op(EFI_IFR_FORM_MAP_OP, id, uint16_t{8}, kFormSetGuid, uint16_t{9}, second)();
  };
  const TestDriver driver(
      FormSet()(Form(1)(), map(2, EFI_HII_STANDARD_FORM_GUID), map(3, kOtherGuid)));
  Build();
  EXPECT_EQ(std::pair(PageOf(2).title, PageOf(2).standardFormMap), std::pair(uint16_t{9}, true));
  EXPECT_EQ(std::pair(PageOf(3).title, PageOf(3).standardFormMap), std::pair(uint16_t{8}, false));
}

TEST(FormParser, ReadsDefaultsAtTheSizeOfTheQuestion) {
  const Ifr computed = Default(0, EFI_IFR_TYPE_OTHER);
  const Ifr value = Op(EFI_IFR_VALUE_OP);
  const Ifr five = Op(EFI_IFR_UINT16_OP, uint16_t{5});
  const struct {
    const char* name;
    Ifr question;
    Bytes standard;
    Bytes manufacturing;
    bool expression = false;
  } cases[] = {
      {"no default", OneOf({1})(Option(1)), {}, {}},
      {"checkbox flags", Checkbox({1}, 3), {1}, {1}},
      {"options", OneOf({1})(Option(4, 0x10), Option(6, 0x20)), {4}, {6}},
      {"option wider than its question", OneOf({1})(Option<uint32_t>(4, 0x10)), {4}, {0}},
      {"ids 0 and 1",
       Numeric<uint16_t>({1})(Default(0, 0, uint8_t{7}), Default(1, 0, uint8_t{9})),
       {7, 0},
       {0, 0}},
      {"id 0x20", Numeric({1})(Default(0x20, 0, uint8_t{7})), {0}, {7}},
      {"one constant", Numeric<uint16_t>({1})(computed(value(five))), {5, 0}, {0, 0}},
      {"a sum", Numeric({1})(computed(value(five(five, Op(EFI_IFR_ADD_OP))))), {}, {}, true},
      {"text",
       String({1}, 3)(Default(0, EFI_IFR_TYPE_STRING, kFirstText)),
       {'h', 0, 'i', 0, 0, 0},
       Bytes(6)},
      {"list of words",
       QuestionOp(EFI_IFR_ORDERED_LIST_OP, {1}, uint8_t{2}, uint8_t{0})(
           Option<uint16_t>(1), Default(0, EFI_IFR_TYPE_BUFFER, uint64_t{0x0003'0001'0002})),
       {2, 0, 1, 0},
       Bytes(4)},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const TestDriver driver(OneForm(each.question), {u"hi"});
    Build();
    EXPECT_EQ(QuestionOf(1).standardDefault, each.standard);
    EXPECT_EQ(QuestionOf(1).manufacturingDefault, each.manufacturing);
    EXPECT_EQ(QuestionOf(1).defaultIsExpression, each.expression);
  }
}

TEST(VarStores, QuestionsWithoutStorageKeepValuesOfTheirOwn) {
  const Ifr formSet =
      FormSet()(VarStore(4, "Setup"),
                Form(1)(Numeric({1, 0xFFFF, 0, 0}), Numeric({2, 0xFFFF, 0, 0}),
                        Numeric({3, 0, 0, 99}), Numeric({4, 3, 0, 0}), Numeric({5, 3})));
  TestDriver driver(formSet);
  Build();
  EXPECT_EQ(ValueOf(3), 0u);
  for (const EFI_QUESTION_ID id : {1, 2, 3, 4}) SetValue(id, id * 10);

  driver.Update(formSet);
  ApplyPackageChanges();
  for (const EFI_QUESTION_ID id : {1, 2, 3, 4}) EXPECT_EQ(ValueOf(id), id * 10u);
  EXPECT_EQ(ValueOf(5), 40u) << "varstore 0 means the formset's stored Setup";
  EXPECT_TRUE(GetSetupVariable(QuestionOf(1).variableIndex)->notWrittenBack);
  EXPECT_TRUE(GetCachedSetupVariable(0).empty());
}

TEST(VarStores, EachNamedValueIsAVariableBesideTheBufferOfTheSameGuid) {
  const Ifr formSet =
      FormSet()(VarStore(8), Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, uint16_t{2}, kFormSetGuid),
                Form(1)(Numeric({1, 6}), Numeric({2, kFirstText, 0, 2}),
                        Numeric<uint32_t>({3, kFirstText + 1, 0, 2})));
  TestDriver driver(formSet, {u"A", u"B"});
  Build();
  const size_t count = SetupVariables().size();
  driver.Update(formSet);
  ApplyPackageChanges();

  const auto storage = [](EFI_QUESTION_ID id) {
    const SETUP_VARIABLE& variable = *GetSetupVariable(QuestionOf(id).variableIndex);
    return std::tuple(variable.name, int{variable.size}, int{IfrGetVarOffset(QuestionOf(id))});
  };
  EXPECT_EQ(storage(1), std::tuple(u"Store", 8, 6));
  EXPECT_EQ(storage(2), std::tuple(u"A", 1, 0));
  EXPECT_EQ(storage(3), std::tuple(u"B", 4, 0));
  EXPECT_EQ(SetupVariables().size(), count);
}

// Also when the question now in front has a name that the last parse did not know.
TEST(VarStores, ANamedValueKeepsItsEditWhenAnUpdateMovesItFirst) {
  static constexpr EFI_VARSTORE_ID kNamedStore = 2;
  const auto formSet = [](const auto&... questions) {
    return FormSet()(Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, kNamedStore, kFormSetGuid),
                     Form(1)(questions...));
  };
  const Ifr a = Numeric({1, kFirstText, 0, kNamedStore});
  const Ifr b = Numeric({2, kFirstText + 1, 0, kNamedStore});
  const Ifr c = Numeric({3, kFirstText + 2, 0, kNamedStore});
  TestDriver driver(formSet(a, b), {u"A", u"B", u"C"});
  std::u16string routed;
  driver.route = [&](std::u16string_view configuration) {
    routed += configuration;
    return EFI_SUCCESS;
  };
  Build();
  SetValue(1, 0x11);
  SetValue(2, 0x22);
  for (const Ifr& update : {formSet(b, a), formSet(c, b, a)}) {
    driver.Update(update);
    ApplyPackageChanges();
    EXPECT_EQ(ValueOf(1), 0x11u);
    EXPECT_EQ(ValueOf(2), 0x22u);
  }

  SetValue(2, 0x33);
  ASSERT_EQ(SaveAllSetupChanges(), EFI_SUCCESS);
  const auto routings = [&](std::u16string_view name) {
    std::vector<std::u16string> values;
    for (size_t at = routed.find(name); at != std::u16string::npos;
         at = routed.find(name, at + 1)) {
      values.push_back(routed.substr(at + name.size(), 2));
    }
    return values;
  };
  EXPECT_EQ(routings(u"&A="), std::vector<std::u16string>{u"11"});
  EXPECT_EQ(routings(u"&B="), std::vector<std::u16string>{u"33"});
}

TEST(VarStores, AVariableThatIsTakenOverKeepsItsProtection) {
  SetupBlob blob = PlaceholderBlob();
  blob.variables[0] = {.guid = kFormSetGuid, .name = u"Store", .notWrittenBack = true};
  const TestDriver driver(OneForm(Checkbox({1})));
  Build(blob);
  EXPECT_EQ(QuestionOf(1).variableIndex, 0u);
  EXPECT_EQ(GetSetupVariable(0)->handle, driver.Handle());
  EXPECT_TRUE(GetSetupVariable(0)->notWrittenBack);
}

// The boxes that the limits show, as "title|text".
std::vector<std::u16string> gLimitBoxes;

EFI_STATUS EFIAPI ShowLimitBox(const char16_t* title, const char16_t* text, size_t, EFI_EVENT*) {
  gLimitBoxes.push_back(Format(u"%s|%s", title, text));
  return EFI_SUCCESS;
}

TEST(VarStores, TheLimitIsReportedAndNotEnforced) {
  static POST_SERVICES_PROTOCOL services{};
  services.ShowTextBox = ShowLimitBox;
  InstallProtocol(services);
  gOwnHiiHandle = fake::AddDriverStrings();
  for (int count = 0; count < 301; ++count) AddVariableRecord({});
  EXPECT_EQ(gLimitBoxes, std::vector<std::u16string>(
                             2, u" Unrecoverable Error|Reached VQS Maximum supported variables"));
  EXPECT_EQ(SetupVariables().size(), 301u);
}

TEST(IfrFields, AreReadAtTheQuestionsSizeAndAreZeroWhereTheOpcodeEnds) {
  Ifr numeric = QuestionOp(EFI_IFR_NUMERIC_OP, {1}, uint8_t{2}, 0x11111u, 0x22222u, 0x33333u);
  const auto limits = [&numeric] {
    const IfrOp op(numeric.bytes);
    return std::vector{IfrGetMinimum(op), IfrGetMaximum(op), IfrGetStep(op)};
  };
  EXPECT_EQ(limits(), (std::vector<uint64_t>{0x11111, 0x22222, 0x33333}));
  numeric.bytes[1] -= 5;
  EXPECT_EQ(limits(), (std::vector<uint64_t>{0x11111, 0, 0}));
}

// Each cut and each length of every opcode, beside a formset that has to stay whole.
TEST(FormParser, ADamagedPackageHarmsNoOtherFormSet) {
  const Ifr good = OneForm(SuppressIf(Equals(1, 1)(Op(EFI_IFR_NOT_OP)),
                                      OneOf({1})(Option(1, 0x10), Check(EFI_IFR_NO_SUBMIT_IF_OP))),
                           Ref(1, uint16_t{1}, kFormSetGuid), Subtitle()(Text()));
  std::vector<Ifr> damaged;
  for (size_t size = 0; size < good.bytes.size(); ++size) {
    damaged.push_back({CopyOf(ByteView(good.bytes).first(size))});
  }
  for (IfrOp op(good.bytes); op; op = op.Next()) {
    for (const uint8_t length : {0x00, 0x01, 0x02, 0x7F, 0x80, 0x82, 0xFF}) {
      damaged.emplace_back(good).bytes[op.Address() - good.bytes.data() + 1] = length;
    }
  }

  TestDriver broken(good);
  const TestDriver healthy(FormSet(kOtherGuid)(Form(7)(Text())));
  Build();
  for (const Ifr& formSet : damaged) {
    broken.Update(formSet);
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    ASSERT_EQ(PageOf(7).controls.size(), 1u);
    for (const SETUP_PAGE& page : SetupPages()) {
      for (const SETUP_CONTROL* control : page.controls) EvaluateControlConditions(*control);
    }
  }
}

}  // namespace
}  // namespace qx
