// Hexadecimal text in the forms that configuration strings use. Readers take the run of digits at
// the start of their text, in either case.
#pragma once

#include <string>

#include "runtime/bytes.h"

namespace qx {

// A little-endian number, most significant digit first: "1A2B3" is B3 A2 01. Written in upper case.
Bytes HexStringToBuffer(std::u16string_view text);
std::u16string BufferToHexString(ByteView number);

// Characters as four digits each: "0041" is 41 00. Digits short of a whole group are passed over.
// Written in lower case.
Bytes HexStringPairsToBuffer(std::u16string_view text);
std::u16string UnicodeToConfigString(std::u16string_view text);

// A value of up to eight bytes as a number, and a longer one as a text; in upper case.
std::u16string StringToConfigHex(ByteView value);

// The bytes in memory order, in lower case.
std::u16string BufferToConfigHexString(ByteView bytes);

}  // namespace qx
