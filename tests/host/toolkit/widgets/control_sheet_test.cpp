// Every control in each of its looks, on one sheet, in a dark style of the kind the pages use. The
// sheet is saved for a person to look at; the test checks that each look differs from the others
// and that no title is cut.
#include "tests/host/desktop/artwork.h"
#include "tests/host/toolkit/widgets/widget_fixture.h"
#include "toolkit/picture_ids.h"
#include "toolkit/text/text_view.h"
#include "toolkit/widgets/containers/tree_node_container.h"
#include "toolkit/widgets/containers/vertical_list_container.h"
#include "toolkit/widgets/controls/animated_image.h"
#include "toolkit/widgets/controls/drop_down.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/controls/fade_image_button.h"
#include "toolkit/widgets/controls/image_button.h"
#include "toolkit/widgets/controls/labelled_image.h"
#include "toolkit/widgets/controls/selectable_list_item.h"
#include "toolkit/widgets/controls/setting_row.h"
#include "toolkit/widgets/controls/state_image.h"
#include "toolkit/widgets/controls/toggle_switch.h"

namespace qx {
namespace {

using namespace Property;

// The first byte of each colour is the alpha, and all are fully opaque. The looks are told apart
// by comparing pixels, so two looks given the same colours here can make a test fail.
constexpr Color kPage = 0xFF16181C;
constexpr Color kText = 0xFFE6E6E6;
constexpr Color kBrightText = 0xFFFFFFFF;
constexpr Color kGrayedText = 0xFF8A8F98;
constexpr Color kFill = 0xFF23262C;
constexpr Color kFocusFill = 0xFF2A2E35;
constexpr Color kHoverFill = 0xFF30343B;
constexpr Color kGrayedFill = 0xFF1C1E22;
constexpr Color kFrame = 0xFF3B4048;
constexpr Color kHoverFrame = 0xFF8A919C;
constexpr Color kGrayedFrame = 0xFF2A2D33;
constexpr Color kRowHover = 0xFF30343B;

// The names end at 20 + 180 = 200, just before the first column at 210. A column is 200 wide and a
// cell 180, which leaves 20 between cells; the last cell ends at 990.
constexpr int kNameX = 20;
constexpr int kFirstColumnX = 210;
constexpr int kColumnWidth = 200;
constexpr int kCellWidth = 180;

// The value of a look is its index into kColumnNames and its factor in CellAt. A new look needs an
// entry in both arrays at the same position, and a case in ShowLook.
enum class Column { Normal, Focus, Hover, Grayed };
constexpr Column kColumns[] = {Column::Normal, Column::Focus, Column::Hover, Column::Grayed};
constexpr const char16_t* kColumnNames[] = {u"Normal", u"Focus", u"Hover", u"Greyed"};

// The box, text and background colours of a control in every look.
const PropertyList kControlLook{{BoxFill, true},
                                {BoxFrame, true},
                                {FillColor, kFill},
                                {FocusFillColor, kFocusFill},
                                {HoverFillColor, kHoverFill},
                                {HoverFocusFillColor, kHoverFill},
                                {GrayedFillColor, kGrayedFill},
                                {FrameColor, kFrame},
                                {FocusFrameColor, kAccentColor},
                                {HoverFrameColor, kHoverFrame},
                                {HoverFocusFrameColor, kAccentColor},
                                {GrayedFrameColor, kGrayedFrame},
                                {TextColor, kText},
                                {FocusTextColor, kBrightText},
                                {HoverTextColor, kBrightText},
                                {HoverFocusTextColor, kBrightText},
                                {GrayedTextColor, kGrayedText},
                                {InputEnabled, true}};

// Shared by the drop-down and the list box, so that their rows match. The text of a focused row is
// the dark page colour, because it stands on the accent colour.
const PropertyList kListLook{{ListTextColor, kText},
                             {ListFocusTextColor, kPage},
                             {ListFocusBackground, kAccentColor},
                             {ListHoverTextColor, kBrightText},
                             {ListHoverBackground, kRowHover},
                             {RowHoverFocusTextColor, kPage},
                             {RowHoverFocusBackground, kAccentColor}};

// Appends the records list by list, in the order given. Callers put Cell first and the style after
// it, so a Width of 96 in a style follows the 180 from Cell.
PropertyList Joined(std::initializer_list<PropertyList> lists) {
  PropertyList joined;
  for (const PropertyList& list : lists) {
    for (const PROPERTY_RECORD& record : list) joined.Append(record);
  }
  return joined;
}

// The width is the same for each cell. A widget that should be narrower gives its own Width in the
// style that is joined after this.
PropertyList Cell(Point at, int height) {
  return {{X, at.x}, {Y, at.y}, {Width, kCellWidth}, {Height, height}};
}

class SheetTest : public WidgetTest {
 protected:
  // The background is set before a test adds its widgets, so text and pictures without a fill of
  // their own are seen against the dark page.
  SheetTest() { Content()->SetBackgroundColor(kPage); }

  void AddName(std::u16string_view name, int y) {
    auto* label = Add<CLabel>(Content(), {{X, kNameX},
                                          {Y, y},
                                          {Width, kCellWidth},
                                          {Height, 30},
                                          {VerticalTextAlignment, Alignment::Centre},
                                          {TextColor, kGrayedText}});
    label->SetValueKind(VALUE_KIND::Text);
    label->SetValueData(std::u16string(name));
  }

  // The column's value counts the steps from the first column: Hover is 2, so its x is 210 + 2 *
  // 200 = 610.
  static Point CellAt(Column column, int y) {
    return {kFirstColumnX + static_cast<int>(column) * kColumnWidth, y};
  }

  // Gives the widget the look of its column.
  static void ShowLook(CWidget* widget, Column column) {
    // The handlers are called directly instead of moving the real pointer or focus. That way
    // several widgets can show the look of focus or hover at the same time, which one sheet needs.
    switch (column) {
      case Column::Normal: return widget->UpdateVisualState();
      case Column::Focus: return widget->OnSetFocus();
      case Column::Hover: return widget->OnPointerEnter({});
      case Column::Grayed: return widget->SetState(WIDGET_STATE::Grayed);
    }
  }

  // One widget for every column, made by `make` at the cell's corner.
  template <typename Make>
  auto AddRow(std::u16string_view name, int y, Make make) {
    AddName(name, y);
    // The call inside decltype is never run; it only gives the element type. So make is called
    // once for each column and no stray widget is added to the page.
    std::vector<decltype(make(Point{}))> widgets;
    for (const Column column : kColumns) {
      widgets.push_back(make(CellAt(column, y)));
      // The look comes after make has finished, so that nothing make sets, such as the normal
      // state of the drop-down, undoes it. The index of a widget in the result is the index of its
      // column.
      ShowLook(widgets.back(), column);
    }
    return widgets;
  }

  // Returns where the first row goes.
  int AddHeadings() {
    constexpr int kTop = 20;
    for (const Column column : kColumns) {
      auto* heading = Add<CLabel>(Content(), Joined({Cell(CellAt(column, kTop), 30),
                                                     {{TextColor, kText}, {TextSize, 16}}}));
      heading->SetValueKind(VALUE_KIND::Text);
      heading->SetValueData(kColumnNames[static_cast<int>(column)]);
    }
    // The headings are 30 high and end at 50, so the first row starts at 60 with 10 pixels to
    // spare.
    return kTop + 40;
  }

  // Reads the screen, not the widget, so the page must have been settled first. The right and
  // bottom edges are left out. Two results also differ when the widgets differ in size, and what a
  // widget draws outside its bounds is not seen.
  static std::vector<Color> PixelsOf(const CWidget* widget) {
    const Rect area = widget->GetElement()->GetBounds();
    std::vector<Color> pixels;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) pixels.push_back(ScreenAt({x, y}));
    }
    return pixels;
  }

  // No two cells of the row are drawn alike, but for the pairs of looks that the class draws alike
  // on purpose.
  using Alike = std::pair<Column, Column>;
  template <typename Row>
  static void ExpectDistinct(const Row& row, std::string_view name,
                             std::initializer_list<Alike> alike = {}) {
    // Compares each pair once: four widgets make six pairs. The index stands for the look, so a
    // row may be shorter than kColumns but must start with Normal and leave no gaps.
    for (size_t i = 0; i < row.size(); ++i) {
      for (size_t j = i + 1; j < row.size(); ++j) {
        // The first look of a pair always comes before the second in kColumns, so an exception
        // must be written in that order; {Hover, Focus} would match nothing. An excepted pair is
        // skipped and not checked for being equal.
        if (std::ranges::find(alike, Alike{kColumns[i], kColumns[j]}) != alike.end()) continue;
        EXPECT_NE(PixelsOf(row[i]), PixelsOf(row[j])) << name << ' ' << i << ' ' << j;
      }
    }
  }

  template <typename Widget>
  Widget* AddShowing(Point at, int height, const PropertyList& style, WidgetValue value,
                     VALUE_KIND kind = VALUE_KIND::Text) {
    // The style goes after the cell, so that its size records come later than those of the cell.
    // The value is set last, once the widget knows its kind.
    auto* widget = Add<Widget>(Content(), Joined({Cell(at, height), style}));
    widget->SetValueKind(kind);
    widget->SetValueData(std::move(value));
    return widget;
  }
};

// Neither clipped nor wrapped: the title is as wide as it needs and lies inside its widget.
void ExpectWholeTitle(const CTextView* text, const CViewElement* widget) {
  const Rect bounds = text->GetElement()->GetBounds();
  // The text view has to lie wholly inside the widget. The message turns each 16-bit character
  // into a plain char, which is enough for the ASCII titles on these sheets.
  EXPECT_TRUE(widget->GetBounds().Contains(bounds))
      << std::string(text->GetText().begin(), text->GetText().end());
  // A view inside its widget could still hold a longer line, so the measured text is also compared
  // with the view's own width.
  EXPECT_LE(text->MeasureWidth(), bounds.Width());
}

TEST_F(SheetTest, EveryControlInEveryLook) {
  // From here y is the top of the current row. Each step must be more than the height of the row
  // above it, or cells would overlap and the pixel comparison would read parts of a neighbour. The
  // last row of this sheet starts at 642.
  int y = AddHeadings();
  const auto labels = AddRow(u"Label", y, [this](Point at) {
    return AddShowing<CLabel>(at, 32,
                              {{VerticalTextAlignment, Alignment::Centre},
                               {TextColor, kText},
                               {FocusTextColor, kAccentColor},
                               {HoverTextColor, kBrightText},
                               {GrayedTextColor, kGrayedText},
                               {InputEnabled, true}},
                              u"Boot order");
  });

  y += 50;
  const auto buttons = AddRow(u"Push button", y, [this](Point at) {
    return AddShowing<CPushButton>(
        at, 36,
        Joined({kControlLook,
                {{TextAlignment, Alignment::Centre}, {VerticalTextAlignment, Alignment::Centre}}}),
        u"Save and exit");
  });

  y += 56;
  const auto switches = AddRow(u"Toggle switch", y, [this](Point at) {
    // Both the on and the off pictures are given, but the value is 1 in all four cells. Hover with
    // focus uses the focus picture again, as no separate one is given.
    const PropertyList pictures{{SwitchOnPicture, PictureId::SwitchLeft},
                                {SwitchOffPicture, PictureId::SwitchRight},
                                {SwitchOnFocusPicture, PictureId::SwitchLeftFocus},
                                {SwitchOffFocusPicture, PictureId::SwitchRightFocus},
                                {SwitchOnHoverPicture, PictureId::SwitchLeftHover},
                                {SwitchOffHoverPicture, PictureId::SwitchRightHover},
                                {SwitchOnHoverFocusPicture, PictureId::SwitchLeftFocus},
                                {SwitchOffHoverFocusPicture, PictureId::SwitchRightFocus},
                                {SwitchOnGrayedPicture, PictureId::SwitchLeftGrayed},
                                {SwitchOffGrayedPicture, PictureId::SwitchRightGrayed},
                                {Width, 96},
                                {TextColor, kText},
                                {FocusTextColor, kBrightText},
                                {HoverTextColor, kBrightText},
                                {HoverFocusTextColor, kBrightText},
                                {GrayedTextColor, kGrayedText},
                                {InputEnabled, true}};
    return AddShowing<CToggleSwitch>(at, 32, pictures, 1, VALUE_KIND::Boolean);
  });

  y += 52;
  const auto items = AddRow(u"List item", y, [this](Point at) {
    // The item is given no place or size, so an element of the cell's size is put on the page to
    // hold it.
    CViewElement* holder = Place(CViewElement::Create(Content()), Rect::At(at, {kCellWidth, 30}));
    auto* item = Add<CSelectableListItem>(holder, {{TextColor, kText},
                                                   {FocusTextColor, kPage},
                                                   {FocusBackground, kAccentColor},
                                                   {HoverTextColor, kBrightText},
                                                   {HoverBackground, kRowHover},
                                                   {GrayedTextColor, kGrayedText}});
    item->SetValueKind(VALUE_KIND::Text);
    item->SetValueData(u"USB drive");
    return item;
  });

  y += 46;
  const auto dropDowns = AddRow(u"Drop-down", y, [this](Point at) {
    auto* dropDown =
        Add<CDropDown>(Content(), Joined({Cell(at, 36),
                                          kControlLook,
                                          kListLook,
                                          {{InsetX, 6}, {ButtonWidth, 20}, {ButtonHeight, 20}}}));
    // The style is taken by reference, so the ids go straight into the arrow button. Focus and
    // hover share one arrow picture, and the two looks have to differ through the box and text
    // colours.
    WidgetStyle& arrow = dropDown->GetButton()->Style();
    arrow.image.normal.id = PictureId::DropDownArrow;
    arrow.image.focus.id = arrow.image.hover.id = PictureId::DropDownHotArrow;
    dropDown->SetValueKind(VALUE_KIND::Choice);
    // The options go in before the index, because an index that lies beyond the list does not
    // count as a choice.
    dropDown->SetValueRecord(OptionList{{u"Enabled", u"Disabled"}});
    dropDown->SetValueData(0);
    dropDown->SetState(WIDGET_STATE::Normal);
    return dropDown;
  });

  y += 56;
  const auto lists = AddRow(u"List box", y, [this](Point at) {
    // The cell's height is 0 here, so the room for three options is kept by the larger step of 116
    // to the next row.
    auto* list = Add<CListBox>(
        Content(), Joined({Cell(at, 0), kControlLook, kListLook, {{FillColor, kFill}}}));
    list->SetValueKind(VALUE_KIND::Choice);
    list->SetValueRecord(OptionList{{u"Hard disk", u"Network", u"USB drive"}});
    list->SetValueData(1);
    return list;
  });

  y += 116;
  const auto images = AddRow(u"Image button", y, [this](Point at) {
    return AddShowing<CImageButton>(at, 32,
                                    {{Width, 96},
                                     {Image, PictureId::SwitchLeft},
                                     {FocusImage, PictureId::SwitchLeftFocus},
                                     {HoverImage, PictureId::SwitchLeftHover},
                                     {HoverFocusImage, PictureId::SwitchLeftFocus},
                                     {InputEnabled, true}},
                                    {});
  });

  y += 52;
  const auto labelled = AddRow(u"Labelled image", y, [this](Point at) {
    auto* image = AddShowing<CLabelledImage>(at, 32,
                                             {{Width, 96},
                                              {Image, PictureId::SwitchRight},
                                              {HoverImage, PictureId::SwitchRightHover},
                                              {TextSize, 14},
                                              {InputEnabled, true}},
                                             u"42%");
    // The grayed picture is made from the normal one. This has to happen before AddRow applies the
    // look, which is why make sets it and not the test afterwards.
    image->Style().image.grayed = image->Style().image.normal.Sibling(PictureId::SwitchRightGrayed);
    return image;
  });

  y += 52;
  // The row is drawn for the person who looks at the sheet. Its widgets are not kept, and no check
  // compares them.
  AddRow(u"Animated image", y, [this](Point at) {
    auto* busy = AddShowing<CAnimatedImage>(at, 32, {{Width, 32}}, {});
    busy->SetAnimationKind(AnimationKind::SixFrames);
    return busy;
  });

  y += 52;
  // Both kinds of edit box are made here, so they differ only in kind, record and value. The
  // record is set first, so the limits are in place before the value arrives.
  const auto addEditBox = [this](Point at, VALUE_KIND kind, ValueRecord record, WidgetValue value) {
    auto* box = Add<CEditBox>(
        Content(),
        Joined({Cell(at, 36), kControlLook, {{InsetX, 8}, {TextAlignment, Alignment::Centre}}}));
    box->SetValueRecord(std::move(record));
    box->SetValueKind(kind);
    box->SetValueData(std::move(value));
    return box;
  };
  // Capturing the helper by reference is fine, because AddRow calls the function before it returns
  // and does not keep it.
  const auto numbers = AddRow(u"Edit box", y, [&addEditBox](Point at) {
    return addEditBox(at, VALUE_KIND::Unsigned16,
                      NumberRange{10, 200, 5, NumberFormat::UnsignedDecimal}, 120);
  });

  y += 50;
  const auto passwords = AddRow(u"Password", y, [&addEditBox](Point at) {
    return addEditBox(at, VALUE_KIND::Password, TextLimits{0, 20}, u"secret");
  });

  // Layout and drawing must be finished here, because the saved sheet and the comparisons below
  // both read the screen.
  Settle();
  // The sheet is saved before the checks, and its path is printed, so the picture is there to look
  // at when one of them fails.
  std::printf("The sheet: %s\n", fake::SaveScreen("widget_looks").c_str());

  for (const CPushButton* button : buttons) {
    ExpectWholeTitle(button->GetTitleView(), button->GetElement());
  }
  for (const CDropDown* dropDown : dropDowns) {
    ExpectWholeTitle(dropDown->GetTextView(), dropDown->GetElement());
  }
  for (const CLabel* label : labels) ExpectWholeTitle(label->GetTextView(), label->GetElement());
  // Both rows are vectors of the same edit box pointer, which the braced list requires.
  for (const auto& row : {numbers, passwords}) {
    for (const CEditBox* box : row) {
      // The edit box's text view is reached as the owner of its child host. The cast is not
      // checked at run time, so it holds only as long as that owner is a CTextView.
      ExpectWholeTitle(static_cast<const CTextView*>(box->GetChildHost()->GetOwner()),
                       box->GetElement());
    }
  }

  // The looks can be told apart.
  ExpectDistinct(labels, "label");
  ExpectDistinct(buttons, "button");
  ExpectDistinct(switches, "switch");
  ExpectDistinct(items, "item");
  ExpectDistinct(dropDowns, "drop-down");
  ExpectDistinct(lists, "list");
  // An image button shows its focus picture under the pointer; a picture has no focus look.
  ExpectDistinct(images, "image button", {Alike{Column::Focus, Column::Hover}});
  ExpectDistinct(labelled, "labelled image", {Alike{Column::Normal, Column::Focus}});
  ExpectDistinct(numbers, "edit box");
  ExpectDistinct(passwords, "password");
}

// The rows of the lists and the plain pictures, on a sheet of their own.
TEST_F(SheetTest, EveryRowAndPictureInEveryLook) {
  // The rows of this sheet start at 60, 110, 160 and 212, each step leaving 20 pixels below the
  // row above.
  int y = AddHeadings();
  const auto settings = AddRow(u"Setting row", y, [this](Point at) {
    auto* row = AddShowing<CSettingRow>(at, 30,
                                        {{TextColor, kText},
                                         {FocusTextColor, kPage},
                                         {HoverTextColor, kBrightText},
                                         {HoverFocusTextColor, kPage},
                                         {GrayedTextColor, kGrayedText},
                                         {FocusBackground, kAccentColor},
                                         {HoverBackground, kRowHover},
                                         {HoverFocusBackground, kAccentColor},
                                         {TextX, 10},
                                         {VerticalTextAlignment, Alignment::Centre},
                                         {RowMark, PictureId::RemoveMark},
                                         {RowHotMark, PictureId::RemoveHotMark}},
                                        u"Network boot");
    return row;
  });

  // A node that is not normal is hidden, so it has no grayed look.
  y += 50;
  const auto nodes = AddRow(u"Tree node", y, [this](Point at) {
    // Each node gets a list of its own at its cell, so that the four nodes stand side by side and
    // not under each other.
    auto* list = Add<CVerticalListContainer>(Content(), Cell(at, 30));
    auto* node = Add<CTreeNodeContainer>(list, {{Width, kCellWidth},
                                                {FitHeight, true},
                                                {Expandable, true},
                                                {CollapsedArrow, PictureId::TreeCollapsed},
                                                {ExpandedArrow, PictureId::TreeExpanded},
                                                {NodeMark, PictureId::AddMark},
                                                {NodeHotMark, PictureId::AddHotMark},
                                                {InputEnabled, true}});
    node->SetValueKind(VALUE_KIND::Text);
    node->SetValueData(u"Boot devices");
    return node;
  });

  y += 50;
  const auto pictures = AddRow(u"State image", y, [this](Point at) {
    auto* image = AddShowing<CStateImage>(
        at, 32,
        {{Width, 96}, {Image, PictureId::SwitchRight}, {HoverImage, PictureId::SwitchRightHover}},
        {});
    image->Style().image.grayed = image->Style().image.normal.Sibling(PictureId::SwitchRightGrayed);
    // The style was changed in place after the widget was made, so the widget is told to work out
    // its look again.
    image->UpdateVisualState();
    return image;
  });

  y += 52;
  // Only one picture is given, so there are no looks to compare; the row is there to be seen.
  AddRow(u"Fade image button", y, [this](Point at) {
    return AddShowing<CFadeImageButton>(at, 32, {{Width, 96}, {Image, PictureId::SwitchLeft}}, {});
  });

  Settle();
  // A different name from the other sheet, so that one test does not overwrite the picture of the
  // other.
  std::printf("The sheet: %s\n", fake::SaveScreen("row_widget_looks").c_str());

  ExpectDistinct(settings, "setting row");
  // AddRow makes four nodes all the same. The first three are Normal, Focus and Hover, and the
  // hidden grayed one is left out of the comparison.
  ExpectDistinct(std::span(nodes).first(3), "tree node");
  // A picture has no focus look.
  ExpectDistinct(pictures, "state image", {Alike{Column::Normal, Column::Focus}});
}

}  // namespace
}  // namespace qx
