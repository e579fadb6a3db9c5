#include "forms/builder/builder.h"

#include <deque>

#include "forms/front_end.h"
#include "runtime/event.h"
#include "runtime/variable.h"
#include "tests/host/forms/test_driver.h"
#include "uefi/device_path_to_text.h"

namespace qx {
namespace {

using namespace ifr;

uint64_t DynamicPageCount() {
  return GetEfiVariable<uint64_t>(
             {u"DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846"_guid})
      .ValueOr(UINT64_MAX);
}

class RecordingFrontEnd : public FormsFrontEnd {
 public:
  RecordingFrontEnd() { gFormsFrontEnd = this; }
  std::string Take() { return std::exchange(log_, {}); }

 private:
  EFI_STATUS GuiHandleActionRequest(EFI_BROWSER_ACTION_REQUEST) override { return EFI_SUCCESS; }
  void OnPageRemoved(const SETUP_PAGE& page) override { log_ += FormatAscii("-%u ", page.formId); }
  void RefreshPageControls() override { log_ += "controls "; }
  void RefreshGuiAfterFormsParse(EFI_HII_HANDLE, size_t oldVariableCount) override {
    log_ += FormatAscii("refresh+%u ", SetupVariables().size() - oldVariableCount);
  }

  std::string log_;
};

TEST(Builder, TakesSetupAndHealthFormSetsAndCountsOnlyTheFirstKind) {
  const TestDriver setup(FormSet()(Form(1)()));
  const TestDriver health(FormSet(kOtherGuid, EFI_HII_DRIVER_HEALTH_FORMSET_GUID)(Form(2)()));
  const TestDriver foreign(FormSet(kOtherGuid, kOtherGuid)(Form(3)()));
  Build();
  EXPECT_EQ(SetupPages().size(), 3u);
  EXPECT_TRUE(PageOf(2).hidden && !PageOf(2).unplaced);
  EXPECT_EQ(DynamicPageCount(), 1u);

  gSendFormRequest = SendFormRequest{{setup.Handle()}};
  BuildSetupData();
  EXPECT_EQ(SetupPages().size(), 2u);
  EXPECT_FALSE(PageOf(1).hidden);

  FreeBuiltSetupData();
  EXPECT_EQ(SetupPages().size(), 1u);
  EXPECT_EQ(SetupVariables().size(), PlaceholderBlob().variables.size());
}

TEST(Builder, BlobPagesKeepTheirLinksWhenAnOutOfDateFormSetIsParsedInstead) {
  const Ifr before = FormSet(kOtherGuid)(Form(1)(Ref(2)), Form(2)());
  const TestDriver changed(FormSet(kOtherGuid)(Form(1)(Ref(2)), Form(9)(), Form(2)()));
  const Ifr hidden = SuppressIf(True, Text());
  const Ifr current = FormSet()(Form(3)(hidden), Form(4)());
  const TestDriver unchanged(current);

  const size_t text = sizeof(EFI_HII_PACKAGE_HEADER) + FormSet().bytes.size() +
                      Form(3).bytes.size() + (SuppressIf + True).bytes.size();
  SetupBlob blob = PlaceholderBlob();
  blob.formSets.push_back({{kOtherGuid}, static_cast<uint32_t>(FormsPackage(before).size())});
  blob.formSets.push_back({{kFormSetGuid}, static_cast<uint32_t>(FormsPackage(current).size())});
  blob.pages.push_back({{.formSetIndex = 1, .formId = 1}});
  blob.pages.push_back({{.formSetIndex = 1, .formId = 2, .parentKey = 1}});
  blob.pages.push_back({{.formSetIndex = 2, .formId = 3, .parentKey = 2},
                        {{{.targetPageKey = 4}}, {{.targetPageKey = 2}}, {{}, text, -4}}});
  blob.pages.push_back({{.formSetIndex = 2, .formId = 4, .parentKey = 3}});
  blob.pages.push_back({{.formSetIndex = 2, .formId = 5}});
  Build(blob);

  const SETUP_PAGE& page = PageOf(3);
  EXPECT_EQ(page.handle, unchanged.Handle());
  EXPECT_EQ(page.parentKey, PageOf(2).key);
  EXPECT_EQ(page.controls[0]->pageKey, page.key);
  EXPECT_EQ(page.controls[0]->targetPageKey, PageOf(4).key);
  EXPECT_EQ(page.controls[1]->targetPageKey, PageOf(2).key);
  EXPECT_EQ(EvaluateControlConditions(*page.controls[2]), CONTROL_STATE::Hidden);
  EXPECT_EQ(PageOf(4).parentKey, page.key);
  EXPECT_EQ(SetupPages().size(), 7u);
  EXPECT_EQ(SetupPages().back().handle, nullptr) << "no driver has form 5";
  EXPECT_EQ(DynamicPageCount(), 0u);
}

TEST(Builder, ResolvesLinksAcrossFormSetsAndDevices) {
  static EFI_DEVICE_PATH_TO_TEXT_PROTOCOL converter{
      nullptr, [](const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN, BOOLEAN) EFIAPI {
        return CopyTextToPool(Format(u"Device %u", TestDriver::NumberInPath(path))).release();
      }};
  InstallProtocol(converter);

  const uint16_t question = 5;
  const Ifr card = FormSet(kOtherGuid)(Form(1)(Ref(2, question)), Form(2)(Checkbox({question})),
                                       Form(3)(Ref(10, question, kFormSetGuid)));
  const TestDriver first(card);
  const TestDriver second(card);
  const auto byValue = [](EFI_HII_REF to) {
    return QuestionOp(EFI_IFR_REF_OP, {.store = 0})(Default(0, EFI_IFR_TYPE_REF, to));
  };
  const TestDriver menu(
      FormSet()(Form(10)(Ref(3, question, kOtherGuid), Ref(2, question, kOtherGuid, uint16_t{0}),
                         Ref(2, question, EFI_GUID{}, kFirstText),
                         Ref(8, question, EFI_GUID{}, kFirstText),
                         Ref(2, question, kOtherGuid, kPrompt), byValue({question, 2, kOtherGuid}),
                         byValue({6, 2, kOtherGuid}))),
      {u"Device 2"});
  Build();

  const auto key = [](const TestDriver& driver, EFI_FORM_ID form) {
    return FindPageByFormSetAndForm(kOtherGuid, form, driver.Handle())->key;
  };
  std::vector<PageKey> targets;
  for (const SETUP_CONTROL* link : PageOf(10).controls) targets.push_back(link->targetPageKey);
  const PageKey own = PageOf(10).key;
  EXPECT_EQ(targets, (std::vector{key(first, 3), key(first, 2), key(second, 2), key(second, 1), own,
                                  key(first, 2), own}));
  EXPECT_EQ(GetPageById(key(second, 1))->controls[0]->targetPageKey, key(second, 2));
  EXPECT_EQ(GetPageById(key(first, 2))->parentKey, own);

  PageKey ancestor = own;
  for (int steps = 0; steps < 10; ++steps) ancestor = GetPageById(ancestor)->parentKey;
  EXPECT_EQ(ancestor, kRootPageKey) << "formsets that link to each other made a circle of parents";
}

// The root page's first control serves as the gap in front of each link, twice in front of the
// eighth; a root page that starts empty gets no gap of its own.
TEST(Builder, EachRootLinkFollowsOneGapAndTheEighthTwo) {
  std::deque<TestDriver> drivers;
  for (int formSet = 0; formSet < 8; ++formSet) drivers.emplace_back(FormSet()(Form(1)()));
  Build();
  const std::vector<SETUP_CONTROL*>& entries = SetupPages()[kRootPageKey].controls;
  std::string shape;
  for (const SETUP_CONTROL* entry : entries) shape += entry == entries.front() ? '-' : 'L';
  EXPECT_EQ(shape, "-L-L-L-L-L-L-L--L");
}

TEST(PackageChanges, ACallbackThatAddsARowGetsItsPageRebuilt) {
  const auto formSet = [](const Ifr& row) {
    return FormSet()(EfiVarStore(4), Form(1)(Checkbox({1, 0, EFI_IFR_FLAG_CALLBACK}), Ref(2)),
                     Form(2)(Text(), row));
  };
  TestDriver driver(formSet({}));
  driver.answer = [&](TestDriver::Call&) {
    const ScopedRaisedTpl raised(TPL_NOTIFY);
    driver.Update(formSet(Checkbox({2, 1})));
    ApplyPackageChanges();
    EXPECT_EQ(PageOf(2).controls.size(), 1u) << "the lists changed under the callback";
    return EFI_SUCCESS;
  };
  Build();
  RecordingFrontEnd frontEnd;
  const PageKey sameRows = PageOf(1).key;
  const PageKey moreRows = PageOf(2).key;

  Edit(1, 1);
  ApplyPackageChanges();
  EXPECT_EQ(frontEnd.Take(), "-1 -2 controls refresh+0 ");
  EXPECT_EQ(PageOf(1).key, sameRows);
  EXPECT_NE(PageOf(2).key, moreRows);
  EXPECT_EQ(PageOf(2).controls.size(), 2u);
  EXPECT_EQ(PageOf(1).controls[1]->targetPageKey, PageOf(2).key);
  EXPECT_EQ(GetPageById(moreRows)->handle, nullptr);
  EXPECT_EQ(ValueOf(1), 1u);
  EXPECT_EQ(DynamicPageCount(), 1u);

  const auto sizes = [] { return std::pair(SetupPages().size(), CountControlRecords()); };
  const auto settled = sizes();
  driver.Update(formSet(Checkbox({2, 1})));
  ApplyPackageChanges();
  EXPECT_EQ(sizes(), settled);
}

TEST(PackageChanges, EachHandleEndsInItsNewestState) {
  const TestDriver first(FormSet(kOtherGuid)(Form(9)()));
  Build();
  RecordingFrontEnd frontEnd;

  std::optional<TestDriver> driver(std::in_place, FormSet()(Form(1)()));
  driver.reset();
  ApplyPackageChanges();
  EXPECT_EQ(frontEnd.Take(), "") << "it came and went";

  driver.emplace(FormSet()(Form(1)()));
  driver->Update(FormSet()(Form(2)()));
  driver->Update(OneForm(Checkbox({1})));
  ApplyPackageChanges();
  EXPECT_EQ(frontEnd.Take(), "controls refresh+2 ");
  EXPECT_EQ(DynamicPageCount(), 2u);

  const SETUP_CONTROL& row = QuestionOf(1);
  driver->Update(FormSet()(Form(2)()));
  driver.reset();
  ApplyPackageChanges();
  EXPECT_EQ(frontEnd.Take(), "-1 refresh+0 ");
  EXPECT_EQ(DynamicPageCount(), 1u);
  EXPECT_EQ(FindPageOfFormSet(kFormSetGuid), nullptr);
  EXPECT_TRUE(row.ifr.Is(EFI_IFR_CHECKBOX_OP)) << "a row may outlive its formset";
}

TEST(PackageChanges, TheVarStoreOfADriverThatLeftIsNeitherSavedNorInherited) {
  const Ifr formSet = FormSet()(VarStore(1), Form(1)(Checkbox({1})));
  std::optional<TestDriver> driver(std::in_place, formSet);
  Build();
  SetValue(1, 1);
  const VariableIndex old = QuestionOf(1).variableIndex;
  driver.emplace(formSet);
  ApplyPackageChanges();
  EXPECT_NE(QuestionOf(1).variableIndex, old);
  EXPECT_TRUE(GetSetupVariable(old)->notWrittenBack);
}

TEST(PackageChanges, ASignalledGroupReloadsItsControlUntilTheFormSetGoes) {
  std::optional<TestDriver> driver(
      std::in_place,
      OneForm(Numeric({1, 1})(Op(EFI_IFR_REFRESH_ID_OP, kOtherGuid)), Numeric({2, 0})));
  Build();
  const auto storeAndSignal = [](uint8_t value) {
    WriteVariable({u"Store", kFormSetGuid}, kVolatileBootVariable, Bytes{value, value});
    SignalEventGroup(kOtherGuid);
    ApplyPackageChanges();
  };
  storeAndSignal(7);
  EXPECT_EQ(std::pair(ValueOf(1), ValueOf(2)), std::pair(7ul, 0ul));

  const VariableIndex variable = QuestionOf(1).variableIndex;
  driver.reset();
  storeAndSignal(8);
  EXPECT_EQ(GetCachedSetupVariable(variable)[1], 7);
}

TEST(PackageChanges, NotificationsAreCoalescedIntoTheNewestStateOfEachHandle) {
  using Steps = std::function<void(std::optional<TestDriver>&)>;
  const Ifr one = OneForm(Checkbox({1}));
  const Ifr two = OneForm(Checkbox({1}), Checkbox({2}));
  const struct {
    const char* name;
    Steps steps;
    const char* frontEndSees;
    size_t controlsLeft;  // Of form 1; none when it is gone.
  } cases[] = {
      {"three updates are parsed once",
       [&](auto& driver) {
         for (int round = 0; round < 3; ++round) driver->Update(round == 2 ? two : one);
       },
       "-1 controls refresh+0 ", 2},
      {"an update and a withdrawal leave nothing to parse",
       [&](auto& driver) {
         driver->Update(two);
         driver.reset();
       },
       "-1 refresh+0 ", 0},
      {"nothing queued changes nothing", [](auto&) {}, "", 1},
  };
  for (const auto& [name, steps, frontEndSees, controlsLeft] : cases) {
    std::optional<TestDriver> driver(std::in_place, one);
    Build();
    RecordingFrontEnd frontEnd;
    steps(driver);
    EXPECT_EQ(gPackageNotifyPending, *frontEndSees != 0) << name;
    ApplyPackageChanges();
    EXPECT_FALSE(gPackageNotifyPending) << name;
    EXPECT_EQ(frontEnd.Take(), frontEndSees) << name;
    const SETUP_PAGE* page = FindPageOfFormSet(kFormSetGuid);
    EXPECT_EQ(page ? page->controls.size() : 0, controlsLeft) << name;
    EXPECT_EQ(DynamicPageCount(), controlsLeft != 0 ? 1u : 0u) << name;
    EXPECT_EQ(CoalescePackageNotifications(), EFI_ABORTED) << name;
    gFormsFrontEnd = nullptr;
    FreeBuiltSetupData();
  }
}

}  // namespace
}  // namespace qx
