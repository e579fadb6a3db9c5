// A page's values between the cache and storage: submit, discard and the defaults of a new formset.

#include "forms/editing/page_values.h"

#include "core/variables/defaults.h"
#include "forms/builder/builder.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/firmware.h"

namespace qx {
namespace {

using namespace ifr;

constexpr VariableId kStore{u"Store", kFormSetGuid};

// Page 1 leads to page 2 and back. Question 3 lies beyond the four bytes that are stored.
Ifr TwoPages() {
  return FormSet()(EfiVarStore(8), Form(1)(Numeric({1, 0}), Ref(2)),
                   Form(2)(Numeric({2, 1}), Numeric({3, 6}), Ref(1)));
}

TEST(PageValues, SubmitAndDiscardReachSubmenusAndOnlyTheStoredRanges) {
  const TestDriver driver(TwoPages());
  fake::Plant(kStore, Bytes{10, 20, 30, 40});
  Build();
  SetValue(1, 1);
  SetValue(2, 2);
  SetValue(3, 3);

  EXPECT_EQ(SubmitPageValues(PageOf(1).key), EFI_SUCCESS);
  EXPECT_EQ(fake::Stored(kStore), (Bytes{1, 2, 30, 40})) << "the stored size stays";

  SetValue(1, 7);
  SetValue(2, 8);
  EXPECT_EQ(DiscardPageValues(PageOf(2).key), EFI_SUCCESS);
  EXPECT_EQ(std::vector({ValueOf(1), ValueOf(2), ValueOf(3)}), std::vector<uint64_t>({1, 2, 3}));
  EXPECT_EQ(fake::Stored(kStore), (Bytes{1, 2, 30, 40})) << "a discard writes nothing";
}

TEST(PageValues, OneRequestSubmitsASharedSubmenuOnce) {
  const TestDriver driver(FormSet()(EfiVarStore(3), Form(1)(Numeric({1, 0}), Ref(3)),
                                    Form(2)(Numeric({2, 1}), Ref(3)), Form(3)(Numeric({3, 2}))));
  fake::Plant(kStore, Bytes(3));
  Build();
  SetValue(1, 1);
  SetValue(3, 3);
  {
    const ScopedActionRequest request;
    EXPECT_EQ(SubmitPageValues(PageOf(1).key), EFI_SUCCESS);
    SetValue(2, 2);
    SetValue(3, 4);
    EXPECT_EQ(SubmitPageValues(PageOf(2).key), EFI_SUCCESS);
    EXPECT_EQ(fake::Stored(kStore), (Bytes{1, 2, 3}));
  }
  EXPECT_EQ(SubmitPageValues(PageOf(2).key), EFI_SUCCESS);
  EXPECT_EQ(fake::Stored(kStore), (Bytes{1, 2, 4})) << "the next request starts afresh";
}

TEST(PageValues, DefaultsReachTheValuesOnlyOfANewVariableThatIsNotStored) {
  const Ifr withDefaults = OneForm(Numeric({1, 0})(
      Default(EFI_HII_DEFAULT_CLASS_STANDARD, EFI_IFR_TYPE_NUM_SIZE_8, uint8_t{5})));
  const struct {
    const char* name;
    bool stored;
    bool known;
    uint64_t value;
  } cases[] = {
      {"new and not stored", false, false, 5},
      {"known before", false, true, 9},
      {"new and stored", true, false, 9},
  };
  for (const auto& [name, stored, known, value] : cases) {
    const TestDriver driver(withDefaults);
    if (stored) fake::Plant(kStore, Bytes(16, 9));
    Build();
    SetValue(1, 9);
    const VariableIndex variable = QuestionOf(1).variableIndex;
    LoadPageControlDefaults(PageOf(1), known ? variable + 1 : variable);
    EXPECT_EQ(ValueOf(1), value) << name;
    uint8_t standard = 0;
    EXPECT_EQ(ReadVariableCacheRange(gStdDefaults, variable, 0, WritableBytesOf(standard)),
              EFI_SUCCESS);
    EXPECT_EQ(standard, 5) << name;
    FreeBuiltSetupData();
  }
}

}  // namespace
}  // namespace qx
