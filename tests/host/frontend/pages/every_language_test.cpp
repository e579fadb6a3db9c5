// The main pages in each of the nine languages: every text that they draw stays inside its own box
// and inside the boxes that hold it, whether it is drawn smaller, on more lines or cut short.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/boot/boot_option.h"
#include "core/boot/enumeration.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "core/strings/version_strings.h"
#include "core/variables/variable_cache.h"
#include "core/variables/variable_index.h"
#include "forms/model/setup_data.h"
#include "frontend/board/board_facts.h"
#include "frontend/board/memory_readouts.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/pages/advanced_page.h"
#include "frontend/pages/fan_control_page.h"
#include "frontend/pages/language_popup.h"
#include "frontend/pages/page_model.h"
#include "frontend/pages/qx_mode_page.h"
#include "runtime/bytes.h"
#include "runtime/device_path.h"
#include "runtime/load_option.h"
#include "runtime/text.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/started_driver.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/text_view.h"
#include "uefi/board/setup_forms.h"
#include "uefi/board/setup_prompts.h"
#include "uefi/board/setup_variables.h"

namespace qx {
namespace {

constexpr const char* kEveryLanguage[] = {"en-US", "de-DE", "es-ES",   "fr-FR",  "ja-JP",
                                          "ko-KR", "ru-RU", "zh-Hans", "zh-Hant"};
constexpr Rect kScreen{0, 0, kLayoutWidth, kLayoutHeight};
constexpr std::u16string_view kEllipsis = u"\u2026";
// Longer than a boot option's box on each page.
constexpr std::u16string_view kLongOptionName = u"Windows Boot Manager (QEMU HARDDISK QM00001)";

bool OnScreen(const Rect& bounds) {
  return bounds.right > kScreen.left && bounds.left < kScreen.right &&
         bounds.bottom > kScreen.top && bounds.top < kScreen.bottom;
}

// A shown line of the text that reaches past the left or right edge of its element or of one of
// the elements that hold it, or whose baseline lies outside its element's parent.
void FindOverflow(const CTextView& view, std::vector<std::string>& faults) {
  const CViewElement* element = view.GetElement();
  const CTextView::SHOWN_TEXT shown = view.GetShownText();
  const TEXT_LAYOUT layout = TextLayoutSetText(shown.text.text, shown.style, shown.block);
  const Point origin = element->GetAbsolutePosition();
  const std::string name = UnicodeToAscii(view.GetText());
  const std::u16string_view text = shown.text.text;
  const size_t end =
      layout.lines.empty() ? 0 : layout.lines.back().start + layout.lines.back().length;
  const bool cut =
      std::ranges::any_of(text.substr(end), [](char16_t c) { return !IsWhiteSpace(c); });
  if (cut && !text.ends_with(kEllipsis)) faults.push_back("\"" + name + "\" is cut short");
  for (const TEXT_LAYOUT::Line& line : layout.lines) {
    std::u16string_view drawn = text.substr(line.start, line.length);
    while (!drawn.empty() && IsWhiteSpace(drawn.back())) drawn.remove_suffix(1);
    if (drawn.empty()) continue;
    const int left = origin.x + line.origin.x;
    const int right = left + TextMeasureWidth(drawn, shown.style);
    const int baseline = origin.y + line.origin.y;
    if (const CViewElement* parent = element->GetParent();
        parent && (baseline <= parent->GetBounds().top || baseline > parent->GetBounds().bottom)) {
      faults.push_back("\"" + name + "\" has a line outside its box");
    }
    for (const CViewElement* box = element; box; box = box->GetParent()) {
      if (left < box->GetBounds().left || right > box->GetBounds().right) {
        faults.push_back(
            "\"" + name + "\" reaches past a box " + std::to_string(box->GetBounds().Width()) +
            " wide by " +
            std::to_string(std::max(box->GetBounds().left - left, right - box->GetBounds().right)));
        break;
      }
    }
  }
}

template <typename Visit>
void ForEachShownText(const CViewElement* element, const Visit& visit) {
  if (!element->IsVisible() || !OnScreen(element->GetBounds())) return;
  const CElementController* owner = element->GetOwner();
  if (owner && owner->IsKindOf(CTextView::kClassTag)) {
    const auto& view = static_cast<const CTextView&>(*owner);
    if (!view.GetText().empty()) visit(view);
  }
  for (const CViewElement* child = element->GetFirstChild(); child;
       child = child->GetNextSibling()) {
    ForEachShownText(child, visit);
  }
}

std::vector<std::string> TextsPastTheirBoxes() {
  std::vector<std::string> faults;
  ForEachShownText(CRootController::GetInstance().GetContentElement(),
                   [&](const CTextView& view) { FindOverflow(view, faults); });
  return faults;
}

// Every text of the screen in its box; a failure keeps a picture of the screen.
void ExpectAllFitIn(const char* language, const std::string& screen) {
  const auto faults = TextsPastTheirBoxes();
  EXPECT_TRUE(faults.empty()) << screen << ":\n"
                              << ::testing::PrintToString(faults) << "\n"
                              << fake::SaveScreen(std::string("fit_") + language + "_" + screen);
}

// The texts that are shown cut short with an ellipsis.
std::vector<std::string> TextsCutShort() {
  std::vector<std::string> cut;
  ForEachShownText(CRootController::GetInstance().GetContentElement(), [&](const CTextView& view) {
    if (view.GetShownText().text.text.ends_with(kEllipsis) && !view.GetText().ends_with(kEllipsis))
      cut.push_back(UnicodeToAscii(view.GetText()));
  });
  return cut;
}

// The advanced page on the reference board's forms, its tabs one after the other.
class EveryLanguageAdvanced : public FrontEndTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    fake::StartDriverOnBoard();
    fake::Plant({u"Boot0001", EFI_GLOBAL_VARIABLE},
                SerializeLoadOption({LOAD_OPTION_ACTIVE, std::u16string(kLongOptionName),
                                     BuildFileDevicePath(nullptr, u"\\loader.efi")}));
    ASSERT_EQ(WriteOptionOrder(kBootOrderVariable, {1}), EFI_SUCCESS);
    EnumerateBootOptions();
    gPageServices.enterQxModePage = nullptr;
    LoadLanguageList();
    FillVersionStrings();
    // Each tab in its place at once, without the slide of a change of tab.
    const VariableId setup{SETUP_DATA::kName, SETUP_DATA::kGuid};
    Bytes stored = fake::Stored(setup);
    ASSERT_GE(stored.size(), sizeof(SETUP_DATA));
    stored[offsetof(SETUP_DATA, pageAnimationOff)] = 1;
    fake::Plant(setup, stored);
    EnterAdvancedGui();
    Settle();
    const auto language =
        std::ranges::find(gLanguages, std::string(GetParam()), &LANGUAGE_ENTRY::code);
    ASSERT_NE(language, gLanguages.end());
    LanguageListCallback(*gAdvancedPage->Binding(),
                         static_cast<int32_t>(language - gLanguages.begin()));
    Settle();
  }
  void TearDown() override {
    FreeAdvancedModePage();
    gCurrentLanguageCode = kEnglish;
  }

  static void ExpectAllFit(const std::string& screen) { ExpectAllFitIn(GetParam(), screen); }
  void ChooseTab(EFI_FORM_ID formId) {
    for (UI_NODE* tab = FindUiNodeById(*gAdvancedPage, advanced_node::kTabBar)->firstChild; tab;
         tab = tab->next) {
      if (tab->Binding()->ItemAs<TAB_ITEM>()->formId == formId) Click(tab->element);
    }
    Settle();
  }
};

TEST_P(EveryLanguageAdvanced, EachTabsTextsStayInTheirBoxes) {
  const std::pair<EFI_FORM_ID, const char*> tabs[] = {
      {kPinboardFormId, "pinboard"}, {kMainFormId, "main"},       {kTuningFormId, "tuning"},
      {kAdvancedFormId, "advanced"}, {kMonitorFormId, "monitor"}, {kBootFormId, "boot"},
      {kToolsFormId, "tools"},       {kExitFormId, "exit"},
  };
  for (const auto& [formId, name] : tabs) {
    ChooseTab(formId);
    ExpectAllFit(name);
  }
  // With the headings of the channels' readouts, which the emulator's memory controller lacks.
  gBoardFacts.matchItemList = [](uint16_t question, uint8_t* readout) -> uint8_t {
    if (question != kCasLatencyPrompt) return BoardMatchItemList(question, readout);
    *readout = kTimingReadout;
    return 1;
  };
  ChooseTab(kTuningFormId);
  SelectAdvancedPage(FindPageByFormId(kMemoryTimingFormId)->key);
  Settle();
  gBoardFacts.matchItemList = BoardMatchItemList;
  ASSERT_NE(FindUiNodeById(*gControlListNode, advanced_node::kFirstMarkHeading), nullptr);
  ExpectAllFit("memory_timings");
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguageAdvanced, ::testing::ValuesIn(kEveryLanguage),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// The QX Mode page and the fan page over a small simulated mainboard.
class EveryLanguageQxMode : public FrontEndTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    gOwnHiiHandle = fake::AddDriverStrings();
    gCurrentLanguageCode = GetParam();
    bench_.InstallAll();
  }
  void TearDown() override {
    ForgetFanControlPage();
    ForgetQxModePage();
    gCurrentLanguageCode = kEnglish;
  }
  static void ExpectAllFit(const std::string& screen) { ExpectAllFitIn(GetParam(), screen); }

  fake::BoardBench bench_;
};

TEST_P(EveryLanguageQxMode, ThePagesTextsStayInTheirBoxes) {
  BOOT_OPTION option;
  option.number = 1;
  option.attributes = LOAD_OPTION_ACTIVE;
  option.description = kLongOptionName;
  gBootOptions = {option};
  gVariableCache.assign(variable_index::kBootOrder + 1, {});
  gVariableCache[variable_index::kBootOrder] = CopyOf(BytesOfElements(std::vector<uint16_t>{1}));
  BoardDataInit();
  BuildSystemInfoPanel();
  EnterQxModePage(0);
  Settle();
  ExpectAllFit("qx_mode");

  OpenFanControlPage();
  Settle();
  ExpectAllFit("fan_control");
  // A fan's or a profile's name cut to its first word reads as another one ("Speed..." for
  // full speed), and the page's buttons have room to draw each whole, if smaller.
  EXPECT_EQ(TextsCutShort(), std::vector<std::string>{});
  // A chassis fan, which may stop, has the switch that stops it.
  UI_NODE* fan = FindUiNodeById(*FanControlPageRoot(), fan_page::kFanButton)->next;
  ASSERT_NE(fan, nullptr);
  Click(fan->element);
  Settle();
  ExpectAllFit("fan_control_chassis");
  EXPECT_EQ(TextsCutShort(), std::vector<std::string>{});
  gBootOptions.clear();
  gVariableCache.clear();
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguageQxMode, ::testing::ValuesIn(kEveryLanguage),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace qx
