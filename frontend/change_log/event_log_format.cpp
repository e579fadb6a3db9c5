#include "frontend/change_log/event_log_format.h"

#include "runtime/byte_reader.h"

namespace qx {

std::vector<std::u16string> ParseBiosEventLog(ByteView log) {
  std::vector<std::u16string> strings;
  ByteReader in(log);
  std::u16string current;
  bool open = false;
  while (in.Remaining() >= sizeof(char16_t) && strings.size() < kMostLogStrings) {
    const char16_t unit = in.U16();
    if (unit == u'\0') {
      strings.push_back(std::move(current));
      current.clear();
      open = false;
      continue;
    }
    current.push_back(unit);
    open = true;
  }
  if (open && strings.size() < kMostLogStrings) strings.push_back(std::move(current));
  return strings;
}

Bytes SerializeBiosEventLog(const std::vector<std::u16string>& lines) {
  Bytes log;
  for (const std::u16string& line : lines) {
    const ByteView bytes = BytesOfElements(line);
    log.insert(log.end(), bytes.begin(), bytes.end());
    log.insert(log.end(), sizeof(char16_t), 0);
  }
  return log;
}

}  // namespace qx
