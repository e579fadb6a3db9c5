// The codes by which page layouts name the widget classes.
#pragma once

#include <cstdint>

namespace qx {

enum class WIDGET_TYPE : uint16_t {
  None = 0,

  Label = 1001,
  PushButton = 1002,
  ToggleSwitch = 1003,
  ListBox = 1004,
  StateImage = 1005,
  EditBox = 1006,
  BareElement = 1007,  // An element without a widget.
  DropDown = 1008,
  ScaleDial = 1009,
  DateEditor = 1010,
  TimeEditor = 1011,
  ValueBar = 1012,
  SelectableListItem = 1013,
  ClockDisplay = 1015,
  Chart = 1016,
  LabelledImage = 1017,
  DividerLine = 1018,
  AnimatedImage = 1019,
  FadeImageButton = 1020,
  ImageButton = 1021,
  SettingRow = 1022,

  PageContainer = 2001,
  VerticalListContainer = 2002,
  HorizontalListContainer = 2003,
  FlowContainer = 2004,
  LinearContainer = 2005,
  FrameContainer = 2006,
  StackContainer = 2007,
  TreeNodeContainer = 2008,
  FanCurveGraph = 2009,
  AnimatedPageContainer = 2010,
  TelvSetupPageContainer = 2011,
};

// A grayed widget is shown but skipped by the keyboard.
enum class WIDGET_STATE : uint8_t { Normal = 0, Grayed = 1, Hidden = 2 };

}  // namespace qx
