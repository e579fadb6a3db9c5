// The format of "BiosEventLog": UTF-16 strings, each with its terminator, and nothing else. The
// first is a time-stamp line "[YYYY/MM/DD hh:mm:ss]", then one line per setting changed by the
// last save. The operating system can write the variable too, so it is read as untrusted bytes.
#pragma once

#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kBiosEventLogVariable{u"BiosEventLog",
                                                  "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

// The list that shows a log takes at most this many strings.
inline constexpr size_t kMostLogStrings = 0xFFFF;

// The strings of a log, as far as it is sound: an odd last byte is dropped, a last string without
// a terminator ends with the data, and strings beyond kMostLogStrings are left out.
std::vector<std::u16string> ParseBiosEventLog(ByteView log);

// The log of these lines, each with its terminator.
Bytes SerializeBiosEventLog(const std::vector<std::u16string>& lines);

}  // namespace qx
