// The settings that the user changed in this visit, as lines "<prompt> [<old>]->[<new>]", and the
// pending log that the "Save & reset" popup writes from them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "forms/controls/options.h"
#include "forms/model/setup_control.h"
#include "runtime/bytes.h"
#include "uefi/base.h"

namespace qx {

// What a confirmed "Save & reset" stores: a time-stamp line and the change lines, each a UTF-16
// string with its terminator. `write` is false when the build found no change.
struct PENDING_LOG {
  Bytes data;
  bool write = false;
};
extern PENDING_LOG gPendingLog;

// The change lines of the latest build.
extern std::vector<std::u16string> gChangeLines;

// A line holds at most this many characters, as the log's readers expect.
inline constexpr size_t kChangeLineLength = 99;

// The numeric display of a question: hexadecimal, unsigned or signed decimal.
inline constexpr unsigned kHexBase = 16;
inline constexpr unsigned kUnsignedBase = 10;
inline constexpr unsigned kSignedBase = 32;

// Compares every listed question of the board's formsets with the kept copy, and replaces the
// change lines and the pending log. Returns -1, the list's "no item chosen".
int32_t BuildChangeList();

bool ChangeLineExists(std::u16string_view line);

// Drops the blanks in front of a prompt.
std::u16string TrimLeadingBlanks(std::u16string_view text);

// The option whose value the control's cached value has; 0 when none has it or it cannot be read.
size_t FindCurrentOptionIndex(const SETUP_CONTROL& control, std::span<const ControlOption> options);

// The base of a numeric question's display flags.
unsigned NumericDisplayBase(const SETUP_CONTROL& control);

// The value of `width` bytes as a number: sign-extended from that width for kSignedBase.
uint64_t NumericValueOf(ByteView bytes, unsigned base);

// The value as the question displays it; with kSignedBase a value from NumericValueOf.
std::u16string FormatNumericValueText(unsigned base, uint64_t value);

}  // namespace qx
