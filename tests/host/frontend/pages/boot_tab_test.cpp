// The Boot tab of the advanced page with boot options planted: each "Boot Option #n" drop-down
// offers the options and shows the n-th of the order.
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "frontend/binding_value.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/page_model.h"
#include "runtime/text.h"
#include "tests/host/frontend/popups/boot_popup_fixture.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

class BootTabTest : public BootPopupTest {
 protected:
  BootTabTest() {
    PlantOption(1, u"First disk", FilePath());
    PlantOption(2, u"Second disk", FilePath());
    PlantOption(3, u"Optical drive", CdRomPath());
    WriteOptionOrder(kBootOrderVariable, {2, 3, 1});
    EnumerateBootOptions();
    LoadLanguageList();
    EnterAdvancedGui();
    Settle();
  }
  ~BootTabTest() override {
    FreeAdvancedModePage();
    gSetupDataBuilt = false;
    gKeptVariableCache.clear();
  }

  // The text that each drop-down of the page shows, by its prompt.
  static std::vector<std::pair<std::u16string, std::u16string>> DropDownTexts() {
    std::vector<std::pair<std::u16string, std::u16string>> shown;
    for (UI_NODE* row = ControlListOf(*gControlListNode)->firstChild; row; row = row->next) {
      UI_NODE* prompt = row->firstChild;
      UI_NODE* value = prompt ? prompt->next : nullptr;
      if (!value || value->widgetType != WIDGET_TYPE::DropDown) continue;
      const auto index = GetBindingValue(value->Binding());
      const auto& options = value->Binding()->options;
      std::u16string text;
      if (index && options && index->Number() < options->entries.size()) {
        text = HiiText(options->handle, options->entries[index->Number()].label);
      }
      shown.emplace_back(TrimSpaces(GetBindingValue(prompt->Binding())->Text()), text);
    }
    return shown;
  }
  static std::u16string TrimSpaces(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    return std::u16string(text);
  }
};

TEST_F(BootTabTest, EachBootOptionDropDownShowsItsPlaceInTheOrder) {
  SelectAdvancedPage(FindPageByFormId(kBootFormId)->key);
  Settle();
  using Shown = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(DropDownTexts(), (Shown{{u"Boot Option #1", u"Second disk"},
                                    {u"Boot Option #2", u"Optical drive"},
                                    {u"Boot Option #3", u"First disk"}}));
}

}  // namespace
}  // namespace qx
