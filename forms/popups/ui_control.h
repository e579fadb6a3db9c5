// The base classes of the engine's text-mode dialogs. Each dialog is a tree of objects that draw
// into the text screen's drawing buffer and handle the actions of an action source, run by their
// owner's modal loop: clear the pending action, Draw, GetAction and, when one came, HandleAction.
// An object tells its owner what the user decided through its callback.
#pragma once

#include <optional>
#include <string>

#include "forms/model/setup_control.h"
#include "forms/popups/input_action.h"

namespace qx {

class UI_OBJECT;

// Through this a popup reports its result to its owner, who keeps the record.
struct CONTROL_CHANGE_RECORD {
  enum class Kind : uint32_t { Value = 0, Choice = 3 };

  Kind kind = Kind::Value;
  uint64_t choice = 0;  // The button that a message box reports.
  // Where the value that an edit box reports belongs, and the value.
  VariableIndex variableIndex = 0;
  uint16_t offset = 0;
  uint16_t width = 0;
  std::u16string_view value;
};

// `record` is the object's cookie, or whatever the class says it hands over instead.
using UI_CALLBACK = void (*)(void* container, UI_OBJECT& object, void* record);

class UI_OBJECT {
 public:
  UI_OBJECT() = default;
  UI_OBJECT(const UI_OBJECT&) = delete;
  UI_OBJECT& operator=(const UI_OBJECT&) = delete;
  virtual ~UI_OBJECT() = default;

  virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
  virtual EFI_STATUS HandleAction(UI_INPUT_ACTION& /*source*/) { return EFI_UNSUPPORTED; }

  void SetCallback(void* container, UI_CALLBACK callback, void* cookie) {
    container_ = container;
    callback_ = callback;
    cookie_ = cookie;
  }

 protected:
  bool HasCallbackAndCookie() const { return callback_ && cookie_; }
  void Notify(void* record) {
    if (callback_) callback_(container_, *this, record);
  }

  UI_CALLBACK callback_ = nullptr;
  void* container_ = nullptr;
  void* cookie_ = nullptr;
};

// A visible object: a rectangle of text cells, and its colours.
class UI_CONTROL : public UI_OBJECT {
 public:
  // EFI_UNSUPPORTED, and no copy, for a control without opcode or one that is not valid.
  EFI_STATUS Initialize(const SETUP_CONTROL& header);

  virtual EFI_STATUS SetFocus(bool /*focus*/) { return EFI_UNSUPPORTED; }
  virtual EFI_STATUS SetPosition(uint16_t column, uint16_t row);
  virtual EFI_STATUS SetDimensions(uint16_t width, uint16_t height);
  // A 0 keeps that part. The background is already shifted into the high half.
  EFI_STATUS SetAttributes(uint8_t foreground, uint8_t background);

  uint16_t Column() const { return column_; }
  uint16_t Row() const { return row_; }
  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }
  uint8_t Foreground() const { return foreground_; }
  uint8_t Background() const { return background_; }
  const SETUP_CONTROL& Header() const { return header_; }

 protected:
  uint8_t Attribute() const { return background_ | foreground_; }

  SETUP_CONTROL header_;
  uint16_t column_ = 0;
  uint16_t row_ = 0;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint8_t foreground_ = 0;
  uint8_t background_ = 0;
  bool focus_ = false;
  bool changed_ = false;
};

// A valid control of the given strings around an opcode of the dialog's own making.
SETUP_CONTROL MakeSyntheticControl(EFI_HII_HANDLE strings, ByteView opcode);

// Of the popups that the engine makes for its own text: a SUBTITLE that shows `text`, and a
// STRING whose prompt is `prompt` and which holds at most `maximum` characters.
Bytes MakeSubtitleOpcode(EFI_STRING_ID text);
Bytes MakeStringOpcode(EFI_STRING_ID prompt, uint8_t maximum);

// What a popup shows of a string that is not there.
inline constexpr EFI_STRING_ID kNoString = 0xFFFF;

// In the current language; none for kNoString or a missing string.
std::optional<std::u16string> HiiStringOrNone(EFI_HII_HANDLE strings, EFI_STRING_ID id);

// The text as it fits into that many cells: when it is wider, as much as leaves room for "...",
// and the dots.
std::u16string FitWithDots(std::u16string_view text, size_t cells);

}  // namespace qx
