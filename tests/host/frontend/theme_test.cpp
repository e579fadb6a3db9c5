// The theme: every text colour readable on every fill it is drawn on, and a small page drawn with
// it, saved for a person to look at.
#include "frontend/theme.h"

#include <cmath>

#include "core/strings/hii_strings.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/ui_passes.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/hii.h"
#include "toolkit/widgets/controls/label.h"

namespace qx {
namespace {

using namespace ifr;
using namespace Property;
using theme::Join;
using theme::Style;
namespace look = theme::look;

// Relative luminance of a colour with red in bits 16 to 23, from 0 for black to 1 for white: each
// channel is taken from its gamma-coded byte to linear light, then weighted, green the most. Alpha
// plays no part. Mid grey 0x808080 gives about 0.216, not 0.5, since the coding is not linear.
double Luminance(Color color) {
  const auto channel = [color](int shift) {
    const double value = ((color >> shift) & 0xFF) / 255.0;
    // The darkest values, up to byte 10 (10 / 255 = 0.0392), take the straight part of the curve;
    // from 11 on the power applies.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

// Gives the same ratio whichever colour comes first. The 0.05 on both sides keeps black from
// dividing by zero: white against black is 1.05 / 0.05 = 21, and two equal colours give 1.
double Contrast(Color a, Color b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

TEST(Theme, EveryTextIsReadableOnWhatItIsDrawnOn) {
  using namespace theme;
  // Text first, then the fill under it. Nothing gathers the pairs by itself, so a text colour put
  // on another fill in the theme needs a row here to be checked.
  const std::tuple<const char*, Color, Color> pairs[] = {
      {"text on the page", kText, kPage},
      {"text on a panel", kText, kPanel},
      {"text on a control", kText, kFill},
      {"hovered text", kBrightText, kHoverFill},
      {"focused text", kBrightText, kFocusFill},
      {"help on the page", kSecondaryText, kPage},
      {"help on a panel", kSecondaryText, kPanel},
      {"greyed text on the page", kGrayedText, kPage},
      {"greyed text on a panel", kGrayedText, kPanel},
      {"greyed text on a greyed control", kGrayedText, kGrayedFill},
      {"text on amber", kOnAccent, kAccent},
  };
  for (const auto& [name, text, fill] : pairs) EXPECT_GE(Contrast(text, fill), 4.5) << name;
  // The looks differ at a glance, not by a shade.
  EXPECT_GE(Contrast(kAccent, kFrame), 3.0);
  EXPECT_GE(Contrast(kHoverFrame, kFrame), 2.0);
}

// Texts of the test's form; the ids start at kFirstText.
enum : EFI_STRING_ID {
  kTitle = kFirstText,
  kFastBoot,
  kFastBootHelp,
  kBootMode,
  kUefi,
  kLegacy,
  kTimeout,
  kNetwork,
};
// In the order of the ids above, as only the position ties a text to its id: kFastBootHelp is
// kFirstText + 2, so its text is kTexts[2], which the test below relies on.
const std::vector<std::u16string> kTexts = {
    u"Boot",        u"Fast boot",    u"Skips the memory and device tests of a normal start.",
    u"Boot mode",   u"UEFI",         u"Legacy",
    u"Timeout (s)", u"Network stack"};

// A statement or question with its own prompt and help.
Ifr Titled(Ifr op, EFI_STRING_ID prompt, EFI_STRING_ID help = 0) {
  // After the two-byte opcode header come the prompt id at offset 2 and the help id at 4. An
  // option has its flags and type at 4 instead, and the default help of 0 makes it an 8-bit value
  // with no flags.
  CopyBytes(ByteSpan(op.bytes).subspan(2), BytesOf(prompt));
  CopyBytes(ByteSpan(op.bytes).subspan(4), BytesOf(help));
  return op;
}

enum : UiNodeId {
  kPageNode = 1,
  kTitleNode,
  kListNode,
  kHelpNode,
  kOkNode,
  kSwitchNode,
  kNumberNode
};

// The layout table is constexpr and takes a plain function, which cannot capture, so the count is
// kept in a global.
int gOkPresses = 0;
void CountOk(UI_NODE_BINDING& /*binding*/) {
  ++gOkPresses;
}

// `own` and `parent` link the rows into a tree: the list (2) and the button (3) hang in the page
// (1). The title, the list's rows and the help are added in the test, once their form controls
// exist.
constexpr LAYOUT_TABLE_ROW kRows[] = {
    {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = kPageNode},
    {.widget = WIDGET_TYPE::VerticalListContainer, .parent = 1, .own = 2, .node = kListNode},
    {.activate = CountOk,
     .text = StringId::Ok,
     .valueKind = VALUE_KIND::Text,
     .widget = WIDGET_TYPE::PushButton,
     .parent = 1,
     .own = 3,
     .node = kOkNode},
};

constexpr auto kPageStyle =
    Join(look::kPage, Style(PROPERTY_RECORD{X, 0}, PROPERTY_RECORD{Y, 0},
                            PROPERTY_RECORD{Width, 1024}, PROPERTY_RECORD{Height, 768}));
constexpr auto kTitleStyle =
    Join(look::kTitle, Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, 20},
                             PROPERTY_RECORD{Width, 600}, PROPERTY_RECORD{Height, 40}));
constexpr auto kListStyle =
    Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, 76}, PROPERTY_RECORD{Width, 976},
          PROPERTY_RECORD{Height, 300}, PROPERTY_RECORD{Gap, theme::kGap});
// Higher than the controls in it by one gap.
constexpr auto kRowStyle =
    Style(PROPERTY_RECORD{Width, 976}, PROPERTY_RECORD{Height, theme::kRowHeight + theme::kGap});
constexpr auto kPromptStyle =
    Join(look::kLabel, Style(PROPERTY_RECORD{Width, theme::kPromptWidth},
                             PROPERTY_RECORD{Height, theme::kRowHeight},
                             PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
constexpr auto kSwitchStyle =
    Join(look::kSwitch, Style(PROPERTY_RECORD{Width, 96}, PROPERTY_RECORD{Height, 32}));
constexpr auto kChoiceStyle =
    Join(Join(look::kControl, look::kList),
         Style(PROPERTY_RECORD{Width, theme::kValueWidth},
               PROPERTY_RECORD{Height, theme::kRowHeight}, PROPERTY_RECORD{InsetX, 6},
               PROPERTY_RECORD{ButtonWidth, 20}, PROPERTY_RECORD{ButtonHeight, 20}));
constexpr auto kNumberStyle =
    Join(look::kLabel, Style(PROPERTY_RECORD{Width, theme::kValueWidth},
                             PROPERTY_RECORD{Height, theme::kRowHeight},
                             PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre}));
constexpr auto kHelpStyle =
    Join(look::kHelp, Style(PROPERTY_RECORD{X, theme::kMargin}, PROPERTY_RECORD{Y, 690},
                            PROPERTY_RECORD{Width, 976}, PROPERTY_RECORD{Height, 26}));
// Placed from the right edge, so that the button ends kMargin before it whatever its width. The
// help line above ends at 690 + 26 = 716, 8 pixels higher than the button's top.
constexpr auto kOkStyle =
    Join(look::kControl, Style(PROPERTY_RECORD{X, 1024 - theme::kMargin - theme::kButtonWidth},
                               PROPERTY_RECORD{Y, 724}, PROPERTY_RECORD{Width, theme::kButtonWidth},
                               PROPERTY_RECORD{Height, theme::kRowHeight},
                               PROPERTY_RECORD{TextAlignment, Alignment::Centre},
                               PROPERTY_RECORD{VerticalTextAlignment, Alignment::Centre},
                               PROPERTY_RECORD{InputEnabled, true}));

constexpr STYLE_RUN kStyles[] = {{kPageNode, kPageStyle},
                                 {kTitleNode, kTitleStyle},
                                 {kListNode, kListStyle},
                                 {NodeStore::kRowId, kRowStyle},
                                 {NodeStore::kPromptId, kPromptStyle},
                                 {kSwitchNode, kSwitchStyle},
                                 {node_id::kOneOfValue, kChoiceStyle},
                                 {kNumberNode, kNumberStyle},
                                 {kHelpNode, kHelpStyle},
                                 {kOkNode, kOkStyle}};

using ThemePageTest = FrontEndTest;

TEST_F(ThemePageTest, ASmallPageIsReadable) {
  gOwnHiiHandle = fake::AddDriverStrings();
  // The braces hold a question's id and its offset in the store. The network switch is greyed by a
  // condition that is constantly true, so the page has a greyed row whatever the values are.
  const TestDriver driver(
      OneForm(
          Titled(Subtitle(), kTitle), Titled(Checkbox({1, 0}), kFastBoot, kFastBootHelp),
          Titled(OneOf({2, 1}), kBootMode)(Titled(Option(0), kUefi), Titled(Option(1), kLegacy)),
          Titled(Numeric({3, 2}), kTimeout), GrayOutIf(True, Titled(Checkbox({4, 3}), kNetwork))),
      kTexts);
  Build();
  SetValue(1, 1);
  SetValue(3, 5);

  NodeStore store;  // Its nodes hang in the page, so it outlives the page.
  UiNodeBlock page = BuildLayoutTree(kRows, kStyles);
  const auto control = [](EFI_QUESTION_ID id) { return BoundControl::OfEngine(QuestionOf(id)); };
  // A subtitle has no question id to look it up by, so it is taken as the first control of form 1.
  const auto subtitle = BoundControl::OfEngine(*PageOf(1).controls.front());
  UI_NODE& title =
      store.AddBound(WIDGET_TYPE::Label, kTitleNode, &page.Root(), subtitle, UI_ROLE::Prompt);
  title.valueKind = VALUE_KIND::Text;
  UI_NODE& list = *FindUiNodeById(page.Root(), kListNode);
  const auto fast =
      store.AddRow(list, control(1), WIDGET_TYPE::ToggleSwitch, VALUE_KIND::Boolean, kSwitchNode);
  const auto mode = store.AddRow(list, control(2), WIDGET_TYPE::DropDown, VALUE_KIND::Choice,
                                 node_id::kOneOfValue, VALUE_RECORD_KIND::Options);
  store.AddRow(list, control(3), WIDGET_TYPE::Label, VALUE_KIND::Unsigned8, kNumberNode);
  const auto network =
      store.AddRow(list, control(4), WIDGET_TYPE::ToggleSwitch, VALUE_KIND::Boolean, kSwitchNode);
  UI_NODE& help =
      store.AddBound(WIDGET_TYPE::Label, kHelpNode, &page.Root(), control(1), UI_ROLE::Help);
  help.valueKind = VALUE_KIND::Text;
  // BuildLayoutTree could style only the nodes of kRows; the ones added since then get their
  // styles here, before the page is shown.
  ApplyStyleTable(page.Root(), kStyles);

  ShowUiPage(&page.Root(), fast.value.Binding());
  Settle();
  // Only moves the pointer, with no press: the drop-down is hovered while the focus stays on the
  // switch, so one picture holds the focused, hovered and greyed looks.
  Pointer(CentreOf(mode.value.element));
  Settle();
  std::printf("The page: %s\n", fake::SaveScreen("frontend_theme_page").c_str());

  EXPECT_TRUE(fast.value.widget->IsFocused());
  EXPECT_TRUE(mode.value.widget->IsHovered());
  EXPECT_EQ(network.value.widget->GetState(), WIDGET_STATE::Grayed);
  EXPECT_EQ(static_cast<CLabel*>(help.widget)->GetText(), kTexts[2]);
  EXPECT_EQ(static_cast<CLabel*>(title.widget)->GetText(), u"Boot");
  EXPECT_GT(CountOnScreen(theme::kHoverFill, mode.value.element->GetBounds()), 0);
  EXPECT_GT(CountOnScreen(theme::kPage, page.Root().element->GetBounds()), 0);

  // Comes after the picture and the checks, because the click takes the pointer off the hovered
  // drop-down.
  Click(FindUiNodeById(page.Root(), kOkNode)->element);
  EXPECT_EQ(gOkPresses, 1);
}

}  // namespace
}  // namespace qx
