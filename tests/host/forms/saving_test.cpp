// Saving, discarding and loading defaults, as the user starts them from the pages.

#include <algorithm>

#include "core/boot/boot_option.h"
#include "core/boot/enumeration.h"
#include "core/boot/option_changes.h"
#include "core/strings/hii_strings.h"
#include "forms/editing/changes.h"
#include "forms/editing/page_values.h"
#include "runtime/load_option.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/started_driver.h"

namespace qx {
namespace {

using namespace ifr;

// PlantLoaders spells out the boot order for three options, so its bytes must follow a change
// here.
constexpr uint16_t kLoaderCount = 3;

// The titles and texts of the message boxes, in the order shown.
std::vector<std::u16string>& InstallMessageBoxes() {
  // The list is shared by all tests of the process and is not cleared, so a test compares its
  // growth or its last entry, not its whole content.
  static std::vector<std::u16string> shown;
  static POST_SERVICES_PROTOCOL services{};
  // The protocol wants a plain function pointer, so the lambda captures nothing. It can still
  // reach `shown` because that is static.
  services.MessageBox = [](const char16_t* title, const char16_t* text, MESSAGE_BOX_TYPE, uint8_t*)
                            EFIAPI {
                              shown.push_back(Format(u"%s: %s", title, text));
                              return EFI_SUCCESS;
                            };
  InstallProtocol(services);
  gOwnHiiHandle = fake::AddDriverStrings();
  return shown;
}

TEST(Saving, ABufferGoesBackToItsDriverUnlessANoSubmitCheckStopsIt) {
  const std::vector<std::u16string>& shown = InstallMessageBoxes();
  const Ifr self = Op(EFI_IFR_THIS_OP);
  // Three one-byte questions lie at offsets 0, 1 and 2. The check on the third stops a submit when
  // its value is greater than 5: 3 passes, 9 does not. Its message id, kFirstText, is that of the
  // text given below.
  TestDriver driver(
      FormSet()(VarStore(3), Form(1)(Numeric({1, 0}), Numeric({2, 1}),
                                     Numeric({3, 2})(Op(EFI_IFR_NO_SUBMIT_IF_OP, kFirstText)(
                                         self(Number(5), Op(EFI_IFR_GREATER_THAN_OP)))))),
      {u"At most 5"});
  std::vector<std::u16string> routed;
  driver.route = [&](std::u16string_view configuration) {
    routed.emplace_back(configuration);
    return EFI_SUCCESS;
  };
  const struct {
    uint8_t third;
    bool saved;
  } cases[] = {{3, true}, {9, false}};
  for (const auto [third, saved] : cases) {
    Build();
    routed.clear();
    SetValue(1, 1);
    SetValue(2, 2);
    SetValue(3, third);
    const size_t boxes = shown.size();

    EXPECT_EQ(!EFI_ERROR(SaveAllSetupChanges()), saved) << third;
    if (saved) {
      ASSERT_EQ(routed.size(), 1u);
      // The value is written as one number with the highest offset first, so the bytes 1, 2, 3
      // read 030201.
      EXPECT_TRUE(routed[0].ends_with(u"&OFFSET=0&WIDTH=3&VALUE=030201"));
      EXPECT_EQ(shown.size(), boxes);
    } else {
      EXPECT_TRUE(routed.empty()) << "nothing is written";
      EXPECT_EQ(shown.back(), u"Submit error: At most 5");
    }
    FreeBuiltSetupData();
  }
}

TEST(Saving, AFailedWriteOfAChangedValueFailsTheSave) {
  InstallMessageBoxes();
  const VariableId store{u"Store", kFormSetGuid};
  const TestDriver driver(OneForm(Numeric({1, 0})));
  const struct {
    const char* name;
    uint64_t value;
    EFI_STATUS failure;
    EFI_STATUS result;
  } cases[] = {
      {"changed", 4, EFI_WRITE_PROTECTED, EFI_WRITE_PROTECTED},
      {"unchanged", 3, EFI_WRITE_PROTECTED, EFI_SUCCESS},
      {"written", 4, EFI_SUCCESS, EFI_SUCCESS},
  };
  for (const auto& [name, value, failure, result] : cases) {
    // The stored bytes are 3, so setting 3 changes nothing and setting 4 does. Only the changed
    // value may let the write error through to the result.
    fake::Plant(store, Bytes(16, 3));
    Build();
    SetValue(1, value);
    fake::gOnSetVariable = [&, failure](std::u16string_view variable) {
      return variable == u"Store" ? failure : EFI_SUCCESS;
    };
    EXPECT_EQ(SaveAllSetupChanges(), result) << name;
    // The hook is global and refers to locals of this test, so it must be gone before they are.
    fake::gOnSetVariable = nullptr;
    FreeBuiltSetupData();
  }
}

TEST(Saving, ADefaultGrowsACachedValueThatIsTooShortForIt) {
  const TestDriver driver(OneForm(Numeric({1, 2})));
  const struct {
    const char* name;
    Bytes cached;
    Bytes after;
  } cases[] = {
      {"missing", {}, {0, 0, 7}},
      {"short", {4}, {4, 0, 7}},
      {"long enough", {4, 5, 6, 8}, {4, 5, 7, 8}},
  };
  for (const auto& [name, cached, after] : cases) {
    Build();
    const VariableIndex index = QuestionOf(1).variableIndex;
    VARIABLE_CACHE defaults(index + 1);
    // The question covers only offset 2, so just the 7 may be copied. A 9 in the result would mean
    // that bytes outside the question were taken too. Bytes added to a short value are zero, and
    // those already there stay, even behind offset 2.
    defaults[index] = {9, 9, 7};
    CacheEntry(gVariableCache, index) = cached;
    LoadSetupDefaults(defaults);
    EXPECT_EQ(GetCachedSetupVariable(index), after) << name;
    FreeBuiltSetupData();
  }
}

void PlantLoaders() {
  for (uint16_t number = 1; number <= kLoaderCount; ++number) {
    const LoadOption option{LOAD_OPTION_ACTIVE, Format(u"Disk %u", number),
                            BuildFileDevicePath(nullptr, u"\\a.efi")};
    const std::u16string variable = OptionVariableName(u"Boot", number);
    fake::Plant({variable.c_str(), EFI_GLOBAL_VARIABLE}, SerializeLoadOption(option));
  }
  // Each number takes two bytes, low byte first. The enumeration comes last because it has to find
  // the options and their order in place.
  fake::Plant(kBootOrderVariable, Bytes{1, 0, 2, 0, 3, 0});
  EnumerateBootOptions();
}

// A variable that is missing or does not parse counts as inactive too.
bool IsActive(uint16_t number) {
  const std::u16string variable = OptionVariableName(u"Boot", number);
  const auto option = ParseLoadOption(fake::Stored({variable.c_str(), EFI_GLOBAL_VARIABLE}));
  return option && (option->attributes & LOAD_OPTION_ACTIVE) != 0;
}

using BoardSaving = fake::BoardTest;

TEST_F(BoardSaving, ADisabledEntryOfTheOrderIsStoredAsItsInactiveOption) {
  InstallMessageBoxes();
  PlantLoaders();
  fake::OpenSettings();
  const uint16_t disabled = gUnusedBootNumber;
  // The marker in the middle stands for option 2, the only planted number that the order lacks.
  // The save writes 2 back in that place and clears the active bit in its variable.
  const std::vector<uint16_t> order{3, disabled, 1};
  const ByteView cached = BytesOfElements(order);
  CacheEntry(gVariableCache, variable_index::kBootOrder).assign(cached.begin(), cached.end());

  EXPECT_EQ(SaveAllSetupChanges(), EFI_SUCCESS);
  EXPECT_EQ(fake::Stored(kBootOrderVariable), (Bytes{3, 0, 2, 0, 1, 0}));
  EXPECT_EQ(std::vector({IsActive(1), IsActive(2), IsActive(3)}), std::vector({true, false, true}));
}

// The cache holds the orders with markers, and a page's submit leaves them to the save.
TEST_F(BoardSaving, ASubmittedPageLeavesTheOrdersAsStored) {
  InstallMessageBoxes();
  PlantLoaders();
  fake::OpenSettings();
  const std::vector<uint16_t> order{3, gUnusedBootNumber, 1};
  const ByteView cached = BytesOfElements(order);
  CacheEntry(gVariableCache, variable_index::kBootOrder).assign(cached.begin(), cached.end());

  // Rows without an opcode are passed over before their variable index counts, and pages without a
  // live handle are not considered.
  const auto page = std::ranges::find_if(SetupPages(), [](const SETUP_PAGE& each) {
    return each.handle && std::ranges::any_of(each.controls, [](const SETUP_CONTROL* control) {
             return control->ifr && control->variableIndex == variable_index::kBootOrder;
           });
  });
  ASSERT_NE(page, SetupPages().end());
  EXPECT_EQ(SubmitPageValues(page->key), EFI_SUCCESS);
  // The cache says 3, marker, 1, but the stored order is still the planted 1, 2, 3.
  EXPECT_EQ(fake::Stored(kBootOrderVariable), (Bytes{1, 0, 2, 0, 3, 0}));
}

TEST_F(BoardSaving, ADeletedOptionGoesOnlyWhenSavedAndDefaultsComeBack) {
  InstallMessageBoxes();
  const VariableId second{u"Boot0002", EFI_GLOBAL_VARIABLE};
  const struct {
    const char* name;
    bool save;
    Bytes order;
    bool variableLeft;
  } cases[] = {
      {"saved", true, {1, 0, 3, 0}, false},
      {"discarded", false, {1, 0, 2, 0, 3, 0}, true},
  };
  for (const auto& [name, save, order, variableLeft] : cases) {
    // The options are planted anew for each case, since the saved one removes Boot0002 for good.
    PlantLoaders();
    fake::OpenSettings();
    ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS) << name;
    if (save) {
      EXPECT_EQ(SaveAllSetupChanges(), EFI_SUCCESS) << name;
    } else {
      DiscardSetupChanges();
      EXPECT_EQ(GetCachedSetupVariable(variable_index::kBootOrder), order) << name;
      // Saving after the discard shows that the pending deletion was dropped as well. Otherwise
      // Boot0002 would disappear here although the order in the cache is whole again.
      EXPECT_EQ(SaveAllSetupChanges(), EFI_SUCCESS) << name;
    }
    EXPECT_EQ(fake::Stored(kBootOrderVariable), order) << name;
    EXPECT_EQ(!fake::Stored(second).empty(), variableLeft) << name;
    FreeBuiltSetupData();
  }

  // This is the value before the change to 42, and loading the standard defaults has to bring it
  // back.
  const Bytes timeout = GetCachedSetupVariable(variable_index::kBootTimeout);
  fake::OpenSettings();
  SetVariableCacheRange(variable_index::kBootTimeout, 0, Bytes{42, 0});
  LoadSetupDefaults(gStdDefaults);
  EXPECT_EQ(GetCachedSetupVariable(variable_index::kBootTimeout), timeout);
}

}  // namespace
}  // namespace qx
