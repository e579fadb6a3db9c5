#include "forms/editing/option_lists.h"

#include <gtest/gtest.h>

#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "forms/controls/control_copy.h"
#include "forms/controls/options.h"
#include "forms/ifr/ifr_fields.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

using namespace ifr;

// The list is built again on every visit of its page.
TEST(OptionLists, TheLanguageChoicesNameEachLanguageInEveryLanguage) {
  fake::Plant(kPlatformLangCodesVariable, BytesOf("en-US;zh-Hant;zh-Hans"));
  gOwnHiiHandle = fake::AddDriverStrings();
  LoadLanguageList();
  const TestDriver driver(OneForm(OneOf({1})(Option(0))));
  Build();
  for (int visit = 0; visit < 2; ++visit) {
    SETUP_CONTROL copy = QuestionOf(1);
    ASSERT_TRUE(CloneControlIfr(copy));
    BuildLanguageOptionList(copy);
    const ControlOptionList list = GetControlOptionList(copy);
    ASSERT_EQ(list.options.size(), gLanguages.size());
    for (const LANGUAGE_ENTRY& shownIn : gLanguages) {
      EXPECT_EQ(HiiGetStringCurrentLanguage(list.labelHandle, list.options[1].label, shownIn.code),
                u"繁體中文");
      // The prompt is the engine's copy of the driver's, which has it in one language only.
      EXPECT_EQ(
          HiiGetStringCurrentLanguage(copy.handle, IfrGetPromptStringId(copy.ifr), shownIn.code),
          u"Prompt");
    }
  }
}

}  // namespace
}  // namespace qx
