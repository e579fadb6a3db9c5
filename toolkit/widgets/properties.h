// Every property that a widget understands. A widget ignores those that are not meant for it.
#pragma once

#include "toolkit/base/color.h"
#include "toolkit/base/geometry.h"
#include "toolkit/widgets/property_list.h"

namespace qx {

enum class PictureId : uint16_t;
struct CHART_RECORD;
struct FAN_CURVE_RECORD;

enum class Orientation : uint8_t { Vertical, Horizontal };
enum class IconPlace : uint8_t { None, Left, Right, Above };
enum class SwitchTexts : uint8_t { None, OnOff, PwmDc };

// Which navigation messages of its items a page handles, swallows or passes to its container.
enum class EdgePolicy : uint8_t {
  Wrap,              // The arrows move inside the page and wrap.
  WrapWhenTopLevel,  // A nested page passes an arrow on at its ends.
  Row,               // Left and right leave at the ends, Tab cycles; up and down do nothing.
  LeaveDown,         // Left and right wrap; down leaves and up does nothing.
  LeaveUp,           // Left and right wrap; up leaves and down does nothing.
  LeaveVertically,   // Left and right wrap; up and down leave.
  Closed,            // No arrow leaves; left and right wrap only on a top-level page.
  PassAll,
};

enum class FlowMode : uint8_t {
  Plain,            // Left, right and Tab go to the enclosing container.
  CycleWithTab,     // Left, right and Tab cycle through the children.
  Cycle,            // Left and right cycle through the children.
  FromBottomRight,  // As Cycle, and the children are placed from the bottom right corner.
};

namespace Property {

template <typename T>
using Key = PropertyKey<T>;

// Geometry.
inline constexpr Key<int> X{301, Scaling::Horizontal};
inline constexpr Key<int> Y{302, Scaling::Vertical};
inline constexpr Key<int> Width{303, Scaling::Horizontal};
inline constexpr Key<int> Height{304, Scaling::Vertical};
inline constexpr Key<int> InsetX{322, Scaling::Horizontal};
inline constexpr Key<int> InsetY{323, Scaling::Vertical};
inline constexpr Key<bool> FitHeight{330};
inline constexpr Key<bool> FitWidth{331};
inline constexpr Key<bool> FitBoth{332};

// Behaviour.
inline constexpr Key<bool> InputEnabled{335};
inline constexpr Key<bool> MarkRememberedPath{366};  // The item last focused stays highlighted.
inline constexpr Key<bool> ForwardKeys{409};         // Keys go first to the next focus item.

// Text. TextAlignment is horizontal for labels, buttons, tree nodes and setting rows, and vertical
// for edit boxes, the date and time editors and drop-downs.
inline constexpr Key<EFI_GUID> Font{309};
inline constexpr Key<int> TextSize{310, Scaling::Vertical};
inline constexpr Key<Alignment> TextAlignment{312};
inline constexpr Key<Alignment> VerticalTextAlignment{328};
inline constexpr Key<int> TextX{333, Scaling::Horizontal};
inline constexpr Key<int> TextMargin{334, Scaling::Horizontal};

// Colours by look. Zero mostly means "leave as it is".
inline constexpr Key<Color> TextColor{305};
inline constexpr Key<Color> FocusTextColor{314};
inline constexpr Key<Color> GrayedTextColor{315};
inline constexpr Key<Color> HoverTextColor{316};
inline constexpr Key<Color> HoverFocusTextColor{317};
inline constexpr Key<Color> HighlightedTextColor{1024};
inline constexpr Key<Color> Background{306};
inline constexpr Key<Color> FocusBackground{336};
inline constexpr Key<Color> HoverBackground{337};
inline constexpr Key<Color> HoverFocusBackground{338};
inline constexpr Key<Color> GrayedBackground{339};
inline constexpr Key<uint8_t> Alpha{329};

// The box.
inline constexpr Key<bool> BoxFill{393};
inline constexpr Key<bool> BoxFrame{394};
inline constexpr Key<bool> BoxShadow{395};
inline constexpr Key<Color> FrameColor{1000};
inline constexpr Key<Color> FocusFrameColor{1001};
inline constexpr Key<Color> GrayedFrameColor{1002};
inline constexpr Key<Color> HoverFrameColor{1003};
inline constexpr Key<Color> HoverFocusFrameColor{1004};
inline constexpr Key<Color> FillColor{1005};
inline constexpr Key<Color> FocusFillColor{1006};
inline constexpr Key<Color> GrayedFillColor{1007};
inline constexpr Key<Color> HoverFillColor{1008};
inline constexpr Key<Color> HoverFocusFillColor{1009};

// Pictures by look: a firmware file, or a number in a package, which by default is the toolkit's.
inline constexpr Key<EFI_GUID> ImageFile{313};
inline constexpr Key<EFI_GUID> FocusImageFile{324};
inline constexpr Key<EFI_GUID> HoverImageFile{326};
inline constexpr Key<EFI_GUID> HoverFocusImageFile{327};
inline constexpr Key<EFI_GUID> ImagePackage{367};
inline constexpr Key<EFI_GUID> FocusImagePackage{368};
inline constexpr Key<EFI_GUID> HoverImagePackage{370};
inline constexpr Key<EFI_GUID> HoverFocusImagePackage{371};
inline constexpr Key<PictureId> Image{372};
inline constexpr Key<PictureId> FocusImage{373};
inline constexpr Key<PictureId> HoverImage{375};
inline constexpr Key<PictureId> HoverFocusImage{376};
inline constexpr Key<EFI_GUID> IconPackage{377};
inline constexpr Key<EFI_GUID> FocusIconPackage{378};
inline constexpr Key<EFI_GUID> HoverIconPackage{379};
inline constexpr Key<EFI_GUID> HoverFocusIconPackage{380};
inline constexpr Key<EFI_GUID> GrayedIconPackage{381};
inline constexpr Key<PictureId> Icon{382};
inline constexpr Key<PictureId> FocusIcon{383};
inline constexpr Key<PictureId> HoverIcon{384};
inline constexpr Key<PictureId> HoverFocusIcon{385};
inline constexpr Key<PictureId> GrayedIcon{386};

// The layout of a container's children. The containers scale these lengths themselves.
inline constexpr Key<Orientation> Direction{340};
inline constexpr Key<int> ExtraBreadth{341};  // Of a stack, across its direction.
inline constexpr Key<int> LeftMargin{342};
inline constexpr Key<int> TopMargin{343};
inline constexpr Key<int> HorizontalGap{344};
inline constexpr Key<int> VerticalGap{345};
inline constexpr Key<int> StartOffset{346};
inline constexpr Key<int> Gap{347};  // Also the margin of scrolling an item into view.

// Pages, flows and horizontal lists.
inline constexpr Key<EdgePolicy> Edges{353};
inline constexpr Key<uint8_t> TimerPeriod{354};  // In ticks of 100 ms.
inline constexpr Key<bool> ClipChildren{405};
inline constexpr Key<FlowMode> Flow{407};
inline constexpr Key<bool> ActivateOnMove{388};
inline constexpr Key<bool> NoWrap{400};

// Tree nodes.
inline constexpr Key<bool> Expandable{348};
inline constexpr Key<PictureId> ExpandedArrow{599};
inline constexpr Key<PictureId> CollapsedArrow{600};
inline constexpr Key<PictureId> NodeMark{602};
inline constexpr Key<PictureId> NodeHotMark{603};

// Push buttons and setting rows.
inline constexpr Key<bool> FitTitle{349};
inline constexpr Key<int> IconSize{350, Scaling::Horizontal};
inline constexpr Key<int> TitleWidth{351, Scaling::Horizontal};
inline constexpr Key<IconPlace> IconPosition{352};
inline constexpr Key<bool> ActivateOnFocus{392};
inline constexpr Key<Color> TitleBackground{396};
inline constexpr Key<Color> FocusTitleBackground{397};
inline constexpr Key<bool> ReportWhileDisabled{399};
inline constexpr Key<bool> ReportHover{401};
inline constexpr Key<bool> WrapTitle{406};
inline constexpr Key<PictureId> RowMark{604};
inline constexpr Key<PictureId> RowHotMark{605};

// Labels, labelled images and edit boxes.
inline constexpr Key<int> MinimumHeight{402, Scaling::Horizontal};
inline constexpr Key<int> LabelX{403, Scaling::Horizontal};
inline constexpr Key<int> LabelY{404, Scaling::Horizontal};
inline constexpr Key<bool> CommitOnLeave{355};
// A text box that shows one mask character for each character, as a password box does.
inline constexpr Key<bool> MaskText{1301};

// List boxes and drop-downs. The row colours override the list's own.
inline constexpr Key<bool> FitRows{390};
inline constexpr Key<bool> FlipUp{391};
inline constexpr Key<bool> CloseOnOutsideRelease{408};
// A row too long for the list goes on below at a word, not at any character.
inline constexpr Key<bool> RowWordBreak{410};
inline constexpr Key<int> ButtonHeight{512, Scaling::Vertical};
inline constexpr Key<int> ButtonWidth{513, Scaling::Horizontal};
inline constexpr Key<Color> ListTextColor{1010};
inline constexpr Key<Color> ListBackground{1011};
inline constexpr Key<Color> ListFocusTextColor{1012};
inline constexpr Key<Color> ListFocusBackground{1013};
inline constexpr Key<Color> ListHoverTextColor{1014};
inline constexpr Key<Color> ListHoverBackground{1015};
inline constexpr Key<Color> ListFrameColor{1025};  // The open list's outline, in every look.
// The scroll bar of a list box or of a scrolling container.
inline constexpr Key<Color> ScrollThumbColor{1026};
inline constexpr Key<Color> RowTextColor{1016};
inline constexpr Key<Color> RowBackground{1017};
inline constexpr Key<Color> RowFocusTextColor{1018};
inline constexpr Key<Color> RowFocusBackground{1019};
inline constexpr Key<Color> RowHoverTextColor{1020};
inline constexpr Key<Color> RowHoverBackground{1021};
inline constexpr Key<Color> RowHoverFocusTextColor{1022};
inline constexpr Key<Color> RowHoverFocusBackground{1023};

// Charts and the fan-curve graph, which copy the two records.
inline constexpr Key<const FAN_CURVE_RECORD*> Curves{361};
inline constexpr Key<int> FirstPageValue{362, Scaling::Horizontal};
inline constexpr Key<int> SecondPageValue{363, Scaling::Horizontal};
inline constexpr Key<int> PlotMarginX{364, Scaling::Horizontal};
inline constexpr Key<int> PlotMarginY{365, Scaling::Horizontal};
inline constexpr Key<const CHART_RECORD*> Chart{387};
inline constexpr Key<Color> LineColor{389};

// Scale dials. Angles are in degrees.
inline constexpr Key<EFI_GUID> DialFaceFile{514};
inline constexpr Key<EFI_GUID> DialFirstHandFile{515};
inline constexpr Key<EFI_GUID> DialSecondHandFile{516};
inline constexpr Key<int> StartAngle{517};
inline constexpr Key<int> EndAngle{518};
inline constexpr Key<EFI_GUID> DialFacePackage{559};
inline constexpr Key<EFI_GUID> DialFirstHandPackage{560};
inline constexpr Key<EFI_GUID> DialSecondHandPackage{561};
inline constexpr Key<PictureId> DialFace{562};
inline constexpr Key<PictureId> DialFirstHand{563};
inline constexpr Key<PictureId> DialSecondHand{564};

// Toggle switches.
inline constexpr Key<SwitchTexts> SwitchStyle{398};
inline constexpr Key<EFI_GUID> SwitchOnFile{501};
inline constexpr Key<EFI_GUID> SwitchOffFile{502};
inline constexpr Key<EFI_GUID> SwitchOnGrayedFile{503};
inline constexpr Key<EFI_GUID> SwitchOffGrayedFile{504};
inline constexpr Key<EFI_GUID> SwitchOnHoverFile{505};
inline constexpr Key<EFI_GUID> SwitchOffHoverFile{506};
inline constexpr Key<EFI_GUID> SwitchOnFocusFile{507};
inline constexpr Key<EFI_GUID> SwitchOffFocusFile{508};
inline constexpr Key<EFI_GUID> SwitchOnHoverFocusFile{509};
inline constexpr Key<EFI_GUID> SwitchOffHoverFocusFile{510};
inline constexpr Key<EFI_GUID> SwitchOnPackage{539};
inline constexpr Key<EFI_GUID> SwitchOffPackage{540};
inline constexpr Key<EFI_GUID> SwitchOnGrayedPackage{541};
inline constexpr Key<EFI_GUID> SwitchOffGrayedPackage{542};
inline constexpr Key<EFI_GUID> SwitchOnHoverPackage{543};
inline constexpr Key<EFI_GUID> SwitchOffHoverPackage{544};
inline constexpr Key<EFI_GUID> SwitchOnHoverFocusPackage{545};
inline constexpr Key<EFI_GUID> SwitchOffHoverFocusPackage{546};
inline constexpr Key<EFI_GUID> SwitchOnFocusPackage{547};
inline constexpr Key<EFI_GUID> SwitchOffFocusPackage{548};
inline constexpr Key<PictureId> SwitchOnPicture{549};
inline constexpr Key<PictureId> SwitchOffPicture{550};
inline constexpr Key<PictureId> SwitchOnGrayedPicture{551};
inline constexpr Key<PictureId> SwitchOffGrayedPicture{552};
inline constexpr Key<PictureId> SwitchOnHoverFocusPicture{553};
inline constexpr Key<PictureId> SwitchOffHoverFocusPicture{554};
inline constexpr Key<PictureId> SwitchOnHoverPicture{555};
inline constexpr Key<PictureId> SwitchOffHoverPicture{556};
inline constexpr Key<PictureId> SwitchOnFocusPicture{557};
inline constexpr Key<PictureId> SwitchOffFocusPicture{558};

// Date and time editors: the field labels, and the pictures of the picker's buttons, each as a
// firmware file or as a number in a package, for the normal, hover and focus looks.
inline constexpr Key<int> FieldWidth{527, Scaling::Horizontal};
inline constexpr Key<int> FieldHeight{528, Scaling::Vertical};
inline constexpr Key<EFI_GUID> PlusFile{519};
inline constexpr Key<EFI_GUID> PlusHoverFile{521};
inline constexpr Key<EFI_GUID> PlusFocusFile{522};
inline constexpr Key<EFI_GUID> MinusFile{523};
inline constexpr Key<EFI_GUID> MinusHoverFile{525};
inline constexpr Key<EFI_GUID> MinusFocusFile{526};
inline constexpr Key<EFI_GUID> SetFile{529};
inline constexpr Key<EFI_GUID> SetHoverFile{531};
inline constexpr Key<EFI_GUID> SetFocusFile{532};
inline constexpr Key<EFI_GUID> CancelFile{533};
inline constexpr Key<EFI_GUID> CancelHoverFile{535};
inline constexpr Key<EFI_GUID> CancelFocusFile{536};
inline constexpr Key<EFI_GUID> PlusPackage{565};
inline constexpr Key<EFI_GUID> PlusHoverPackage{567};
inline constexpr Key<EFI_GUID> PlusFocusPackage{568};
inline constexpr Key<EFI_GUID> MinusPackage{569};
inline constexpr Key<EFI_GUID> MinusHoverPackage{571};
inline constexpr Key<EFI_GUID> MinusFocusPackage{573};
inline constexpr Key<EFI_GUID> SetPackage{574};
inline constexpr Key<EFI_GUID> SetHoverPackage{576};
inline constexpr Key<EFI_GUID> SetFocusPackage{577};
inline constexpr Key<EFI_GUID> CancelPackage{578};
inline constexpr Key<EFI_GUID> CancelHoverPackage{580};
inline constexpr Key<EFI_GUID> CancelFocusPackage{581};
inline constexpr Key<PictureId> PlusPicture{582};
inline constexpr Key<PictureId> PlusHoverPicture{584};
inline constexpr Key<PictureId> PlusFocusPicture{585};
inline constexpr Key<PictureId> MinusPicture{586};
inline constexpr Key<PictureId> MinusHoverPicture{588};
inline constexpr Key<PictureId> MinusFocusPicture{589};
inline constexpr Key<PictureId> SetPicture{590};
inline constexpr Key<PictureId> SetHoverPicture{592};
inline constexpr Key<PictureId> SetFocusPicture{593};
inline constexpr Key<PictureId> CancelPicture{594};
inline constexpr Key<PictureId> CancelHoverPicture{596};
inline constexpr Key<PictureId> CancelFocusPicture{597};

}  // namespace Property
}  // namespace qx
