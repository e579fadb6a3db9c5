// What elements are told and tell each other: notification codes, pointer events, kinds of change.
#pragma once

#include <cstdint>

namespace qx {

class CViewElement;

enum class Notify : uint32_t {
  // Navigation messages, which widgets and containers send up the tree.
  ChildrenReordered = 3,
  Left = 0x9006,
  Right = 0x9007,
  Up = 0x9008,
  Down = 0x9009,
  FocusMoved = 0x900C,  // Show gFocusedElement.
  Tab = 0x900D,
  Collapse = 0x900E,
  Expand = 0x900F,
  PageUp = 0x9010,
  PageDown = 0x9011,
  Home = 0x9012,
  End = 0x9013,

  // A widget reports these to the nearest ancestor that has an owner.
  FocusGained = 0x10001,
  FocusLost = 0x10002,
  PointerEntered = 0x10003,
  PointerLeft = 0x10004,
  RepaintNeeded = 0x10009,  // A pop-up that lay over the enclosing pages has closed.
};

struct PointerEvent {
  // Relative to the element that first received the event; bubbling leaves them as they are.
  int x = 0;
  int y = 0;
  CViewElement* under = nullptr;  // The element under the pointer, or null.
  uint32_t flags = 0;             // As the pointer dispatcher was given them.
};

// A listener fires when its mask and the change share a bit.
using ChangeMask = uint32_t;
inline constexpr ChangeMask kXChanged = 0x01;
inline constexpr ChangeMask kYChanged = 0x02;
inline constexpr ChangeMask kWidthChanged = 0x04;
inline constexpr ChangeMask kHeightChanged = 0x08;
inline constexpr ChangeMask kMarkedDirty = 0x10;
inline constexpr ChangeMask kBroughtToFront = kXChanged | kMarkedDirty;
inline constexpr ChangeMask kLayoutRan = kYChanged | kMarkedDirty;

}  // namespace qx
