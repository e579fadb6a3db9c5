// The Boot tab of the advanced page with boot options planted: each "Boot Option #n" drop-down
// offers the options and shows the n-th of the order; deleting one shows the page again.
#include "core/boot/boot_option.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/variables/variable_cache.h"
#include "frontend/binding_value.h"
#include "frontend/bound_events.h"
#include "frontend/bring_up/graphical_setup.h"
#include "frontend/bring_up/setup_desktop_host.h"
#include "frontend/change_log/kept_cache.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_menu_tree.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/page_model.h"
#include "runtime/text.h"
#include "tests/host/frontend/popups/boot_popup_fixture.h"
#include "tests/host/support/started_driver.h"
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
    // The board starts in QX Mode; these tests stay on the advanced page that it leads to.
    gPageServices.enterQxModePage = nullptr;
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
  static const UI_NODE* FirstDropDown() {
    for (UI_NODE* row = ControlListOf(*gControlListNode)->firstChild; row; row = row->next) {
      UI_NODE* value = row->firstChild ? row->firstChild->next : nullptr;
      if (value && value->widgetType == WIDGET_TYPE::DropDown) return value;
    }
    return nullptr;
  }
  static std::vector<std::u16string> Choices(const UI_NODE& value) {
    std::vector<std::u16string> labels;
    if (const auto& options = value.Binding()->options) {
      for (const auto& entry : options->entries)
        labels.push_back(HiiText(options->handle, entry.label));
    }
    return labels;
  }
  // The value of the page's first row that shows a control.
  static UI_NODE* FirstControlValue() {
    UI_NODE* row = ControlListOf(*gControlListNode)->firstChild;
    while (row && !(row->Binding() && row->Binding()->Control())) row = row->next;
    return row ? row->firstChild->next : nullptr;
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

// A name that changes after an edit is put under the string it had, once the page has been made
// again since the edit: the option's choice keeps its string and shows the new name.
TEST_F(BootTabTest, ARenamedOptionKeepsItsStringOnceThePageIsMadeAgain) {
  const PageKey bootPage = FindPageByFormId(kBootFormId)->key;
  const auto show = [this, bootPage] {
    SelectAdvancedPage(bootPage);
    Settle();
  };
  constexpr size_t kFirstDisk = 2;  // The choices follow the order: 2, 3, 1.
  const auto label = [] {
    return FirstDropDown()->Binding()->options->entries.at(kFirstDisk).label;
  };
  show();
  const EFI_STRING_ID before = label();

  ASSERT_EQ(SetVariableCacheRange(variable_index::kBootOrder, 0, BytesOf(uint16_t{3})),
            EFI_SUCCESS);
  show();
  FindBootOption(1)->description = u"Renamed disk";
  show();
  EXPECT_EQ(label(), before);
  EXPECT_EQ(Choices(*FirstDropDown()).at(kFirstDisk), u"Renamed disk");
}

// The deletion makes the page's rows anew, without the option deleted; the page is shown again
// once, in the turn after the list reported the choice, and not under the list's own callback.
TEST_F(BootTabTest, DeletingAnOptionShowsThePageAgainInTheNextTurn) {
  static std::vector<const UI_NODE*> shown;
  shown.clear();
  const auto placeInputPanel = std::exchange(gPageServices.placeInputPanel,
                                             [](const UI_NODE& root) { shown.push_back(&root); });
  SelectAdvancedPage(FindPageByFormId(board_forms::kDeleteBootOptionForm)->key);
  Settle();
  UI_NODE* const list = FirstControlValue();
  ASSERT_NE(list, nullptr);
  UI_NODE& value = *list;
  const std::vector<std::u16string> choices = Choices(value);
  const auto optical = std::ranges::find(choices, u"Optical drive");
  ASSERT_NE(optical, choices.end());
  shown.clear();

  WidgetValue chosen(static_cast<uint64_t>(optical - choices.begin()));
  HandleBoundWidgetEvent(value.Binding(), WIDGET_EVENT::Activate, chosen);
  EXPECT_TRUE(shown.empty()) << "not while the list's callback runs";
  EXPECT_TRUE(gPageReshowRequest);
  CSetupDesktopHost host;
  host.OnTurn();
  EXPECT_EQ(shown, std::vector<const UI_NODE*>{gCurrentPage});
  EXPECT_FALSE(gPageReshowRequest);
  ASSERT_NE(FirstControlValue(), nullptr);
  EXPECT_EQ(std::ranges::count(Choices(*FirstControlValue()), u"Optical drive"), 0)
      << "the option deleted is offered no more";
  host.OnTurn();
  EXPECT_EQ(shown.size(), 1u) << "one request, one showing";
  gPageServices.placeInputPanel = placeInputPanel;
  EXPECT_EQ(gShownPage, gAdvancedPage);
  EXPECT_TRUE(FindUiNodeByBinding(gFocusBinding, *gAdvancedPage)) << "the focus stays on the page";
}

}  // namespace
}  // namespace qx
